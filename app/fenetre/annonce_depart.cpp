// The start's lines in the activity log: the latency, the fallback host interface, the headset's
// error, in this order. PipeWire settles a stream's period only once the stream runs in its graph;
// until then the period read at the start is the one the graph ran at before (another program's
// may be 2048 frames), so there the lines wait for the stream's first block, when the figure is
// the one the status chip and the settings page show. Other layers know it at the start.
#include "app/fenetre/fenetre.h"

#include "audio/couche.h"
#include "config/garde.h"
#include "config/i18n.h"

namespace tambrel {

using tam_i18n::t;

void Fenetre::annoncer_depart() {
    AnnonceDepart a;
    if (moteur->mode_secours) a.secours = t("audio_secours", *moteur->mode_secours);
    if (moteur->erreur) a.erreur = texte_erreur();
    _annonce_depart = std::move(a);
    const bool periode_a_venir =
        moteur->bloc_flux().source == tam_audio::BlocFlux::Source::pipewire && !moteur->rappels_recus();
    if (!periode_a_venir) {
        dire_depart();
        return;
    }
    if (!timer_annonce) {
        timer_annonce = new QTimer(this);
        timer_annonce->setInterval(10);
        connect(timer_annonce, &QTimer::timeout, this, [this] { tam_journal::garder([&] { suivre_annonce(); }); });
    }
    timer_annonce->start();
}

void Fenetre::suivre_annonce() {
    if (_fermee) {
        timer_annonce->stop();
        return;
    }
    // A stream that stalls before its first block is the watchdog's to reopen; the lines then
    // say what is known.
    if (!moteur->en_marche() || moteur->rappels_recus() || moteur->flux_bloque()) dire_depart();
}

void Fenetre::dire_depart() {
    if (timer_annonce) timer_annonce->stop();
    if (!_annonce_depart) return;
    const AnnonceDepart a = std::move(*_annonce_depart);
    _annonce_depart.reset();
    // The figure as the server runs the stream now, read again for the chip and the page too.
    maj_bloc();
    log(t("audio_demarre", moteur->latence_ms));
    if (!a.secours.isEmpty()) log(a.secours);
    if (!a.erreur.isEmpty()) log(a.erreur);
}

} // namespace tambrel
