// Stand-ins, until the soundboard page and the wheel's window methods land, for what the play road
// and the view navigation call of them: the shown view's own list of sounds (the hotkeys play from
// it, the navigation's notice counts it) with the grid given the same list, no tab strip, and the
// screen of the window in front. Each is the least those roads need; the real ones replace them.
#include "app/fenetre/fenetre.h"

#include "library/constantes.h"
#include "system/premier_plan.h"
#include "widgets/roue/ecrans.h"

namespace tambrel {

void Fenetre::rafraichir_grille(bool garder) {
    const std::string v = vue.value_or(std::string());
    liste_vue.clear();
    if (v == tam_library::ROUE) {
        for (const tam_library::PtrSon& s : bib->roue())
            if (s) liste_vue.push_back(s);
    } else {
        liste_vue = bib->vue(v, tri, genre);
    }
    if (grille) grille->definir(liste_vue, QString(), false, garder);
}

void Fenetre::rafraichir_onglets() {}

QScreen* Fenetre::ecran_jeu() const {
    const auto info = tam_systeme::ecran_premier_plan();
    if (!info) return nullptr;
    return tam_widgets::ecran_qt(info);
}

} // namespace tambrel
