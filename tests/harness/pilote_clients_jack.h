// Test support: runs the clients_jack program (test devices on the JACK server that the
// environment names: JACK_DEFAULT_SERVER, or PipeWire's JACK layer under pw-jack) and reads back
// what its listening clients recorded. CLIENTS_JACK is the program's path.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace tam_tests {

class ClientsJack {
public:
    // `arguments`: those of clients_jack ("--ecoute", "CABLE Input", "2", "--micro", …). Returns once
    // every client runs; raises when the program fails or does not get ready in time.
    explicit ClientsJack(const std::vector<std::string>& arguments) {
        // A program that died must fail the test, not end it by a write into its closed pipe.
        ::signal(SIGPIPE, SIG_IGN);
        int vers_enfant[2];
        int depuis_enfant[2];
        if (::pipe2(vers_enfant, O_CLOEXEC) != 0 || ::pipe2(depuis_enfant, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, vers_enfant[0], 0);
        posix_spawn_file_actions_adddup2(&actions, depuis_enfant[1], 1);
        std::vector<std::string> args{CLIENTS_JACK};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int r = posix_spawn(&pid_, CLIENTS_JACK, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(vers_enfant[0]);
        ::close(depuis_enfant[1]);
        entree_ = vers_enfant[1];
        sortie_ = depuis_enfant[0];
        if (r != 0) {
            pid_ = -1;
            throw std::runtime_error("clients_jack ne démarre pas");
        }
        const std::string pret = ligne(std::chrono::seconds(20));
        if (pret != "pret") {
            quitter();
            throw std::runtime_error("clients_jack : " + pret);
        }
    }

    ~ClientsJack() { quitter(); }
    ClientsJack(const ClientsJack&) = delete;
    ClientsJack& operator=(const ClientsJack&) = delete;

    // What client `nom` recorded so far: frames × its channels, interleaved.
    std::vector<float> enregistrement(const std::string& nom) {
        char modele[] = "/tmp/tambrel-jack-XXXXXX";
        const int fd = ::mkstemp(modele);
        if (fd < 0) throw std::runtime_error("mkstemp");
        ::close(fd);
        try {
            demander("copier " + nom + " " + modele);
        } catch (...) {
            std::filesystem::remove(modele);
            throw;
        }
        std::ifstream f(modele, std::ios::binary);
        std::vector<float> valeurs(std::filesystem::file_size(modele) / sizeof(float));
        f.read(reinterpret_cast<char*>(valeurs.data()), static_cast<std::streamsize>(valeurs.size() * sizeof(float)));
        std::filesystem::remove(modele);
        return valeurs;
    }

    // Connects port `sortie` to port `entree` ("Micro test:out_1", "CABLE Input:in_1").
    void relier(const std::string& sortie, const std::string& entree) { demander("relier " + sortie + " -> " + entree); }

    // Client `nom` stops in its next cycle and never finishes it (a stalled node), or goes on.
    void bloquer(const std::string& nom, bool oui) { demander((oui ? "bloquer " : "debloquer ") + nom); }

    // Frames that listening client `nom` recorded so far.
    std::size_t trames(const std::string& nom) { return std::stoul(demander("trames " + nom)); }

    // The last frame that `nom` recorded, one value a channel; empty before the first frame.
    std::vector<float> derniere_trame(const std::string& nom) {
        std::istringstream valeurs(demander("derniere " + nom));
        std::vector<float> trame;
        for (float v; valeurs >> v;) trame.push_back(v);
        return trame;
    }

    // Connections of the ports of client `nom` now.
    int connexions(const std::string& nom) { return std::stoi(demander("connexions " + nom)); }

    // Where the recording of `nom` misses cycles: the frames recorded before each gap.
    std::vector<std::size_t> sauts(const std::string& nom) {
        std::istringstream liste(demander("sauts " + nom));
        std::vector<std::size_t> positions;
        for (std::size_t p = 0; liste >> p;) positions.push_back(p);
        return positions;
    }

    // The cycles the clients missed so far (frames lost or repeated), whatever the cause.
    unsigned trous() { return static_cast<unsigned>(std::stoul(demander("trous"))); }

    // The xruns the server reported so far; on a synchronous server they cost no frame.
    unsigned xruns() { return static_cast<unsigned>(std::stoul(demander("xruns"))); }

    // Closes the clients and waits for the program's end.
    void quitter() {
        if (pid_ <= 0) return;
        envoyer("quitter\n");
        ::close(entree_);
        ::close(sortie_);
        int statut = 0;
        for (int i = 0; i < 100; ++i) {
            if (::waitpid(pid_, &statut, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            ::usleep(50000);
        }
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &statut, 0);
        pid_ = -1;
    }

private:
    // Sends one command and gives what follows "ok" in its answer; raises on any other answer.
    std::string demander(const std::string& commande) {
        envoyer(commande + "\n");
        const std::string reponse = ligne(std::chrono::seconds(10));
        if (reponse != "ok" && reponse.rfind("ok ", 0) != 0) throw std::runtime_error("clients_jack : " + reponse);
        return reponse.size() > 3 ? reponse.substr(3) : "";
    }

    void envoyer(const std::string& texte) {
        const ::ssize_t n = ::write(entree_, texte.data(), texte.size());
        static_cast<void>(n);
    }

    std::string ligne(std::chrono::milliseconds delai) {
        const auto fin = std::chrono::steady_clock::now() + delai;
        for (;;) {
            if (const auto nl = tampon_.find('\n'); nl != std::string::npos) {
                std::string l = tampon_.substr(0, nl);
                tampon_.erase(0, nl + 1);
                return l;
            }
            const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
            if (reste.count() <= 0) return "pas de réponse";
            pollfd p{sortie_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(reste.count())) <= 0) continue;
            char morceau[512];
            const ::ssize_t n = ::read(sortie_, morceau, sizeof morceau);
            if (n <= 0) return "fin du programme";
            tampon_.append(morceau, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int entree_ = -1;
    int sortie_ = -1;
    std::string tampon_;
};

} // namespace tam_tests
