// Whether anything of the window can be seen, and what stops while nothing can: the banner's
// scene, the wheel editor's breathing, the 33 ms status tick, the 8 s folder poll (while the
// folder watch works) and, once nothing plays, the 20 ms play tick cost nothing while the window
// is minimised, hidden or unmapped, hidden by the window manager, or covered whole by other
// windows; the banner's tick count and the breath's phase are kept, so each goes on from the frame
// it showed.
#include "app/fenetre/fenetre.h"

#include "config/garde.h"

#include <QEvent>
#include <QGuiApplication>
#include <QShowEvent>
#include <QTimer>

namespace tambrel {

using tam_journal::garder;

namespace {

constexpr int PERIODE_UI = 33;

} // namespace

void Fenetre::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    garder([&] {
        // The X window exists once shown; the watch needs the display's own windows.
        if (!_veille_visibilite && QGuiApplication::platformName() == QLatin1String("xcb")) {
            QPointer<Fenetre> moi(this);
            _veille_visibilite = std::make_unique<tam_plateforme::VeilleVisibilite>(
                static_cast<tam_plateforme::IdFenetre>(winId()), [moi](bool) {
                    if (moi) garder([&] { moi->maj_visibilite(); });
                });
        }
        maj_visibilite();
    });
}

void Fenetre::hideEvent(QHideEvent* e) {
    QMainWindow::hideEvent(e);
    garder([&] { maj_visibilite(); });
}

void Fenetre::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) garder([&] { maj_visibilite(); });
}

void Fenetre::maj_visibilite() {
    // Covered whole by other windows (the game in front) counts as unseen once it has lasted half
    // a second: the watch waits that long, since the server also reports the window covered for
    // moments while windows come and go over it.
    const bool vue = isVisible() && !isMinimized() && (!_veille_visibilite || _veille_visibilite->visible());
    if (vue == _fenetre_vue) return;
    _fenetre_vue = vue;
    appliquer_visibilite();
    // Back in sight: the status is brought up to date at once rather than at the next tick.
    if (vue) maj_ui();
}

void Fenetre::appliquer_visibilite() {
    if (banniere) banniere->definir_visible(_fenetre_vue);
    if (editeur_roue) editeur_roue->definir_visible(_fenetre_vue);
    if (timer_ui) {
        if (!_fenetre_vue) timer_ui->stop();
        else if (!timer_ui->isActive()) timer_ui->start(PERIODE_UI);
    }
    // The folder watch follows the audio folder meanwhile: the poll, which only backs it up, waits
    // for the window and looks at the folder as soon as it is seen again. Without a watch the
    // poll alone finds new sounds for the hotkeys, so it goes on.
    if (timer_poll && _veille_active) {
        if (!_fenetre_vue) {
            timer_poll->stop();
        } else if (!timer_poll->isActive()) {
            timer_poll->start();
            _sonder_dossier();
        }
    }
    if (_fenetre_vue) reveiller_audio();
}

} // namespace tambrel
