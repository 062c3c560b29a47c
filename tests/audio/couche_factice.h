// Test support: a stream and device layer made of tables, put in place of PortAudio's for its
// lifetime. It records every stream it was asked to open and fails the openings and starts that
// the test names.
#pragma once

#include "audio/couche.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tam_tests {

using tam_audio::DefautSysteme;
using tam_audio::ErreurFlux;
using tam_audio::HoteAudio;
using tam_audio::ParametresFlux;
using tam_audio::PeripheriqueAudio;

// One stream the engine asked for.
struct Ouverture {
    bool casque = false;
    ParametresFlux entree;
    ParametresFlux sortie;
    int blocksize = 0;
};

struct FluxFactice {
    Ouverture ouverture;
    bool demarre = false;
    bool ferme = false;
    bool actif = true;
    bool actif_illisible = false;
    // A main stream's microphone: connected (opened with an input channel, or connected since).
    bool micro_relie = false;
};

class CoucheFactice : public tam_audio::CoucheAudio {
public:
    CoucheFactice() { tam_audio::remplacer_couche(this); }
    ~CoucheFactice() override { tam_audio::remplacer_couche(nullptr); }

    // Adds a host API, returns its index.
    int hote_(std::string nom) {
        hotes.push_back(HoteAudio{std::move(nom)});
        return static_cast<int>(hotes.size()) - 1;
    }
    // Adds a device with the given latencies (low, high: the same for both sides), returns its index.
    int ajouter(std::string nom, int hote, int entrees, int sorties, double basse = 0.01, double haute = 0.1) {
        PeripheriqueAudio p;
        p.nom = std::move(nom);
        p.hote = hote;
        p.entrees = entrees;
        p.sorties = sorties;
        p.latence_basse_entree = p.latence_basse_sortie = basse;
        p.latence_haute_entree = p.latence_haute_sortie = haute;
        peripheriques.push_back(p);
        return static_cast<int>(peripheriques.size()) - 1;
    }

    std::vector<HoteAudio> hotes;
    std::vector<PeripheriqueAudio> peripheriques;
    std::optional<DefautSysteme> defaut_entree;
    std::optional<DefautSysteme> defaut_sortie;
    std::set<int> hotes_illisibles;
    std::set<int> peripheriques_illisibles;
    bool liste_illisible = false;
    // Give the failure text of an opening or a start, or none to let it through.
    std::function<std::optional<std::string>(const Ouverture&)> refus_ouverture = [](const Ouverture&) { return std::nullopt; };
    std::function<std::optional<std::string>(const Ouverture&)> refus_demarrage = [](const Ouverture&) { return std::nullopt; };
    std::pair<double, double> latence{0.01, 0.02};
    // The latencies cannot be read: `latences` fails.
    bool latence_illisible = false;
    // Who sets the streams' block size and the period they run at, as a sound server would say.
    tam_audio::BlocFlux bloc_serveur;
    // Whether a sound server answers, and the devices' version that the layer gives; `relecture`
    // runs at every reading of the devices (relire_appareils and rafraichir), which it counts.
    bool serveur = true;
    std::uint64_t version = 0;
    int relectures = 0;
    std::function<void()> relecture = [] {};
    // Whether a running main stream's microphone can be connected and left out without opening
    // the stream again.
    bool micro_reliable = true;

    // Every opening asked for, in order, failed ones included.
    std::vector<Ouverture> ouvertures;
    // Every stream opened.
    std::vector<std::unique_ptr<FluxFactice>> flux;

    int nb_hotes() override { return static_cast<int>(hotes.size()); }
    HoteAudio hote(int index) override {
        if (index < 0 || index >= nb_hotes() || hotes_illisibles.count(index)) throw ErreurFlux("Invalid host api info");
        return hotes[static_cast<std::size_t>(index)];
    }
    int nb_peripheriques() override {
        if (liste_illisible) throw ErreurFlux("PortAudio not initialized");
        return static_cast<int>(peripheriques.size());
    }
    PeripheriqueAudio peripherique(int index) override {
        if (index < 0 || index >= static_cast<int>(peripheriques.size()) || peripheriques_illisibles.count(index))
            throw ErreurFlux("Invalid device");
        return peripheriques[static_cast<std::size_t>(index)];
    }
    std::optional<DefautSysteme> defaut_systeme(bool entree) override { return entree ? defaut_entree : defaut_sortie; }
    bool serveur_joignable() override { return serveur; }
    std::uint64_t version_appareils() override { return version; }
    void relire_appareils() override {
        ++relectures;
        relecture();
    }
    void rafraichir() override { relire_appareils(); }
    bool relier_micro(void* f, bool relier) override {
        if (!micro_reliable) return false;
        static_cast<FluxFactice*>(f)->micro_relie = relier;
        return true;
    }

    void* ouvrir_principal(const ParametresFlux& entree, const ParametresFlux& sortie, int blocksize,
                           tam_audio::Moteur&) override {
        return ouvrir(Ouverture{false, entree, sortie, blocksize});
    }
    void* ouvrir_casque(const ParametresFlux& sortie, int blocksize, tam_audio::Moteur&) override {
        return ouvrir(Ouverture{true, {}, sortie, blocksize});
    }
    void demarrer(void* f) override {
        auto* ff = static_cast<FluxFactice*>(f);
        if (auto refus = refus_demarrage(ff->ouverture)) throw ErreurFlux(*refus);
        ff->demarre = true;
    }
    void fermer(void* f) noexcept override { static_cast<FluxFactice*>(f)->ferme = true; }
    tam_audio::BlocFlux bloc(void*) override { return bloc_serveur; }
    bool actif(void* f) override {
        auto* ff = static_cast<FluxFactice*>(f);
        if (ff->actif_illisible) throw ErreurFlux("Bad stream");
        return ff->actif;
    }
    std::pair<double, double> latences(void*) override {
        if (latence_illisible) throw ErreurFlux("Stream is not open");
        return latence;
    }

    // The streams that are open and started now.
    std::size_t ouverts() const {
        std::size_t n = 0;
        for (const auto& f : flux) n += f->demarre && !f->ferme;
        return n;
    }

private:
    void* ouvrir(const Ouverture& o) {
        ouvertures.push_back(o);
        if (auto refus = refus_ouverture(o)) throw ErreurFlux(*refus);
        flux.push_back(std::make_unique<FluxFactice>());
        flux.back()->ouverture = o;
        flux.back()->micro_relie = !o.casque && o.entree.canaux > 0;
        return flux.back().get();
    }
};

} // namespace tam_tests
