// A chosen device that comes back while a stand-in plays in its place: the watchdog looks at the
// devices again whenever the sound server says that something came or went, and takes the chosen
// device back as soon as it is there. The settings keep the user's choice all along
// (sauvegarde.cpp); only the devices in use change.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"

namespace tambrel {

using tam_config::lire;
using tam_i18n::t;
using Nom = std::optional<std::string>;

namespace {

bool absent(const tam_audio::ListeAppareils& liste, const Nom& choix) {
    return choix && !choix->empty() && !tam_audio::trouver(liste, choix);
}

// A virtual device is never the microphone: its choice is no missing device.
Nom micro_choisi(const tam_config::Reglages& cfg) {
    const Nom micro = lire<Nom>(cfg, "micro");
    return tam_audio::est_virtuel(micro) ? std::nullopt : micro;
}

} // namespace

bool Fenetre::choix_absent() const {
    return absent(appareils_in, micro_choisi(cfg)) || absent(appareils_out, lire<Nom>(cfg, "sortie")) ||
           absent(appareils_out, lire<Nom>(cfg, "casque"));
}

void Fenetre::reprendre_choix() {
    tam_audio::CoucheAudio& couche = tam_audio::couche();
    if (!couche.serveur_joignable() || !choix_absent()) return;
    const std::uint64_t version = couche.version_appareils();
    if (version == _version_appareils) return;
    // Taking a device back opens the streams again, which drops the playing sounds: it waits
    // until nothing plays or waits to play.
    if (moteur->actif() || !en_attente.empty()) return;
    _version_appareils = version;
    couche.relire_appareils();
    const tam_audio::ListeAppareils entrees = tam_audio::lister(true);
    const tam_audio::ListeAppareils sorties = tam_audio::lister(false);
    std::vector<std::string> revenus;
    const auto revenu = [&](const tam_audio::ListeAppareils& avant, const tam_audio::ListeAppareils& apres, const Nom& choix) {
        if (absent(avant, choix) && !absent(apres, choix)) revenus.push_back(*choix);
    };
    revenu(appareils_in, entrees, micro_choisi(cfg));
    revenu(appareils_out, sorties, lire<Nom>(cfg, "sortie"));
    revenu(appareils_out, sorties, lire<Nom>(cfg, "casque"));
    if (revenus.empty()) {
        // The layer read its devices anew: the next start looks its indices up in these lists.
        if (entrees != appareils_in || sorties != appareils_out) {
            appareils_in = entrees;
            appareils_out = sorties;
            remplir_combos();
        }
        return;
    }
    for (const std::string& nom : revenus) log(t("appareil_revenu", nom));
    actualiser_appareils(true);
    _version_appareils = couche.version_appareils();
}

} // namespace tambrel
