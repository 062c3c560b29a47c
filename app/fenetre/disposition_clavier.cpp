// The keyboard layout's changes: the keyboard service announces each one on its own thread; on the
// GUI thread, once a burst of announcements is over, the global keys are hooked again. The sound
// hotkeys and the navigation keys that failed get another try (those hooked keep their hooks), the
// wheel key goes to the key in use on the new layout (the default "²" or the key in its place), and
// the texts that name it follow. The talk key needs nothing: the service reads the layout again for
// each press.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/garde.h"
#include "plateforme/clavier.h"

namespace tambrel {

using tam_journal::garder;

void Fenetre::suivre_disposition() {
    if (keyboard == nullptr || timer_disposition) return;
    timer_disposition = new QTimer(this);
    timer_disposition->setSingleShot(true);
    timer_disposition->setInterval(150);
    connect(timer_disposition, &QTimer::timeout, this, [this] { garder([&] { disposition_changee(); }); });
    connect(this, &Fenetre::sig_disposition, this, [this] {
        if (timer_disposition) timer_disposition->start();
    }, Qt::QueuedConnection);
    keyboard->suivre_disposition([this] { emit sig_disposition(); });
}

void Fenetre::disposition_changee() {
    garder([&] { maj_raccourcis(); });
    garder([&] { maj_nav_raccourcis(); });
    // Hooked again while the wheel is open, its key would lose its release: that waits for the
    // close.
    if (roue_ouverte) {
        if (timer_disposition) timer_disposition->start();
        return;
    }
    const std::string avant = touche_roue_effective();
    const bool attend = _roue_attend_relache;
    maj_raccourci_roue();
    // The same key still held after a close keeps its repeats ignored.
    if (touche_roue_effective() == avant) _roue_attend_relache = attend;
    rafraichir_roue();
}

} // namespace tambrel
