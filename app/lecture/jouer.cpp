// The road of every play of a library sound (a tile click, a hotkey, the wheel): the tile flashes,
// a sound that plays or waits is stopped instead, the samples come from the decoded-sound cache
// (decoded off the GUI thread when missing, the play then starting once they are there) and are
// cut to the sound's trim, the use is counted, and the sound starts at once or, with the
// game's push-to-talk key set, after the key has been pressed and the delay has passed. Also the
// stop of one sound and of every sound.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "library/constantes.h"

#include <algorithm>
#include <chrono>

namespace tambrel {

using tam_i18n::t;

namespace {

// Seconds since 1970 UTC: the date of a play, which the recent view and the sort by use read.
double heure_murale() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

} // namespace

void Fenetre::jouer(const tam_library::PtrSon& s) {
    if (!s) return;
    tam_journal::garder([&] {
        if (grille) grille->declencher(*s);
        if (!moteur->en_marche()) {
            log(t("audio_arrete_msg"));
            return;
        }
        const bool attend = std::any_of(en_attente.begin(), en_attente.end(),
                                        [&](const EntreeAttente& e) { return e.son == s; }) ||
                            std::find(en_decodage.begin(), en_decodage.end(), s) != en_decodage.end();
        if (attend || moteur->joue(s.get())) {
            arreter_son(s);
            return;
        }
        // A sound not decoded yet plays once its samples are there; meanwhile nothing waits for it
        // here (a hotkey, the wheel's release, a click), and the game's key stays up.
        tam_audio::Decode donnees = cache->get(*s);
        if (!donnees) {
            en_decodage.push_back(s);
            decoder_au_fond(s, this, [this, s](const tam_audio::Decode& d, const std::string&) { echantillons_recus(s, d); });
            return;
        }
        lancer_son(s, donnees);
    });
}

void Fenetre::echantillons_recus(const tam_library::PtrSon& s, const tam_audio::Decode& donnees) {
    // Stopped meanwhile (a second request, the stop button, the window's close): dropped.
    const auto it = std::find(en_decodage.begin(), en_decodage.end(), s);
    if (it == en_decodage.end() || _fermee) return;
    en_decodage.erase(it);
    if (!moteur->en_marche()) {
        log(t("audio_arrete_msg"));
        return;
    }
    if (!donnees) {
        s->definir_illisible(true);
        log(t("illisible", s->nom));
        if (grille) grille->viewport()->update();
        return;
    }
    lancer_son(s, donnees);
}

void Fenetre::lancer_son(const tam_library::PtrSon& s, tam_audio::Decode donnees) {
    s->definir_illisible(false);
    donnees = donnees_coupees(*s, donnees);

    s->utilisations += 1;
    s->dernier = heure_murale();
    planifier_sauvegarde();

    const auto ptt = tam_config::lire<std::optional<std::string>>(cfg, "ptt");
    if (keyboard != nullptr && ptt && !ptt->empty()) {
        ptt_appuyer();
        const double delai = tam_config::lire<double>(cfg, "ptt_delai") / 1000.0;
        const double maintien = tam_config::lire<double>(cfg, "ptt_maintien") / 1000.0;
        const double maintenant = _horloge();
        const double duree = static_cast<double>(donnees->frames()) / tam_audio::SAMPLERATE;
        ptt_fin = maintenant + delai + duree + maintien;
        en_attente.push_back({maintenant + delai, s, donnees});
        _armer_attente();
    } else {
        moteur->jouer(s, donnees);
    }
    reveiller_audio();

    log(t("joue", s->nom));
    if (vue == tam_library::REC) {
        QTimer::singleShot(0, this, [this] { tam_journal::garder([&] { rafraichir_grille(); }); });
    }
}

void Fenetre::arreter_son(const tam_library::PtrSon& s) {
    moteur->retirer_source(s.get());
    std::erase_if(en_attente, [&](const EntreeAttente& e) { return e.son == s; });
    std::erase(en_decodage, s);
    // The cable is silent from now on: the game's microphone must not stay open until the end
    // planned for this sound.
    ecourter_ptt();
    log(t("arrete_son", s->nom));
}

void Fenetre::tout_arreter() {
    vider_lecture();
    log(t("stoppe"));
}

void Fenetre::vider_lecture() {
    moteur->tout_arreter();
    en_attente.clear();
    en_decodage.clear();
    // Nothing plays or waits any more: the next tick releases the game's key.
    ptt_fin = 0.0;
}

} // namespace tambrel
