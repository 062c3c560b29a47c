// The drag picture of a sound (see apercu_son.h).
#include "widgets/roue/apercu_son.h"

#include "widgets/etat.h"
#include "widgets/roue/contenu_case.h"

#include <QPainter>

namespace tam_widgets {

namespace {

// Fixed, whatever the screen's own ratio: the picture stays sharp on the screens of ratio 2.
constexpr int RAPPORT = 2;

} // namespace

QPixmap apercu_son(const tam_library::Son& son, int taille) {
    QPixmap pm(taille * RAPPORT, taille * RAPPORT);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(RAPPORT, RAPPORT);
    _dessiner_contenu_case(p, QPointF(taille / 2.0, taille / 2.0), taille, son, qcouleur(son.couleur_effective()));
    p.end();
    pm.setDevicePixelRatio(RAPPORT);
    return pm;
}

} // namespace tam_widgets
