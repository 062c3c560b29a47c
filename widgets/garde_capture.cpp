// The capture's guard over a window's keys (see garde_capture.h): an event filter on the whole
// application, because a key event goes to the focused widget, not to the window.
#include "widgets/garde_capture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace tam_widgets {

GardeCapture::GardeCapture(QWidget* fenetre, bool echap) : QObject(fenetre), fenetre_(fenetre), echap_(echap) {}

GardeCapture::~GardeCapture() {
    poser(false);
}

void GardeCapture::lever() {
    levee_ = true;
    poser(true);
}

void GardeCapture::baisser() {
    levee_ = false;
    poser(!retenues_.empty());
}

void GardeCapture::poser(bool filtre) {
    if (filtre == posee_ || qApp == nullptr) return;
    posee_ = filtre;
    if (filtre) qApp->installEventFilter(this);
    else qApp->removeEventFilter(this);
}

bool GardeCapture::eventFilter(QObject* objet, QEvent* evenement) {
    const QEvent::Type sorte = evenement->type();
    if (sorte != QEvent::KeyPress && sorte != QEvent::KeyRelease && sorte != QEvent::ShortcutOverride) return false;
    const auto* w = qobject_cast<const QWidget*>(objet);
    if (w == nullptr || w->window() != fenetre_) return false;
    auto* touche = static_cast<QKeyEvent*>(evenement);
    const int cle = touche->key();
    if (echap_ && cle == Qt::Key_Escape) return false;
    const bool repetition = touche->isAutoRepeat();
    if (!levee_) {
        if (!retenues_.contains(cle)) return false;
        // A new press after a release that went elsewhere (another window had the focus).
        if (sorte != QEvent::KeyRelease && !repetition) {
            if (sorte == QEvent::KeyPress) {
                retenues_.erase(cle);
                poser(!retenues_.empty());
            }
            return false;
        }
    }
    if (sorte == QEvent::KeyPress && levee_) retenues_.insert(cle);
    if (sorte == QEvent::KeyRelease && !repetition) retenues_.erase(cle);
    // Accepted, the override stops the window's shortcuts from taking the key.
    if (sorte == QEvent::ShortcutOverride) touche->accept();
    if (!levee_ && retenues_.empty()) {
        // Removed once this event is handled; removing a filter from inside it is allowed.
        poser(false);
    }
    return true;
}

} // namespace tam_widgets
