// The microphone that holds the main stream still (a source node that stalled: no block comes to
// the program while one of its inputs waits). The watchdog opens the stream without it, so that
// the game still gets the sounds, says which device it was, and tries the microphone again every
// second tick while nothing plays: connected for a moment, it stays when the stream's blocks keep
// coming, and is left out again otherwise.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"

namespace tambrel {

using tam_i18n::t;

namespace {

// How long a microphone just connected has to show whether it holds the stream still, and how
// recent the stream's last block must be then: many periods, even at the longest period a server
// runs at (170 ms). A server applies a new connection a moment after it is made, so blocks may
// still come right after it: only those at the end of the try count.
constexpr int ESSAI_MICRO_MS = 700;
constexpr double DERNIER_BLOC = 0.35;

} // namespace

void Fenetre::micro_a_bloque() {
    _micro_bloque = micro_nom;
    _essais_micro = 0;
    log(t("micro_bloque_log", micro_nom.value_or("")));
    maj_alertes();
}

void Fenetre::oublier_micro_bloque() {
    _micro_bloque.reset();
    _essai_micro_en_cours = false;
    moteur->micro_ecarte = false;
}

void Fenetre::essayer_micro() {
    if (_essai_micro_en_cours || !moteur->en_marche() || moteur->erreur) return;
    if (++_essais_micro % 2 != 0) return;
    // A microphone still stalled holds the sounds still while it is tried.
    if (moteur->actif() || !en_attente.empty()) return;
    // The microphone in use is tried, whichever it is now (a refresh may have put another one).
    const bool relie = moteur->relier_micro(true);
    if (!relie) {
        moteur->micro_ecarte = false;
        actualiser_appareils(true);
    }
    _essai_micro_en_cours = true;
    QTimer::singleShot(ESSAI_MICRO_MS, this, [this] {
        if (!_essai_micro_en_cours) return;
        _essai_micro_en_cours = false;
        if (!_micro_bloque) return;
        if (moteur->en_marche() && !moteur->micro_ecarte && moteur->rappels_recus() && !moteur->flux_bloque(DERNIER_BLOC)) {
            log(t("micro_debloque_log", micro_nom.value_or(*_micro_bloque)));
            _micro_bloque.reset();
            maj_alertes();
            return;
        }
        if (!moteur->relier_micro(false)) {
            moteur->micro_ecarte = true;
            actualiser_appareils(true);
        }
    });
}

} // namespace tambrel
