// The three devices in use (microphone, output into the virtual cable, optional headset): the
// stored names turned into names in use, the engine started on them with its outcome in the
// activity log, the summary and the warnings, and the full device refresh. Devices are held by
// name: their indices change whenever devices come and go, so each start looks them up again.
#include "app/fenetre/fenetre.h"

#include "audio/couche.h"

namespace tambrel {

using tam_config::lire;
using Nom = std::optional<std::string>;

void Fenetre::resoudre_appareils() {
    const Nom micro = lire<Nom>(cfg, "micro");
    const Nom sortie = lire<Nom>(cfg, "sortie");
    const Nom casque = lire<Nom>(cfg, "casque");

    // A virtual device is never the microphone: the voice would loop through the cable.
    micro_nom = tam_audio::trouver(appareils_in, micro) && !tam_audio::est_virtuel(micro)
                    ? micro
                    : tam_audio::choix_auto_micro(appareils_in);
    // An output that is not virtual stays in use: the warnings tell the user about it.
    sortie_nom = tam_audio::trouver(appareils_out, sortie) ? sortie : tam_audio::choix_auto_sortie(appareils_out);
    // No headset stored next to a stored microphone is the user's choice of no headset.
    if (!casque && micro && !micro->empty())
        casque_nom.reset();
    else if (tam_audio::trouver(appareils_out, casque) && casque != sortie_nom)
        casque_nom = casque;
    else
        casque_nom = tam_audio::choix_auto_casque(appareils_out);
}

void Fenetre::demarrer_audio(bool silencieux) {
    const auto i_micro = tam_audio::trouver(appareils_in, micro_nom);
    const auto i_sortie = tam_audio::trouver(appareils_out, sortie_nom);
    std::optional<int> i_casque;
    if (casque_nom && !casque_nom->empty()) i_casque = tam_audio::trouver(appareils_out, casque_nom);
    // The engine closes its streams first, and what plays goes with them.
    avant_fermeture_flux();
    moteur->demarrer(i_micro, i_sortie, i_casque);
    // A sound still waiting for its delay keeps the key until it starts, and holds it while it
    // plays; without a stream it would never play, and would hold the key for good.
    if (!moteur->en_marche()) {
        en_attente.clear();
        _armer_attente();
    }
    if (moteur->en_marche() && !silencieux)
        annoncer_depart();
    else if (moteur->erreur && !silencieux)
        log(texte_erreur());
    maj_resume();
    maj_alertes();
}

void Fenetre::avant_fermeture_flux() {
    // Lines still waiting belong to these streams: they go first, with their figure.
    dire_depart();
    // The cable goes silent now, however long the streams then take to open again: the game's
    // key does not wait for the planned end of what played.
    ecourter_ptt();
}

void Fenetre::actualiser_appareils(bool silencieux) {
    avant_fermeture_flux();
    moteur->arreter();
    // The device layers read their devices again (and a sound server that came up or came back
    // is found) to see the devices that came or went.
    try {
        tam_audio::couche().rafraichir();
    } catch (const std::exception&) {
        // The lists below then come out empty and the start reports the missing devices.
    }
    appareils_in = tam_audio::lister(true);
    appareils_out = tam_audio::lister(false);
    resoudre_appareils();
    remplir_combos();
    demarrer_audio(silencieux);
    _version_reprise = tam_audio::couche().version_appareils();
}

} // namespace tambrel
