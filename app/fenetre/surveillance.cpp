// The audio watchdog, every 2 s. While no sound server answers, one is looked for at every tick
// and the devices open as soon as one does; while the streams are closed, the server in use is
// checked at every tick. A running stream that stalls (device unplugged, the computer waking from
// sleep, a device that holds the stream still) reopens every device at once,
// then at every tick that finds it stalled again, or at every second tick while the audio does not
// start; the audio counts as back only once its blocks come. A stream that never runs even when
// reopened is opened without the microphone: when it runs so, the microphone is what held it
// (micro_bloque.cpp). A chosen device that comes back is taken again (choix_revenus.cpp), and a
// microphone that sends only digital silence is reported once.
#include "app/fenetre/fenetre.h"

#include "audio/couche.h"
#include "config/i18n.h"

namespace tambrel {

using tam_i18n::t;

void Fenetre::surveiller_audio() {
    tam_audio::CoucheAudio& couche = tam_audio::couche();
    // With its streams closed the layer may not hear of its server's end by itself (PipeWire
    // restarted while the devices were away): it looks, and the lists and what the window says
    // follow at once; a server that is back already is found by the same refresh.
    const bool joignable = couche.serveur_joignable();
    if (!moteur->en_marche() && joignable) couche.verifier_serveur();
    if (!moteur->en_marche() && joignable && !couche.serveur_joignable())
        serveur_perdu();
    else if (!moteur->en_marche() && !couche.serveur_joignable())
        chercher_serveur();
    else if (moteur->en_marche() && moteur->flux_bloque())
        traiter_blocage();
    else if (_reprise)
        suivre_reprise();
    else if (_micro_bloque)
        essayer_micro();
    reprendre_choix();

    // The server settles its period a moment after the streams join its graph.
    maj_bloc();

    const bool muet = moteur->en_marche() && moteur->micro_silencieux();
    if (muet != _micro_muet_signale) {
        _micro_muet_signale = muet;
        if (muet) log(t("micro_muet_log"));
        maj_alertes();
    }
    if (audio_bloque() != _bloque_montre) maj_alertes();
}

bool Fenetre::audio_bloque() const {
    // Since the stall watch saw the stream stall, no block came: not even the reopened one runs.
    return moteur->en_marche() && _reprise && !moteur->rappels_recus();
}

void Fenetre::serveur_perdu() {
    // What held the stream still was on that server: the next one's microphone is tried as it is.
    oublier_micro_bloque();
    // After a loss the refresh is silent; otherwise its outcome is said (the server away).
    actualiser_appareils(_reprise);
}

void Fenetre::chercher_serveur() {
    // A failed connection costs a moment; one that succeeds opens the devices.
    tam_audio::couche().relire_appareils();
    if (!tam_audio::couche().serveur_joignable()) return;
    log(t("serveur_trouve"));
    oublier_micro_bloque();
    // After a loss the start is silent: the audio's return is said once its blocks come.
    actualiser_appareils(_reprise);
    _essais_reprise = 0;
    if (_assistant_cable_attendu) {
        _assistant_cable_attendu = false;
        // Out of the tick: the check may open a dialog, whose own loop runs the ticks.
        QTimer::singleShot(0, this, [this] {
            if (!_fermee) verifier_cable();
        });
    }
}

void Fenetre::traiter_blocage() {
    if (!_reprise) {
        log(t("audio_perdu"));
        _reprise = true;
        _essais_reprise = 0;
    } else if (!moteur->rappels_recus() && !moteur->micro_ecarte && micro_nom) {
        // Reopened and still not one block: a device holds the stream still. Without the
        // microphone the cable must run; whether it does tells which device it was.
        moteur->micro_ecarte = true;
    } else if (moteur->micro_ecarte && !_micro_bloque) {
        // Not the microphone either: it is opened again with the next try.
        moteur->micro_ecarte = false;
    }
    actualiser_appareils(true);
}

void Fenetre::suivre_reprise() {
    if (moteur->en_marche() && !moteur->erreur) {
        // Running, but the audio is back only once its blocks come (or the stall is seen).
        if (!moteur->rappels_recus()) return;
        _reprise = false;
        if (moteur->micro_ecarte && !_micro_bloque) micro_a_bloque();
        else log(t("audio_retrouve"));
        return;
    }
    // Devices that came or went while the engine is stopped are tried at once; else every
    // second tick.
    const bool changes = !moteur->en_marche() && tam_audio::couche().version_appareils() != _version_reprise;
    if (++_essais_reprise % 2 == 0 || changes) actualiser_appareils(true);
}

} // namespace tambrel
