// TEMPORARY stand-in for the icon set (tam_icons), which is being built beside this unit: switch
// both functions to tam_icons once it lands and delete this file's bodies. The hash follows the
// icon set's definition so that colours already match; the automatic icon is the glyph drawn for
// any name the icon table does not know.
#include "library/icones_son.h"

#include "config/texte.h"

namespace tam_library {

std::string icone_auto(std::string_view, std::string_view, const std::vector<std::string>&) {
    return "sfx";
}

std::uint32_t _stable(std::string_view texte) {
    std::uint32_t h = 0;
    for (const char32_t c : tam_texte::en_points(tam_texte::plier(texte))) {
        h = h * 31u + static_cast<std::uint32_t>(c);
    }
    return h;
}

} // namespace tam_library
