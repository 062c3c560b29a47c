// The window's close, which ends the program: the open wheel, the mouse blocker and its filter
// process, the overlays shown over the game, the game's push-to-talk key (released before the
// audio stops, once the play road's tick is stopped), the streams, the settings on disk, the
// hotkeys and the keyboard service's hooks, then the preloading thread; a close by the user whose
// save failed says so before the window goes. Each step runs whatever the one before it did, so
// that a failure never leaves the key held or a stream or hook open.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "plateforme/clavier.h"
#include "widgets/texte_litteral.h"

#include <QCloseEvent>
#include <QMessageBox>

namespace tambrel {

using tam_journal::garder;
using tam_i18n::t;

void Fenetre::closeEvent(QCloseEvent* e) {
    _fermeture_en_cours = true;
    // The wheel first: it closes without a sound and gives the mouse back. The page it shows is
    // kept, so that the next opening starts where the user left it; the save below writes it.
    garder([&] {
        if (!roue_ouverte) return;
        cfg["roue_page"] = roue_ecran->page();
        fermer_roue(false);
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
    // Settings that could not be written are lost with the window: the user learns it before the
    // window goes, once everything else is closed (no key held, no stream open meanwhile).
    if (_echec_sauvegarde && !_fermeture_sans_question && isVisible()) {
        garder([&] {
            tam_widgets::boite_litterale(this, QMessageBox::Warning, nom_app(),
                                         t("err_sauvegarde_fermeture", *_echec_sauvegarde));
        });
    }
    _fermee = true;
    e->accept();
}

} // namespace tambrel
