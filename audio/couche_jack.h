// The primary host of the stream and device layer, on libjack: one JACK client for the program.
// Its devices are the other JACK clients, each with its audio ports (the output ports are what a
// device records, the input ports what it plays), named by the client's name; under PipeWire's
// JACK layer, only the clients that are the server's device nodes, on their device's sides. The engine's
// streams are sets of this client's own ports ("micro", "cable_1", "cable_2", "casque_1"…),
// connected to the chosen devices' ports; its process callback runs the engine's callbacks.
//
// It knows when its server goes away (shutdown callbacks) and when a device's client or ports
// go away (registration and connection callbacks): the streams concerned then report that they
// no longer run, which the engine's stall watch turns into a reopening. GUI thread only, but for
// the callbacks that JACK runs on its own threads.
//
// Under PipeWire's JACK layer a client that runs no stream hears nothing of its server's end: the
// server's graph tells it instead (the client's own node, the server's cookie), at each reading of
// the devices and whenever the program asks (verifier_serveur). The graph also tells the devices
// from other programs' streams; when it cannot be read the one read last serves.
//
// A client is closed only once its server went away. While the server lives it may move the
// client's node at any moment (another program's stream ends, the default device changes), and
// PipeWire's JACK layer frees the client's links twice when that meets jack_client_close. A
// layer destroyed with a live client (the program's end) stops its streams, deactivates the
// client and leaves it to the process's end.
#pragma once

#include "audio/couche.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct _jack_client jack_client_t;
typedef struct _jack_port jack_port_t;

namespace tam_plateforme {
struct GraphePipeWire;
}

namespace tam_audio {

struct FluxJack;

class CoucheJack final : public CoucheAudio {
public:
    // The host API's name, as the device lists look for it ("JACK" in it).
    static constexpr const char* NOM_HOTE = "JACK Audio Connection Kit";
    // The client's name on the server.
    static constexpr const char* NOM_CLIENT = "Tambrel";
    // How many streams may be open at once (the engine opens two).
    static constexpr std::size_t PLACES = 4;

    CoucheJack();
    ~CoucheJack() override;
    CoucheJack(const CoucheJack&) = delete;
    CoucheJack& operator=(const CoucheJack&) = delete;

    // Reads the devices anew. A client whose server went away is closed and a new one opened, as
    // one is when there is none, so a server that came up or came back (JACK restarted, PipeWire
    // restarted) is found; streams still open on the lost client then no longer run. A live
    // client stays. Called before anything else in the process opens a JACK client after a loss
    // (see relire's comment). Never raises: without a server that answers there is no host API
    // and no device.
    void relire() noexcept;
    // A client is open and its server has not gone away since, as far as the layer knows.
    bool connecte() const noexcept;
    // For a client that runs no stream, on PipeWire: reads the server's graph and counts the
    // client lost when no server answers or the one that answers is not the client's. Costs one
    // short connection to the server; nothing elsewhere.
    void verifier_serveur() noexcept;
    // How many times a server went away under a client of this layer.
    std::uint64_t pertes() const noexcept;
    // Changes whenever the devices may have changed: a client opened, or the server told of a
    // client, a port or a connection that came or went.
    std::uint64_t version_appareils() const noexcept;
    // The client's name on the server (it may carry a suffix when the name was taken); empty
    // without a client.
    std::string nom_client() const;

    int nb_hotes() override;
    HoteAudio hote(int index) override;
    int nb_peripheriques() override;
    PeripheriqueAudio peripherique(int index) override;
    // The desktop's defaults are not the JACK server's business: none.
    std::optional<DefautSysteme> defaut_systeme(bool entree) override;

    // The server decides the period and the callbacks get its blocks (in pieces of at most
    // Moteur::TRAMES_MAX frames). On PipeWire `blocksize` is what the client asks for: a client
    // that asked for another size, with no stream open, is opened again asking for this one
    // (PipeWire reads a client's request only when it opens). A JACK server's period is its own.
    void* ouvrir_principal(const ParametresFlux& entree, const ParametresFlux& sortie, int blocksize,
                           Moteur& moteur) override;
    void* ouvrir_casque(const ParametresFlux& sortie, int blocksize, Moteur& moteur) override;
    void demarrer(void* flux) override;
    void fermer(void* flux) noexcept override;
    // False once the server went away, the device's ports were disconnected or removed, the
    // server's rate left 48 000 Hz, or the headset's callback ended its stream.
    bool actif(void* flux) override;
    bool relier_micro(void* flux, bool relier) override;
    // The server's period now on each side, plus the devices' own latencies: the capture latency
    // of the microphone's port and the playback latency of the ports that the stream feeds, as
    // the server reports them.
    std::pair<double, double> latences(void* flux) override;
    // PipeWire (the size asked, the period its graph runs at) or a JACK server (its period).
    BlocFlux bloc(void* flux) override;

private:
    // One device of the snapshot: a client with the full names of its audio ports.
    struct Appareil {
        std::string nom;
        std::vector<std::string> sorties; // ports the device sends on (what a stream records)
        std::vector<std::string> entrees; // ports the device receives on (what a stream plays into)
        double latence_capture = 0.0;
        double latence_lecture = 0.0;
    };

    // What JACK's threads write for one client, read by the GUI thread. It lives as long as its
    // client: a client left to the process's end keeps its own.
    struct Notes {
        std::atomic<bool> perdu{false};
        std::atomic<std::uint64_t> modifications{0};
        std::atomic<std::uint32_t> taux{0};
        std::atomic<std::uint32_t> periode{0};
    };

    void ouvrir_client() noexcept;
    void suivre_graphe() noexcept;
    void oublier_serveur() noexcept;
    void demander_periode(int trames) noexcept;
    void attendre_repos() const noexcept;
    void fermer_client() noexcept;
    void laisser_client() noexcept;
    void orpheliner() noexcept;
    void lire_appareils();
    const Appareil& appareil(int index) const;
    void verifier_pret() const;
    FluxJack* enregistrer(FluxJack* f);
    bool liaisons_intactes(const FluxJack& f) const;
    double latence(const std::string& port, bool capture) const;
    bool ouverts() const noexcept;
    // The process callback: runs the streams in their places (flux_jack.cpp).
    void traiter(std::uint32_t trames) noexcept;

    // What JACK's threads call (couche_jack.cpp and flux_jack.cpp).
    struct Rappels;
    friend struct Rappels;

    jack_client_t* client_ = nullptr;
    bool active_ = false;
    std::vector<Appareil> appareils_;
    bool avec_hote_ = false;

    // The open streams, which the process callback runs; set and cleared by the GUI thread.
    std::atomic<FluxJack*> places_[PLACES] = {};
    // True while the process callback runs: a stream taken out of its place is freed only once
    // the callback has been seen outside (then it can no longer reach it).
    std::atomic<bool> dans_rappel_{false};
    // The client's notes; none without a client.
    Notes* notes_ = nullptr;
    // Losses of the clients closed so far, and clients opened so far.
    std::uint64_t pertes_ = 0;
    std::uint64_t ouvertures_ = 0;
    // The period that the client asked PipeWire for when it opened; 0 when it asked nothing.
    int periode_demandee_ = 0;
    // Under PipeWire, for the client open: the serial of its own node (its identity carries it;
    // its name may be another program's too), the cookie of the server it was seen on, and the
    // server's graph as last read.
    std::optional<std::uint32_t> serie_;
    std::optional<std::uint32_t> cookie_;
    std::unique_ptr<tam_plateforme::GraphePipeWire> graphe_;
};

} // namespace tam_audio
