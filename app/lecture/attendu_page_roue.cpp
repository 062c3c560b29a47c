// Stand-ins, until the soundboard page lands, for what the play road and the view navigation call
// of it: the shown view's own list of sounds (the hotkeys play from it, the navigation's notice
// counts it) with the grid given the same list, and no tab strip. Each is the least those roads
// need; the real ones replace them.
#include "app/fenetre/fenetre.h"

#include "library/constantes.h"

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

} // namespace tambrel
