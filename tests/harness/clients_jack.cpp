// Test devices on a JACK server (jackd, or PipeWire's JACK layer): each client named on the
// command line becomes one device of the program's device lists. A listening client records every
// frame that reaches its input ports (the virtual cable, a headset); a microphone client sends one
// constant value on its output port.
//
//   clients_jack [--latence TRAMES] [--ecoute NOM CANAUX]... [--micro NOM VALEUR]... [--retard NOM MS]
//
// --latence gives the clients named after it a latency of their own, in frames: the capture latency
// of their output ports, the playback latency of their input ports (0 without it), as a device that
// buffers its sound reports.
//
// --retard makes client NOM (named by an earlier option) late on purpose, as a loaded machine
// does: one cycle in 25 it waits MS milliseconds before it answers.
//
// Prints "pret" once every client runs, then reads commands, one a line, on its standard input
// (NOM may hold blanks, as "CABLE Input" does):
//   copier NOM CHEMIN   writes what NOM recorded so far (float32, channels interleaved) to CHEMIN
//                       and answers "ok TRAMES"
//   relier SORTIE -> ENTREE  connects two ports ("Micro test:out_1 -> CABLE Input:in_1"); "ok"
//   trames NOM          answers "ok TRAMES": the frames NOM recorded so far
//   derniere NOM        answers "ok V1 V2 …": the last frame NOM recorded, one value a channel
//                       ("ok" alone before the first frame), without copying the recording
//   connexions NOM      answers "ok N": the connections of NOM's ports now
//   sauts NOM           answers "ok P1 P2 …": where NOM's recording misses cycles (frames recorded
//                       before each gap), so that a test can tell whether a window is whole
//   bloquer NOM         client NOM stops in its next cycle and never finishes it, as a source
//                       node that stalled does; "ok"
//   debloquer NOM       lets NOM finish that cycle and go on; "ok"
//   trous               answers "ok N": the cycles that the clients missed so far (a jump of the
//                       frame clock between two calls of a client: frames lost or repeated)
//   xruns               answers "ok N": the xruns the server reported so far. A synchronous server
//                       reports one whenever a cycle ends after its deadline, yet loses nothing
//   quitter             (or the end of the input) closes the clients and ends the program
// Every failure answers a line that begins with "erreur" (exit status 1 before "pret").
#include <jack/jack.h>

#include <algorithm>
#include <array>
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
// The gaps whose place a client keeps; any further ones are still counted.
constexpr std::size_t SAUTS_MAX = 256;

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
    // Cycles this client did not see (jumps of the frame clock), and where its recording stood
    // at each of the first SAUTS_MAX of them.
    std::atomic<unsigned> trous{0};
    std::array<std::size_t, SAUTS_MAX> sauts{};
    std::atomic<std::size_t> nb_sauts{0};
    std::atomic<unsigned> xruns{0};
    jack_nframes_t attendu = 0;
    bool premier = true;
    unsigned retard_ms = 0;
    unsigned cycles = 0;
    // Written by the command loop (through a const look-up), read by the process thread.
    mutable std::atomic<bool> bloque{false};
};

int compter_xrun(void* arg) {
    static_cast<Client*>(arg)->xruns.fetch_add(1, std::memory_order_relaxed);
    return 0;
}

// Runs on the client's process thread: no allocation, no lock (and no wait but --retard's).
int traiter(jack_nframes_t n, void* arg) {
    auto* c = static_cast<Client*>(arg);
    if (c->retard_ms > 0 && ++c->cycles % 25 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(c->retard_ms));
    while (c->bloque.load(std::memory_order_relaxed)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::size_t deja = c->trames.load(std::memory_order_relaxed);
    const jack_nframes_t debut = jack_last_frame_time(c->client);
    if (!c->premier && debut != c->attendu) {
        c->trous.fetch_add(1, std::memory_order_relaxed);
        const std::size_t k = c->nb_sauts.load(std::memory_order_relaxed);
        if (k < SAUTS_MAX) {
            c->sauts[k] = deja;
            c->nb_sauts.store(k + 1, std::memory_order_release);
        }
    }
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
    // Under PipeWire's JACK layer the client presents itself as a device (a sink that records,
    // a source): PipeWire lists only those as devices, not other programs' clients. A JACK server
    // does not read the variable.
    ::setenv("PIPEWIRE_PROPS", c.ecoute ? "{ media.class=Audio/Sink }" : "{ media.class=Audio/Source }", 1);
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

// The client named `nom`, listening ones only when `ecoute`; none when there is no such client.
const Client* chercher(const std::vector<std::unique_ptr<Client>>& clients, const std::string& nom, bool ecoute) {
    for (const auto& c : clients)
        if (c->nom == nom && (c->ecoute || !ecoute)) return c.get();
    std::cout << "erreur client inconnu " << nom << std::endl;
    return nullptr;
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
        if ((option != "--ecoute" && option != "--micro" && option != "--retard") || i + 2 >= argc) {
            std::cout << "erreur usage: clients_jack [--latence TRAMES] [--ecoute NOM CANAUX]... [--micro NOM VALEUR]... "
                         "[--retard NOM MS]"
                      << std::endl;
            return 1;
        }
        if (option == "--retard") {
            Client* c = nullptr;
            for (auto& d : clients)
                if (d->nom == argv[i + 1]) c = d.get();
            if (c == nullptr) {
                std::cout << "erreur client inconnu " << argv[i + 1] << std::endl;
                return 1;
            }
            c->retard_ms = static_cast<unsigned>(std::strtoul(argv[i + 2], nullptr, 10));
            i += 2;
            continue;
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
        const std::size_t blanc = ligne.find(' ');
        const std::string commande = ligne.substr(0, blanc);
        const std::string reste = blanc == std::string::npos ? "" : ligne.substr(blanc + 1);
        if (commande == "quitter") break;
        if (commande == "copier") {
            // The path is the last word.
            const std::size_t dernier = reste.rfind(' ');
            if (dernier == std::string::npos) {
                std::cout << "erreur commande " << ligne << std::endl;
                continue;
            }
            if (const Client* c = chercher(clients, reste.substr(0, dernier), true)) copier(*c, reste.substr(dernier + 1));
        } else if (commande == "relier") {
            const std::size_t fleche = reste.find(" -> ");
            if (fleche == std::string::npos || clients.empty()) {
                std::cout << "erreur commande " << ligne << std::endl;
                continue;
            }
            const std::string sortie = reste.substr(0, fleche);
            const std::string entree = reste.substr(fleche + 4);
            if (jack_connect(clients.front()->client, sortie.c_str(), entree.c_str()) != 0)
                std::cout << "erreur relier " << reste << std::endl;
            else std::cout << "ok" << std::endl;
        } else if (commande == "trames") {
            if (const Client* c = chercher(clients, reste, true)) std::cout << "ok " << c->trames.load() << std::endl;
        } else if (commande == "derniere") {
            if (const Client* c = chercher(clients, reste, true)) {
                const std::size_t n = c->trames.load(std::memory_order_acquire);
                std::cout << "ok";
                for (std::size_t k = 0; n > 0 && k < c->ports.size(); ++k) std::cout << " " << c->enregistre[(n - 1) * c->ports.size() + k];
                std::cout << std::endl;
            }
        } else if (commande == "connexions") {
            if (const Client* c = chercher(clients, reste, false)) {
                int n = 0;
                for (jack_port_t* p : c->ports) n += jack_port_connected(p);
                std::cout << "ok " << n << std::endl;
            }
        } else if (commande == "sauts") {
            if (const Client* c = chercher(clients, reste, true)) {
                std::cout << "ok";
                const std::size_t n = c->nb_sauts.load(std::memory_order_acquire);
                for (std::size_t k = 0; k < n; ++k) std::cout << " " << c->sauts[k];
                std::cout << std::endl;
            }
        } else if (commande == "bloquer" || commande == "debloquer") {
            if (const Client* c = chercher(clients, reste, false)) {
                c->bloque.store(commande == "bloquer");
                std::cout << "ok" << std::endl;
            }
        } else if (commande == "trous" || commande == "xruns") {
            unsigned total = 0;
            for (const auto& c : clients) total += (commande == "trous" ? c->trous : c->xruns).load(std::memory_order_relaxed);
            std::cout << "ok " << total << std::endl;
        } else {
            std::cout << "erreur commande " << ligne << std::endl;
        }
    }
    for (auto& c : clients) c->bloque.store(false);
    for (auto& c : clients)
        if (c->client != nullptr) jack_client_close(c->client);
    return 0;
}
