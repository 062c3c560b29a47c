// The wheel key: its press and its release hooked in the keyboard service (without swallowing
// the key, which still reaches the game), and what the window does with them on the GUI thread:
// a press opens the wheel over the game, the release closes it and plays the aimed sound. The
// try button opens the same wheel in test mode.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/erreur.h"
#include "config/i18n.h"
#include "config/journal.h"
#include "config/texte.h"
#include "system/decouper.h"
#include "system/premier_plan.h"
#include "widgets/etat.h"

namespace tambrel {

using tam_config::lire;
using tam_touches::decouper;

std::string Fenetre::touche_roue_effective() const {
    const std::string combo = lire<std::optional<std::string>>(cfg, "roue_touche").value_or("");
    const bool par_defaut = combo == lire<std::string>(tam_config::DEFAUT(), "roue_touche");
    return par_defaut && !_roue_touche_place.empty() ? _roue_touche_place : combo;
}

bool Fenetre::ptt_presse_touche(const tam_config::Reglages& cfg, const std::string& combo) {
    const auto principale = decouper(combo).principale;
    const auto ptt = lire<std::optional<std::string>>(cfg, "ptt");
    if (!principale || !ptt) return false;
    const tam_touches::Decoupage touches_ptt = decouper(*ptt);
    return touches_ptt.principale == principale || touches_ptt.modificateurs.count(*principale) > 0;
}

void Fenetre::maj_raccourci_roue() {
    for (const tam_plateforme::Crochet crochet : _crochets_roue) {
        try {
            if (keyboard != nullptr) keyboard->retirer(crochet);
        } catch (const std::exception&) {
            // The next hook is removed all the same; the service drops the rest when it ends.
        }
    }
    _crochets_roue.clear();
    _roue_attend_relache = false;
    _roue_touche_place.clear();
    const std::string absente = std::exchange(_roue_touche_absente, std::string());

    const std::string combo = lire<std::optional<std::string>>(cfg, "roue_touche").value_or("");
    if (keyboard == nullptr || combo.empty()) return;
    try {
        accrocher_touche_roue(combo);
    } catch (const std::exception& e) {
        // The default "²" is the key left of 1 on the layout it was chosen for: on a layout
        // without it, the key in that place opens the wheel until the user chooses one. The
        // settings keep the default.
        std::string place;
        if (combo == lire<std::string>(tam_config::DEFAUT(), "roue_touche")) {
            try {
                place = keyboard->touche_gauche_du_1();
                if (!place.empty() && place != combo) accrocher_touche_roue(place);
                else place.clear();
            } catch (const std::exception&) {
                place.clear();
            }
        }
        if (!place.empty()) {
            _roue_touche_place = place;
        } else {
            _roue_touche_absente = combo;
            // Said once for a key: a layout change that leaves it unknown says nothing again.
            if (absente != combo) {
                tam_journal::diagnostic("Touche de la roue '" + combo + "' : " + e.what());
                log(tam_i18n::t("roue_touche_absente", tam_texte::majuscules(combo)));
            }
        }
    }
}

void Fenetre::accrocher_touche_roue(const std::string& combo) {
    const auto principale = decouper(combo).principale;
    if (!principale) throw tam_config::Erreur("aucune touche dans la combinaison");
    // The modifiers are looked at when the key goes down (touche_roue): only the main key is
    // hooked. The callbacks run on the service's thread and only emit.
    const tam_plateforme::Crochet appui =
        keyboard->crocheter_appui(*principale, [this](const tam_plateforme::EvenementTouche&) { emit sig_roue(true); });
    try {
        const tam_plateforme::Crochet relache = keyboard->crocheter_relache(
            *principale, [this](const tam_plateforme::EvenementTouche&) { emit sig_roue(false); });
        _crochets_roue = {appui, relache};
    } catch (...) {
        // A press hook without its release would open a wheel that only the time-out closes,
        // and nothing would remove it any more.
        try {
            keyboard->retirer(appui);
        } catch (const std::exception&) {
        }
        throw;
    }
}

void Fenetre::touche_roue(bool appui) {
    // Whatever else happens to it, a release ends the wait for the key to come up.
    if (!appui) _roue_attend_relache = false;
    if (tam_widgets::ETAT.capture) return;
    if (!appui) {
        if (roue_ouverte && _mode_roue == "jeu") fermer_roue(true);
        return;
    }
    // A held key repeats its press: nothing while the wheel is open, nor once a click, Escape or
    // the time-out closed it while the key was still down.
    if (roue_ouverte || _roue_attend_relache) return;
    // The program holds the game's talk key while it plays a sound: a press of that key now is
    // its own, and would reopen the wheel after every sound played from it.
    if (ptt_enfonce && ptt_presse_touche(cfg, touche_roue_effective())) return;
    const tam_touches::Decoupage d = decouper(touche_roue_effective());
    for (const std::string& mod : d.modificateurs) {
        bool tenu = false;
        try {
            tenu = keyboard != nullptr && keyboard->enfonce(mod);
        } catch (const std::exception&) {
            // A modifier that cannot be asked about counts as not held.
        }
        if (!tenu) return;
    }
    // The mouse is never blocked outside the game when the user asked for the game only.
    if (lire<bool>(cfg, "roue_fivem_seulement") && !tam_systeme::fivem_au_premier_plan()) return;
    ouvrir_roue("jeu");
}

void Fenetre::tester_roue() {
    if (!roue_ouverte) ouvrir_roue("test");
}

} // namespace tambrel
