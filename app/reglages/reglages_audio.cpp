// The audio card's lists and buttons: the three device lists with their marks filled from the
// listed devices, a choice in any of them (saved at once, audio restarted), the block size and
// the test beep. Devices are held by name; a list's item data is the device's name.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"
#include "config/texte.h"

#include <QSignalBlocker>

namespace tambrel {

using tam_i18n::t;
using Nom = std::optional<std::string>;

namespace {

QString texte(const std::string& s) { return QString::fromStdString(s); }

Nom nom_choisi(const QComboBox* c) {
    if (c == nullptr) return std::nullopt;
    const QVariant v = c->currentData();
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString().toStdString();
}

int index_de(const QComboBox& c, const Nom& nom) {
    if (!nom) return -1;
    return c.findData(texte(*nom));
}

} // namespace

void Fenetre::remplir_combos() {
    std::vector<QSignalBlocker> bloques;
    for (QComboBox* c : {static_cast<QComboBox*>(combo_micro), static_cast<QComboBox*>(combo_sortie),
                         static_cast<QComboBox*>(combo_casque)}) {
        if (c == nullptr) continue;
        bloques.emplace_back(c);
        c->clear();
    }
    if (combo_micro) {
        for (const tam_audio::Appareil& a : appareils_in)
            combo_micro->addItem((tam_audio::est_virtuel(a.nom) ? QStringLiteral("⚠ ") : QString()) + texte(a.nom),
                                 texte(a.nom));
        // No entry is shown chosen when none is the microphone in use: any later choice saves what
        // the lists show, and a virtual input taken as the microphone loops the voice.
        combo_micro->setCurrentIndex(index_de(*combo_micro, micro_nom));
    }
    if (combo_sortie) {
        for (const tam_audio::Appareil& a : appareils_out) {
            const bool cable = tam_texte::minuscules(a.nom).starts_with("cable input");
            combo_sortie->addItem((cable ? QStringLiteral("✓ ") : QString()) + texte(a.nom), texte(a.nom));
        }
        combo_sortie->setCurrentIndex(std::max(0, index_de(*combo_sortie, sortie_nom)));
    }
    if (combo_casque) {
        combo_casque->addItem(t("aucun"), QVariant());
        for (const tam_audio::Appareil& a : appareils_out) combo_casque->addItem(texte(a.nom), texte(a.nom));
        const bool aucun = !casque_nom || casque_nom->empty();
        combo_casque->setCurrentIndex(aucun ? 0 : std::max(0, index_de(*combo_casque, casque_nom)));
    }
}

void Fenetre::sur_choix_audio(int, const QComboBox* liste) {
    // The three lists are read together, whichever one the user changed.
    micro_nom = nom_choisi(combo_micro);
    sortie_nom = nom_choisi(combo_sortie);
    casque_nom = nom_choisi(combo_casque);
    // The changed list's device is the new choice. A list that shows a stand-in for a device
    // that is missing keeps the user's choice of that device (the save keeps it).
    const auto choisir = [&](const QComboBox* c, const char* cle, const Nom& nom) {
        if (liste == nullptr || liste == c) cfg[cle] = nom ? tam_config::Reglages(*nom) : tam_config::Reglages(nullptr);
    };
    choisir(combo_micro, "micro", micro_nom);
    choisir(combo_sortie, "sortie", sortie_nom);
    choisir(combo_casque, "casque", casque_nom);
    sauver();
    oublier_micro_bloque();
    demarrer_audio(false);
}

void Fenetre::sur_choix_bloc(int) {
    if (!combo_bloc) return;
    moteur->blocksize = combo_bloc->currentData().toInt();
    cfg["blocksize"] = moteur->blocksize;
    sauver();
    // A JACK server keeps its own period: opening the streams again would only stop the sounds.
    if (moteur->bloc_flux().source == tam_audio::BlocFlux::Source::serveur_jack) {
        maj_bloc();
        return;
    }
    // The streams are opened again at the new size (PipeWire is asked for it): the change applies
    // at once.
    demarrer_audio(false);
}

QString Fenetre::texte_bloc() {
    const tam_audio::BlocFlux b = moteur->bloc_flux();
    if (b.source == tam_audio::BlocFlux::Source::programme || b.trames <= 0) return t("bloc_note");
    if (b.source == tam_audio::BlocFlux::Source::serveur_jack) return t("bloc_jack", b.trames);
    QString ms = QString::number(b.trames * 1000.0 / tam_audio::SAMPLERATE, 'f', 1);
    if (tam_i18n::langue() == "fr") ms.replace(u'.', u',');
    if (b.trames == moteur->blocksize) return t("bloc_pipewire", b.trames, ms);
    return t("bloc_pipewire_autre", b.trames, ms, moteur->blocksize);
}

void Fenetre::maj_bloc() {
    // A server may change its period once the streams run, and the latency with it.
    if (moteur->suivre_latence()) maj_etat_moteur();
    if (!lbl_bloc) return;
    const QString texte = texte_bloc();
    if (lbl_bloc->text() != texte) lbl_bloc->setText(texte);
}

void Fenetre::envoyer_bip() {
    if (!moteur->en_marche()) {
        log(t("audio_arrete_msg"));
        return;
    }
    // Straight into the mix: the beep presses no push-to-talk key and waits for nothing.
    moteur->jouer(bip, bip->donnees);
    reveiller_audio();
}

} // namespace tambrel
