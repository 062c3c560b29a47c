// The window's close, which ends the program: the open wheel, the mouse blocker and its filter
// process, the overlays shown over the game, the game's push-to-talk key (released before the
// audio stops, once the play road's tick is stopped), the streams, the settings on disk, the
// hotkeys and the keyboard service's hooks, then the preloading thread. Each step runs whatever
// the one before it did, so that a failure never leaves the key held or a stream or hook open.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/garde.h"
#include "plateforme/clavier.h"

#include <QCloseEvent>

namespace tambrel {

using tam_journal::garder;

void Fenetre::closeEvent(QCloseEvent* e) {
    // The wheel first: it closes without a sound and gives the mouse back.
    garder([&] {
        if (roue_ouverte) fermer_roue(false);
    });
    garder([&] { bloqueur->fermer(); });
    garder([&] { roue_ecran->hide(); });
    garder([&] {
        if (notif) notif->hide();
    });
    // The play road's tick stops and the queue goes first: a sound still waiting for its delay
    // would otherwise press the key again after its release, and the game would keep it held.
    garder([&] {
        if (timer_audio) timer_audio->stop();
        if (timer_attente) timer_attente->stop();
        en_attente.clear();
        en_decodage.clear();
    });
    garder([&] { ptt_relacher(); });
    garder([&] { moteur->arreter(); });
    garder([&] { sauver(); });
    garder([&] {
        if (raccourcis) raccourcis->tout_retirer();
    });
    if (keyboard != nullptr) {
        try {
            keyboard->tout_retirer();
        } catch (const std::exception&) {
            // Hooks that the service cannot remove end with the service itself.
        }
    }
    garder([&] { precharg->arreter(); });
    _fermee = true;
    e->accept();
}

} // namespace tambrel
