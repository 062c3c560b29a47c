// What the mouse filter process, the in-process hook and the mouse blocker share: the switch that
// turns the executable into the filter, the clicks handed to the wheel, and the rule that turns
// wheel amounts into whole notches.
#pragma once

#include <string_view>

namespace tam_systeme {

// The only argument of the executable when it runs as the mouse filter.
inline constexpr std::string_view ARG_FILTRE = "--crochet-souris";

// The wheel amount of one notch.
inline constexpr int CRAN_MOLETTE = 120;

// One mouse event for the wheel: a left or right press, one wheel notch up (away from the user) or
// down.
enum class ClicSouris { gauche, droit, molette_haut, molette_bas };

// Adds a wheel amount (positive upwards) to the remainder not yet counted as a notch and returns
// the notches it completes: positive up, negative down. The remainder then lies strictly between
// -CRAN_MOLETTE and CRAN_MOLETTE.
int compter_crans(int& reste, int delta);

// The wheel amount of a button press of the platform's mouse block: a notch up for button 4, down
// for button 5, nothing for the other buttons (the sideways wheel included).
int delta_molette(int bouton);

} // namespace tam_systeme
