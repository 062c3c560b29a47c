// Test devices on a JACK server: each client named on the command line becomes one device of
// PortAudio's JACK host API. A listening client records every frame that reaches its input ports
// (the virtual cable, a headset); a microphone client sends one constant value on its output port.
//
//   clients_jack [--latence TRAMES] [--ecoute NOM CANAUX]... [--micro NOM VALEUR]...
//
// --latence gives the clients named after it a latency of their own, in frames: the capture latency
// of their output ports, the playback latency of their input ports (0 without it), as a device that
// buffers its sound reports.
//
// Prints "pret" once every client runs, then reads commands, one a line, on its standard input:
//   copier NOM CHEMIN   writes what NOM recorded so far (float32, channels interleaved) to CHEMIN
//                       and answers "ok TRAMES"
//   trous               answers "ok N": the cycles that the clients missed so far (server xruns,
//                       or a jump of the frame clock between two calls of a client), so a test can
//                       tell a loaded machine from a fault of the code under test
//   quitter             (or the end of the input) closes the clients and ends the program
// Every failure answers a line that begins with "erreur" (exit status 1 before "pret").
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// What one listening client keeps: up to 60 s at 48 kHz, enough for any test.
constexpr std::size_t TRAMES_MAX = 60 * 48000;

struct Client {
    std::string nom;
    jack_client_t* client = nullptr;
    std::vector<jack_port_t*> ports;
    bool ecoute = false;
    float valeur = 0.0f;
    jack_nframes_t latence = 0;
    std::vector<float> enregistre;
    // Frames written into `enregistre`; stored after them, so a reader that loads it sees them.
    std::atomic<std::size_t> trames{0};
    // Cycles this client did not see: xruns the server reported and jumps of the frame clock.
    std::atomic<unsigned> trous{0};
    jack_nframes_t attendu = 0;
    bool premier = true;
};

int compter_xrun(void* arg) {
    static_cast<Client*>(arg)->trous.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

int traiter(jack_nframes_t n, void* arg) {
    auto* c = static_cast<Client*>(arg);
    const jack_nframes_t debut = jack_last_frame_time(c->client);
    if (!c->premier && debut != c->attendu) c->trous.fetch_add(1, std::memory_order_relaxed);
    c->premier = false;
    c->attendu = debut + n;
    if (!c->ecoute) {
        for (jack_port_t* p : c->ports) {
            auto* sortie = static_cast<float*>(jack_port_get_buffer(p, n));
            for (jack_nframes_t i = 0; i < n; ++i) sortie[i] = c->valeur;
        }
        return 0;
    }
    const std::size_t canaux = c->ports.size();
    const std::size_t deja = c->trames.load(std::memory_order_relaxed);
    const std::size_t m = std::min<std::size_t>(n, TRAMES_MAX - deja);
    for (std::size_t k = 0; k < canaux; ++k) {
        const auto* entree = static_cast<const float*>(jack_port_get_buffer(c->ports[k], n));
        for (std::size_t i = 0; i < m; ++i) c->enregistre[(deja + i) * canaux + k] = entree[i];
    }
    c->trames.store(deja + m, std::memory_order_release);
    return 0;
}

// Every port of the client reports the client's latency on its own side.
void latence(jack_latency_callback_mode_t mode, void* arg) {
    auto* c = static_cast<Client*>(arg);
    jack_latency_range_t r{c->latence, c->latence};
    for (jack_port_t* p : c->ports) {
        const bool sortie = (jack_port_flags(p) & JackPortIsOutput) != 0;
        if (sortie == (mode == JackCaptureLatency)) jack_port_set_latency_range(p, mode, &r);
    }
}

bool ouvrir(Client& c, std::size_t canaux) {
    jack_status_t etat{};
    // A server busy starting or stopping another server's clients may refuse one for a moment.
    for (int essai = 0; essai < 5 && c.client == nullptr; ++essai) {
        if (essai > 0) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        c.client = jack_client_open(c.nom.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackUseExactName), &etat);
    }
    if (c.client == nullptr) {
        std::cout << "erreur client " << c.nom << " (etat " << etat << ")" << std::endl;
        return false;
    }
    for (std::size_t k = 0; k < canaux; ++k) {
        const std::string port = (c.ecoute ? "in_" : "out_") + std::to_string(k + 1);
        jack_port_t* p = jack_port_register(c.client, port.c_str(), JACK_DEFAULT_AUDIO_TYPE,
                                            c.ecoute ? JackPortIsInput : JackPortIsOutput, 0);
        if (p == nullptr) {
            std::cout << "erreur port " << c.nom << ":" << port << std::endl;
            return false;
        }
        c.ports.push_back(p);
    }
    if (c.ecoute) c.enregistre.assign(TRAMES_MAX * canaux, 0.0f);
    if (jack_set_process_callback(c.client, traiter, &c) != 0 || jack_set_xrun_callback(c.client, compter_xrun, &c) != 0 ||
        jack_set_latency_callback(c.client, latence, &c) != 0 || jack_activate(c.client) != 0) {
        std::cout << "erreur activation " << c.nom << std::endl;
        return false;
    }
    return true;
}

void copier(const Client& c, const std::string& chemin) {
    const std::size_t n = c.trames.load(std::memory_order_acquire);
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    if (f == nullptr) {
        std::cout << "erreur fichier " << chemin << std::endl;
        return;
    }
    const std::size_t valeurs = n * c.ports.size();
    const bool ok = std::fwrite(c.enregistre.data(), sizeof(float), valeurs, f) == valeurs;
    if (std::fclose(f) != 0 || !ok) {
        std::cout << "erreur ecriture " << chemin << std::endl;
        return;
    }
    std::cout << "ok " << n << std::endl;
}

void taire(const char*) {}

} // namespace

int main(int argc, char** argv) {
    // JACK's own messages (a server that a test stops on purpose) would only clutter the test's
    // output; this program reports its failures itself.
    jack_set_error_function(taire);
    jack_set_info_function(taire);
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<std::size_t> canaux;
    jack_nframes_t latence_suivants = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--latence" && i + 1 < argc) {
            latence_suivants = static_cast<jack_nframes_t>(std::strtoul(argv[++i], nullptr, 10));
            continue;
        }
        if ((option != "--ecoute" && option != "--micro") || i + 2 >= argc) {
            std::cout << "erreur usage: clients_jack [--latence TRAMES] [--ecoute NOM CANAUX]... [--micro NOM VALEUR]..."
                      << std::endl;
            return 1;
        }
        auto c = std::make_unique<Client>();
        c->nom = argv[i + 1];
        c->latence = latence_suivants;
        c->ecoute = option == "--ecoute";
        if (c->ecoute) canaux.push_back(std::strtoul(argv[i + 2], nullptr, 10));
        else {
            c->valeur = std::strtof(argv[i + 2], nullptr);
            canaux.push_back(1);
        }
        clients.push_back(std::move(c));
        i += 2;
    }
    for (std::size_t i = 0; i < clients.size(); ++i)
        if (!ouvrir(*clients[i], canaux[i])) return 1;
    std::cout << "pret" << std::endl;

    std::string ligne;
    while (std::getline(std::cin, ligne)) {
        if (ligne == "quitter") break;
        if (ligne.rfind("copier ", 0) == 0) {
            // The name may hold blanks ("CABLE Input"); the path is the last word.
            const std::size_t blanc = ligne.rfind(' ');
            const std::string nom = ligne.substr(7, blanc - 7);
            const Client* trouve = nullptr;
            for (const auto& c : clients)
                if (c->nom == nom && c->ecoute) trouve = c.get();
            if (trouve == nullptr) std::cout << "erreur client inconnu " << nom << std::endl;
            else copier(*trouve, ligne.substr(blanc + 1));
            continue;
        }
        if (ligne == "trous") {
            unsigned total = 0;
            for (const auto& c : clients) total += c->trous.load(std::memory_order_relaxed);
            std::cout << "ok " << total << std::endl;
            continue;
        }
        std::cout << "erreur commande " << ligne << std::endl;
    }
    for (auto& c : clients)
        if (c->client != nullptr) jack_client_close(c->client);
    return 0;
}
