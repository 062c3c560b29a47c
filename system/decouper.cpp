// Splitting a key combination text (see decouper.h).
#include "system/decouper.h"

#include "config/texte.h"

#include <vector>

namespace tam_touches {

Decoupage decouper(std::optional<std::string_view> combo) {
    const std::string texte = tam_texte::minuscules(combo.value_or(std::string_view()));
    std::vector<std::string> morceaux;
    std::size_t debut = 0;
    for (;;) {
        const std::size_t plus = texte.find('+', debut);
        std::string morceau = tam_texte::strip(texte.substr(debut, plus == std::string::npos ? std::string::npos : plus - debut));
        if (!morceau.empty()) morceaux.push_back(std::move(morceau));
        if (plus == std::string::npos) break;
        debut = plus + 1;
    }
    Decoupage d;
    if (morceaux.empty()) return d;
    d.principale = morceaux.back();
    morceaux.pop_back();
    d.modificateurs.insert(morceaux.begin(), morceaux.end());
    return d;
}

} // namespace tam_touches
