// Splitting a key combination text (see decouper.h).
#include "system/decouper.h"

#include "config/texte.h"
#include "plateforme/noms_touches.h"

#include <vector>

namespace tam_touches {

Decoupage decouper(std::optional<std::string_view> combo) {
    // The keyboard service's own cut at "+", on the lower-cased text.
    std::vector<std::string> morceaux = tam_plateforme::noms_de_combinaison(tam_texte::minuscules(combo.value_or(std::string_view())));
    Decoupage d;
    if (morceaux.empty()) return d;
    d.principale = morceaux.back();
    morceaux.pop_back();
    d.modificateurs.insert(morceaux.begin(), morceaux.end());
    return d;
}

} // namespace tam_touches
