// Sounds of the wheel tests: a sound of a category with an icon and a colour of its own, and the
// three pages of a wheel filled from a few of them.
#pragma once

#include "library/son.h"

#include <memory>
#include <string>
#include <vector>

namespace tam_tests {

inline tam_library::PtrSon son_roue(const std::string& nom, const std::string& icone = "sirene",
                                    tam_library::Couleur couleur = {200, 60, 90}) {
    const tam_config::Reglages meta = {{"icone", icone}, {"couleur", {couleur.r, couleur.g, couleur.b}}, {"volume", 1.0}};
    const std::string cle = "Police/" + nom + ".mp3";
    return std::make_shared<tam_library::Son>(cle, "/nulle/part/" + cle, "Police", 1000, 0, meta);
}

// Three pages of eight empty slots.
inline std::vector<std::vector<tam_library::PtrSon>> trois_pages() {
    return std::vector<std::vector<tam_library::PtrSon>>(3, std::vector<tam_library::PtrSon>(8));
}

} // namespace tam_tests
