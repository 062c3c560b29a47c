// The one door from the sound library to the icon set: the automatic icon of a sound, in the
// library's UTF-8 texts, and the icon set's stable hash, which also picks the category colours.
#pragma once

#include "icons/simplifier.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tam_library {

// The automatic icon (a glyph name, or "img:" and a logo path) of a sound of `categorie` named
// `nom` lying in the folders `sous_dossiers` below its category folder; never empty.
std::string icone_auto(std::string_view categorie, std::string_view nom = {},
                       const std::vector<std::string>& sous_dossiers = {});

// h = h × 31 + c over the code points of the case-folded text, kept to 32 bits (one definition,
// the icon set's, so that a category's icon and colour never disagree).
using tam_icons::_stable;

// The number of the logo index's contents, brought up to date: an automatic icon chosen under one
// number stays good as long as the number holds.
std::uint64_t generation_logos();

} // namespace tam_library
