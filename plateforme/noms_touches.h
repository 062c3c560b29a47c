// The texts of the keyboard service that do not depend on the display: how a key name is compared,
// how the keys held together become one combination text, and how such a text splits back into
// the names to press.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tam_plateforme {

// The form in which two key names are compared: lower case, "left " and "right " dropped at the
// start, every "+" written "plus". "Left Ctrl" and "ctrl" name the same keys, "A" and "a" too.
std::string normaliser_nom(std::string_view nom);

// The combination text of keys held together: "left " and "right " dropped, "+" written "plus",
// names of more than one character in lower case, each name once, "ctrl", "alt", "shift" and
// "windows" first in this order, the other names after them in code-point order, joined by "+".
// A one-character name keeps its case: the letter typed with shift is "A".
std::string composer_combinaison(const std::vector<std::string>& noms);

// The names of a combination text in their order: cut at every "+", white space removed at both
// ends of each piece, empty pieces dropped. The case is kept.
std::vector<std::string> noms_de_combinaison(std::string_view combinaison);

// True for the names of the four modifiers that a combination holds first.
bool est_modificateur(std::string_view nom);

} // namespace tam_plateforme
