// The layer under the engine's streams and the device lists: host APIs, devices, the desktop's
// default devices, and opening, starting, watching and closing the two streams. The program uses
// the system's layer (systeme_audio.h: its own JACK layer, then PortAudio's fallbacks); the tests
// put a layer of their own in its place.
#pragma once

#include "config/erreur.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tam_audio {

class Moteur;

// A failure of the layer; the message is the layer's own text (PortAudio's error text, or the JACK
// layer's).
class ErreurFlux : public tam_config::Erreur {
public:
    using tam_config::Erreur::Erreur;
};

struct HoteAudio {
    std::string nom;
};

struct PeripheriqueAudio {
    std::string nom;
    int hote = -1;
    int entrees = 0;
    int sorties = 0;
    double latence_basse_entree = 0.0;
    double latence_basse_sortie = 0.0;
    double latence_haute_entree = 0.0;
    double latence_haute_sortie = 0.0;
};

// The desktop's default device of one direction as its sound server names it: the server's own
// name and the description that people (and the JACK layer's device names) use.
struct DefautSysteme {
    std::string nom;
    std::string description;
};

// One side of a stream: device index, channels, suggested latency in seconds. A main stream's
// input side with no channel leaves the microphone out: the engine hears silence from it.
struct ParametresFlux {
    int peripherique = -1;
    int canaux = 0;
    double latence = 0.0;
};

// Who sets the size of a stream's blocks, and the size the stream really runs at.
struct BlocFlux {
    enum class Source {
        // The stream's own `blocksize`, as it was opened (PortAudio's ALSA and OSS).
        programme,
        // Asked of PipeWire for the program's nodes; its graph runs at the smallest size that its
        // running nodes ask for, which may be smaller.
        pipewire,
        // A JACK server's own period, which no client changes.
        serveur_jack,
    };
    Source source = Source::programme;
    // The frames per period that the server gives now (pipewire, serveur_jack); 0 when unknown.
    int trames = 0;
};

class CoucheAudio {
public:
    virtual ~CoucheAudio() = default;

    // Host APIs and devices as the layer saw them at its latest initialisation. The counts raise
    // ErreurFlux when the layer cannot answer; a record that cannot be read raises it too.
    virtual int nb_hotes() = 0;
    virtual HoteAudio hote(int index) = 0;
    virtual int nb_peripheriques() = 0;
    virtual PeripheriqueAudio peripherique(int index) = 0;
    // None when no sound server answers or it names no default.
    virtual std::optional<DefautSysteme> defaut_systeme(bool entree) = 0;

    // Whether a sound server answered at the latest reading of the devices. A layer without
    // one (the tests' own) always answers.
    virtual bool serveur_joignable() { return true; }
    // Changes whenever the devices may have changed since they were read: a server came up or
    // went away, a device or its ports came or went. Always 0 for a layer that cannot tell.
    virtual std::uint64_t version_appareils() { return 0; }
    // Reads the devices anew without touching the streams, open or not: a server that came up
    // is found, and the device lists read what it has now.
    virtual void relire_appareils() {}
    // Makes sure, while no stream runs, that the server the layer holds a connection to still
    // stands (a layer may hear of its server's end only while its streams run); a server gone
    // makes serveur_joignable() false. The device lists stay as they were read.
    virtual void verifier_serveur() {}
    // The full device refresh, with no stream open: what relire_appareils does, and the
    // desktop's default devices and the fallback host APIs read again. Raises tam_config::Erreur
    // when a fallback host API fails to start; the devices are read all the same.
    virtual void rafraichir() {}

    // Streams are opaque handles, stored in the engine's `flux` and `flux_casque`. Opening gives a
    // stream that is not started yet; the main one calls `callback_principal` of `moteur`, the
    // headset one `callback_casque`. Each raises ErreurFlux with the layer's text on failure.
    virtual void* ouvrir_principal(const ParametresFlux& entree, const ParametresFlux& sortie, int blocksize,
                                   Moteur& moteur) = 0;
    virtual void* ouvrir_casque(const ParametresFlux& sortie, int blocksize, Moteur& moteur) = 0;
    virtual void demarrer(void* flux) = 0;
    // Stop, then close and forget the handle; failures are swallowed: a stream that will not stop
    // is never left running on a freed engine.
    virtual void fermer(void* flux) noexcept = 0;
    // Whether the stream still runs; raises ErreurFlux when the layer cannot tell.
    virtual bool actif(void* flux) = 0;
    // Connects the microphone of a running main stream (`relier`), or leaves it unconnected,
    // without stopping the stream; the microphone is the device the stream was opened for, with
    // its input side or without. False when this layer cannot: the stream must be opened again.
    virtual bool relier_micro(void* flux, bool relier) {
        (void)flux;
        (void)relier;
        return false;
    }
    // (input, output) latency in seconds as the layer reports it, unchecked.
    virtual std::pair<double, double> latences(void* flux) = 0;
    // Who sets the block size of an open stream, and the period it runs at. A layer that opens
    // its streams at the asked size (PortAudio's, the tests' own) need not say it.
    virtual BlocFlux bloc(void* flux) {
        (void)flux;
        return {};
    }
};

// The layer in use: the system's unless a test replaced it.
CoucheAudio& couche();
// Puts `remplacante` in place of the system's layer (none: the system's again). Tests only; the
// layer must outlive every call made through it.
void remplacer_couche(CoucheAudio* remplacante);

} // namespace tam_audio
