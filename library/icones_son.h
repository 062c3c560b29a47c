// The one door from the sound library to the icon set: the automatic icon of a sound and the
// stable hash of a text. Every call of the library to the icon set goes through here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tam_library {

// The automatic icon (a glyph name, or "img:" and a logo path) of a sound of `categorie` named
// `nom` lying in the folders `sous_dossiers` below its category folder; never empty.
std::string icone_auto(std::string_view categorie, std::string_view nom = {},
                       const std::vector<std::string>& sous_dossiers = {});

// h = h × 31 + c over the code points c of the case-folded text, kept to 32 bits.
std::uint32_t _stable(std::string_view texte);

} // namespace tam_library
