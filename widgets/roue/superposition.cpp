// Window set-up and shape of the overlays (see superposition.h).
#include "widgets/roue/superposition.h"

#include "plateforme/fenetres.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>

namespace tam_widgets {

void preparer_superposition(QWidget& fenetre) {
    fenetre.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                           Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus |
                           Qt::X11BypassWindowManagerHint);
    fenetre.setAttribute(Qt::WA_TranslucentBackground);
    fenetre.setAttribute(Qt::WA_ShowWithoutActivating);
}

bool transparence_visible() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
    return tam_plateforme::composition_active();
}

bool accorder_fond(QWidget& fenetre, bool transparence) {
    if (fenetre.testAttribute(Qt::WA_TranslucentBackground) == transparence) return false;
    // Turning translucency off leaves WA_NoSystemBackground on: nothing is painted under the
    // overlay's own paint.
    fenetre.setAttribute(Qt::WA_TranslucentBackground, transparence);
    return fenetre.testAttribute(Qt::WA_WState_Created);
}

void mouler_superposition(QWidget& fenetre, const QRegion& forme, bool transparence) {
    if (transparence)
        fenetre.clearMask();
    else
        fenetre.setMask(forme);
}

} // namespace tam_widgets
