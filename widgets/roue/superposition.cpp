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

void mouler_superposition(QWidget& fenetre, const QRegion& forme) {
    if (transparence_visible())
        fenetre.clearMask();
    else
        fenetre.setMask(forme);
}

} // namespace tam_widgets
