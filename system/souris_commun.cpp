// The wheel notch rule shared by the mouse filter and the in-process hook (see souris_commun.h).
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

} // namespace tam_systeme
