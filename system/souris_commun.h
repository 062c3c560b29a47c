// What the mouse filter process, the in-process hook and the mouse blocker share: the switch that
// turns the executable into the filter, the blanks around the words of the filter's lines, the
// clicks handed to the wheel, and the rules that turn the mouse block's button presses into clicks
// and wheel amounts into whole notches.
#pragma once

#include <optional>
#include <string_view>

namespace tam_systeme {

// The only argument of the executable when it runs as the mouse filter.
inline constexpr std::string_view ARG_FILTRE = "--crochet-souris";

// The blanks that the filter's line protocol ignores around its words, in both directions: blank,
// tab, CR, LF, VT and FF.
inline constexpr std::string_view BLANCS_LIGNE = " \t\r\n\v\f";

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

// What one button press of the platform's mouse block gives the wheel: a left click (button 1), a
// right click (button 3), or the notches that a wheel press (4 or 5) completes with the remainder
// `reste`, all of one kind. None for the other buttons, and for a wheel amount that completes no
// notch.
struct ClicsBouton {
    ClicSouris genre;
    int nombre;
};
std::optional<ClicsBouton> trier_bouton(int bouton, int& reste);

} // namespace tam_systeme
