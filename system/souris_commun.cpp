// The button and wheel notch rules shared by the mouse filter and the in-process hook (see
// souris_commun.h).
#include "system/souris_commun.h"

namespace tam_systeme {

int compter_crans(int& reste, int delta) {
    reste += delta;
    int crans = 0;
    while (reste >= CRAN_MOLETTE) {
        reste -= CRAN_MOLETTE;
        ++crans;
    }
    while (reste <= -CRAN_MOLETTE) {
        reste += CRAN_MOLETTE;
        --crans;
    }
    return crans;
}

int delta_molette(int bouton) {
    if (bouton == 4) return CRAN_MOLETTE;
    if (bouton == 5) return -CRAN_MOLETTE;
    return 0;
}

std::optional<ClicsBouton> trier_bouton(int bouton, int& reste) {
    if (bouton == 1) return ClicsBouton{ClicSouris::gauche, 1};
    if (bouton == 3) return ClicsBouton{ClicSouris::droit, 1};
    const int crans = compter_crans(reste, delta_molette(bouton));
    if (crans > 0) return ClicsBouton{ClicSouris::molette_haut, crans};
    if (crans < 0) return ClicsBouton{ClicSouris::molette_bas, -crans};
    return std::nullopt;
}

} // namespace tam_systeme
