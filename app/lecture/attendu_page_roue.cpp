// Stand-in, until the wheel's window methods land, for what the view navigation calls of them: the
// screen of the window in front. The real one replaces it.
#include "app/fenetre/fenetre.h"

#include "system/premier_plan.h"
#include "widgets/roue/ecrans.h"

namespace tambrel {

QScreen* Fenetre::ecran_jeu() const {
    const auto info = tam_systeme::ecran_premier_plan();
    if (!info) return nullptr;
    return tam_widgets::ecran_qt(info);
}

} // namespace tambrel
