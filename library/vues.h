// Sorting of sound lists and the step from one view to the next. The views, search and counts of
// a library are methods of Bibliotheque (bibliotheque.h).
#pragma once

#include "library/son.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tam_library {

// Sorts `liste` in place by `tri` ("az" and any unknown value, "za", "recent", "ancien",
// "utilises", "perso"), then puts pinned sounds first; both sorts are stable in either
// direction, so ties keep their order in `liste`. Returns `liste`.
std::vector<PtrSon>& trier(std::vector<PtrSon>& liste, std::string_view tri);

// The order of two sounds' names in every sort by name (<0, 0, >0): the interface language's
// collation of the case-folded names, so names that differ only in case or in the way their
// accents are written are equal.
int comparer_noms(const Son& a, const Son& b);

// The view after (`sens` > 0) or before `courante` in `vues`, wrapping around; the first or the
// last view when `courante` is not in `vues`; none when `vues` is empty.
std::optional<std::string> vue_voisine(const std::vector<std::string>& vues, std::string_view courante, int sens);

} // namespace tam_library
