// The 20 ms tick of the play road: starts the queued sounds whose push-to-talk delay has passed,
// keeps the game's key held while something waits, plays, or the hold after the last sound has
// not passed, and releases it otherwise. A single-shot timer also wakes the tick at the first
// queued start time, so that a queued sound is not late by up to a tick.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"

#include <algorithm>
#include <cmath>

namespace tambrel {

void Fenetre::maj_audio() {
    const double maintenant = _horloge();
    for (auto it = en_attente.begin(); it != en_attente.end();) {
        if (it->debut <= maintenant) {
            EntreeAttente e = std::move(*it);
            it = en_attente.erase(it);
            moteur->jouer(e.son, e.donnees);
        } else {
            ++it;
        }
    }
    if (moteur->actif()) {
        ptt_fin = std::max(ptt_fin, maintenant + tam_config::lire<double>(cfg, "ptt_maintien") / 1000.0);
    }
    const auto ptt = tam_config::lire<std::optional<std::string>>(cfg, "ptt");
    if (keyboard != nullptr && ptt && !ptt->empty()) {
        if (maintenant < ptt_fin || !en_attente.empty()) ptt_appuyer();
        else ptt_relacher();
    }
    _armer_attente();
    if (timer_audio && !_fenetre_vue && en_attente.empty() && !moteur->actif() && !ptt_enfonce && maintenant >= ptt_fin)
        timer_audio->stop();
}

void Fenetre::reveiller_audio() {
    if (timer_audio && !_fermee && !timer_audio->isActive()) timer_audio->start();
}

void Fenetre::_armer_attente() {
    if (!timer_attente) return;
    if (en_attente.empty()) {
        timer_attente->stop();
        return;
    }
    double premier = en_attente.front().debut;
    for (const EntreeAttente& e : en_attente) premier = std::min(premier, e.debut);
    // Rounded up: a wake-up before the start time would find nothing to start.
    const double ms = std::ceil((premier - _horloge()) * 1000.0);
    timer_attente->start(static_cast<int>(std::clamp(ms, 0.0, 60000.0)));
}

} // namespace tambrel
