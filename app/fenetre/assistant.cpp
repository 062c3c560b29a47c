// The first-run help, 600 ms after every start: the missing virtual cable, or else the desktop's
// default devices taken by the cable (the user would hear nothing any more), then the game's
// push-to-talk key when none was ever given. The cable's check waits for a sound server that
// answers. Each dialog decides from the devices and settings
// whether it has anything to show; its answer changes the settings or the devices here.
#include "app/fenetre/dialogues_assistant.h"
#include "app/fenetre/fenetre.h"

#include "audio/couche.h"
#include "config/i18n.h"
#include "config/texte.h"

namespace tambrel {

using tam_config::lire;
using tam_i18n::t;

void Fenetre::assistant_demarrage() {
    // A window closed before its help came (Ctrl+C at the start) asks nothing: a dialog would keep
    // the program from ending.
    if (_fermee) return;
    // Without a sound server nothing tells whether the cable is there: the check waits until one
    // answers (the watchdog looks for it).
    if (tam_audio::couche().serveur_joignable())
        verifier_cable();
    else
        _assistant_cable_attendu = true;
    demander_ptt();
}

void Fenetre::verifier_cable() {
    // The cable check and the defaults check never run in the same start, even when the cable
    // was made meanwhile: its defaults are looked at next time.
    if (!cable_installe())
        proposer_vbcable();
    else
        verifier_son_windows();
}

bool Fenetre::cable_installe() const {
    for (const tam_audio::Appareil& a : appareils_out)
        if (tam_audio::est_virtuel(a.nom)) return true;
    return false;
}

void Fenetre::proposer_vbcable() {
    const auto dialogues = dialogues_assistant();
    if (!dialogues) return;
    const bool accepte = dialogues->cable_virtuel(this, [this] {
        actualiser_appareils(true);
        return cable_installe();
    });
    if (accepte && cable_installe()) {
        log(t("vb_ok_log"));
        // Once more, not silent: the start lines (or the error) reach the activity log.
        actualiser_appareils(false);
    }
}

void Fenetre::verifier_son_windows() {
    if (lire<bool>(cfg, "ignorer_son_windows", false)) return;
    const DefautsSurCable defauts = tam_audio::son_windows_sur_cable();
    if (!defauts.first && !defauts.second) return;
    const auto dialogues = dialogues_assistant();
    if (!dialogues) return;
    log(t("sw_log"));
    const ReponseSonDefaut reponse = dialogues->defauts_systeme(this, defauts, [this] {
        actualiser_appareils(true);
        return tam_audio::son_windows_sur_cable();
    });
    if (reponse.ne_plus_afficher) maj_cfg("ignorer_son_windows", true);
    if (reponse.corrige) log(t("sw_ok_log"));
}

void Fenetre::demander_ptt() {
    const auto ptt = lire<std::optional<std::string>>(cfg, "ptt");
    if ((ptt && !ptt->empty()) || lire<bool>(cfg, "ptt_demande", false)) return;
    const auto dialogues = dialogues_assistant();
    if (!dialogues) return;
    const ReponseTouchePtt reponse =
        dialogues->touche_ptt(this, [this](const std::string& combo) { return refus_ptt(combo); });
    // A postponed question stores nothing: it comes again at the next start.
    if (!reponse.accepte) return;
    if (reponse.touche && !reponse.touche->empty()) {
        // The dialog refuses a key that another key of the program uses as soon as it is pressed;
        // one that became used while the dialog was open is refused here, with its line in the
        // activity log, and the question stays open, to come again at the next start.
        if (ptt_recue(QString::fromStdString(*reponse.touche))) {
            cfg["ptt_demande"] = true;
            sauver();
            log(t("pttq_log", tam_texte::majuscules(*reponse.touche)));
        }
    } else {
        cfg["ptt_demande"] = true;
        sauver();
    }
}

} // namespace tambrel
