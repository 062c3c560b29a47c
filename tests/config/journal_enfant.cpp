// A small program that installs the journal in the folder it is given and plays one scenario, so
// that the capture of descriptors 1 and 2 never touches the test runner itself.
// Usage: journal_enfant <scenario> <folder> [argument]
#include "config/garde.h"
#include "config/journal.h"
#include "config/sortie.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using namespace tam_journal;

namespace {

void pause_courte() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

void ecrire(int fd, const std::string& s) {
    [[maybe_unused]] const ssize_t n = ::write(fd, s.data(), s.size());
    pause_courte(); // each piece reaches the pipe on its own
}

Alerte alerte_dans(const fs::path& dossier) {
    return [dossier](const std::string& texte) {
        std::ofstream(dossier / "alertes.txt", std::ios::app) << "ALERTE " << texte << "\n";
    };
}

int jouer(const std::string& scenario, const fs::path& dossier, const std::string& argument) {
    if (scenario == "avant") {
        noter("jamais noté");
        installer(dossier / "bloque" / "sous");
        noter("jamais noté non plus");
        std::printf("chemin:%s\n", chemin() ? "oui" : "aucun");
        std::printf("[!] sur la console seulement\n");
        return 0;
    }
    installer(dossier, "1.0.1");
    if (scenario == "entrees") {
        noter("  texte avec blancs  \t\n\n");
        noter("rapport\nsur deux lignes\r\n");
    } else if (scenario == "recree") {
        fs::remove(dossier / "erreurs.txt");
        noter("après");
    } else if (scenario == "rotation") {
        // Brings the journal to exactly the given size before one more entry.
        const auto taille = std::stoull(argument);
        fs::resize_file(dossier / "erreurs.txt", taille);
        noter("suivante");
    } else if (scenario == "flux") {
        ecrire(1, "  [!] gardée\n");
        ecrire(1, "pas gardée\n");
        ecrire(1, "   \n");
        ecrire(2, "erreur standard\n");
        ecrire(2, "\t \n");
        ecrire(1, "[!] Sauvegarde impossible :");
        ecrire(1, " ");
        ecrire(1, "disque plein");
        ecrire(1, "\n");
        std::printf("[!] par stdio %d\n", 42);
        ecrire(2, "premier\nsecond");
        std::fflush(nullptr);
    } else if (scenario == "sortie") {
        // The wrapper on its own: lines cut at line ends only, a partial line waits.
        _Sortie s(-1, false);
        s.write("[!] un");
        s.write(" morceau");
        s.flush();
        s.write("\nreste [!]\n  [!] deux\n[!] en attente");
        s.flush();
    } else if (scenario == "exceptions") {
        definir_alerte(alerte_dans(dossier));
        garder([] { throw std::runtime_error("première"); });
        garder([] { throw std::invalid_argument("seconde"); });
        garder([] { throw 42; });
    } else if (scenario == "alerte_tardive") {
        garder([] { throw std::runtime_error("avant l'alerte"); });
        definir_alerte(alerte_dans(dossier));
        garder([] { throw std::runtime_error("après l'alerte"); });
    } else if (scenario == "fil") {
        std::thread fil([] { garder_fil("MiseAJour", [] { throw std::runtime_error("réseau"); }); });
        fil.join();
        std::thread anonyme([] { garder([] { throw std::runtime_error("sans nom"); }); });
        anonyme.join();
    } else if (scenario == "terminate") {
        throw std::logic_error("rien ne m'attrape");
    } else if (scenario == "sigint") {
        ::kill(::getpid(), SIGINT);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        return 3; // never reached: Ctrl+C ends the process
    } else if (scenario == "sigint_rappel") {
        static std::atomic<bool> demande{false};
        definir_interruption([] { demande = true; });
        ::kill(::getpid(), SIGINT);
        for (int i = 0; i < 200 && !demande; ++i) pause_courte();
        return demande ? 0 : 4;
    } else if (scenario == "signal_de_fin") {
        // The signal's number is the argument; without a function the signal ends the process.
        ::kill(::getpid(), std::stoi(argument));
        std::this_thread::sleep_for(std::chrono::seconds(5));
        return 3;
    } else if (scenario == "signal_de_fin_rappel") {
        static std::atomic<bool> demande{false};
        definir_interruption([] { demande = true; });
        ::kill(::getpid(), std::stoi(argument));
        for (int i = 0; i < 200 && !demande; ++i) pause_courte();
        return demande ? 0 : 4;
    } else {
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    return jouer(argv[1], argv[2], argc > 3 ? argv[3] : "");
}
