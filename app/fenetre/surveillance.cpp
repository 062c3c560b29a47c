// The audio watchdog, every 2 s: a running stream that stalls (device unplugged, the computer
// waking from sleep) reopens every device at once, then at every second tick until the audio runs
// without error; a microphone that sends only digital silence is reported once. A start that
// failed is not retried here: the user retries from the settings page.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"

namespace tambrel {

using tam_i18n::t;

void Fenetre::surveiller_audio() {
    if (moteur->en_marche() && moteur->flux_bloque()) {
        log(t("audio_perdu"));
        _reprise = true;
        _essais_reprise = 0;
        actualiser_appareils(true);
    } else if (_reprise) {
        if (moteur->en_marche() && !moteur->erreur) {
            _reprise = false;
            log(t("audio_retrouve"));
        } else if (++_essais_reprise % 2 == 0) {
            actualiser_appareils(true);
        }
    }

    // The server settles its period a moment after the streams join its graph.
    maj_bloc();

    const bool muet = moteur->en_marche() && moteur->micro_silencieux();
    if (muet != _micro_muet_signale) {
        _micro_muet_signale = muet;
        if (muet) log(t("micro_muet_log"));
        maj_alertes();
    }
}

} // namespace tambrel
