// Test support for the PipeWire test server (pipewire_serveur.sh, whose path is SCRIPT_PIPEWIRE):
// the base of the tests that run on it, a private server of a test's own, whose client
// environment the test takes while it runs, and a recorder of one of the server's sources through
// its PulseAudio layer (as a game records), and a player of silence into one of its sinks.
#pragma once

#include "../outils/dossier_temporaire.h"
#include "commande.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tam_tests {

// Run by hand instead of through the test server's launcher (tam_test's PIPEWIRE option), a test
// would speak to the desktop's own sound server: it stops at once.
class SurServeurPipeWire : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("TAM_SERVEUR_PIPEWIRE"), nullptr) << "à lancer par ctest, sur le serveur PipeWire de test";
    }
};

// A PipeWire server of its own (the README's cable unless `avec_cable` is false), stopped at the
// end. While it lives, this process is its client: the variables of its world are set (the
// program's libjack must already be PipeWire's, as the PIPEWIRE test launcher makes it).
class ServeurPipeWirePrive {
public:
    // Without `avec_appareils`, the server has neither the test headset nor the test microphone.
    explicit ServeurPipeWirePrive(bool avec_cable, bool avec_appareils = true) : avec_appareils_(avec_appareils) {
        std::vector<std::string> demarrer{"bash", SCRIPT_PIPEWIRE, "demarrer", dossier_.chemin().string()};
        if (!avec_cable) demarrer.push_back("--sans-cable");
        if (!avec_appareils) demarrer.push_back("--sans-appareils");
        if (executer(demarrer).code != 0) throw std::runtime_error("le serveur PipeWire privé ne démarre pas");
        std::istringstream lignes(executer({"bash", SCRIPT_PIPEWIRE, "environnement", dossier_.chemin().string()}).texte);
        for (std::string l; std::getline(lignes, l);) {
            const std::size_t egal = l.find('=');
            if (egal != std::string::npos) variables_.push_back(std::make_unique<Variable>(l.substr(0, egal), l.substr(egal + 1)));
        }
    }
    ~ServeurPipeWirePrive() {
        variables_.clear();
        executer({"bash", SCRIPT_PIPEWIRE, "arreter", dossier_.chemin().string()});
    }
    ServeurPipeWirePrive(const ServeurPipeWirePrive&) = delete;

    // Stops the server and starts it again in the same world, as a reboot or a restart of the
    // user's sound server does: what it made at run time is gone, its configuration folder stays
    // (the README's cable is not made again).
    void redemarrer() {
        arreter();
        demarrer();
    }
    // The two halves of a restart, for a test that acts while the server is away.
    void arreter() { executer({"bash", SCRIPT_PIPEWIRE, "arreter", dossier_.chemin().string()}); }
    // Stops only the servers named ("pipewire", "wireplumber", "pipewire-pulse"), in that order;
    // demarrer starts them all again, relancer only those named, beside the others.
    void arreter(const std::vector<std::string>& serveurs) { script("arreter", serveurs); }
    void relancer(const std::vector<std::string>& serveurs) {
        if (script("relancer", serveurs) != 0) throw std::runtime_error("un serveur du PipeWire privé ne redémarre pas");
    }
    void demarrer() {
        std::vector<std::string> argv{"bash", SCRIPT_PIPEWIRE, "demarrer", dossier_.chemin().string(), "--sans-cable"};
        if (!avec_appareils_) argv.push_back("--sans-appareils");
        if (executer(argv).code != 0)
            throw std::runtime_error("le serveur PipeWire privé ne redémarre pas");
    }
    // The configuration folder of the server and of its clients (XDG_CONFIG_HOME).
    std::filesystem::path configuration() const { return dossier_.chemin() / "config"; }
    ServeurPipeWirePrive& operator=(const ServeurPipeWirePrive&) = delete;

private:
    int script(const char* action, const std::vector<std::string>& serveurs) {
        std::vector<std::string> argv{"bash", SCRIPT_PIPEWIRE, action, dossier_.chemin().string()};
        argv.insert(argv.end(), serveurs.begin(), serveurs.end());
        return executer(argv).code;
    }

    bool avec_appareils_;
    DossierTemporaire dossier_;
    std::vector<std::unique_ptr<Variable>> variables_;
};

// Records source `source` of the current server (float32, 2 channels, 48 kHz) from construction
// until `arreter`.
class EnregistreurPulse {
public:
    explicit EnregistreurPulse(const std::string& source) : fichier_(dossier_ / "son.raw") {
        // A short latency: the server hands the samples over as they come, not in seconds-long
        // chunks that parecord, when stopped, would never receive.
        std::vector<std::string> mots{"parecord", "--device=" + source, "--raw", "--format=float32le", "--rate=48000",
                                      "--channels=2", "--latency-msec=20", fichier_.string()};
        std::vector<char*> argv;
        for (std::string& m : mots) argv.push_back(m.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, "parecord", nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            throw std::runtime_error("parecord ne démarre pas");
        }
    }
    ~EnregistreurPulse() { arreter(); }
    EnregistreurPulse(const EnregistreurPulse&) = delete;
    EnregistreurPulse& operator=(const EnregistreurPulse&) = delete;

    // The frames received so far.
    std::size_t trames() const {
        std::error_code err;
        const auto taille = std::filesystem::file_size(fichier_, err);
        return err ? 0 : taille / (2 * sizeof(float));
    }

    // Ends the recording (parecord writes what it holds on SIGINT) and gives its samples.
    std::vector<float> arreter() {
        if (pid_ > 0) {
            ::kill(pid_, SIGINT);
            int etat = 0;
            ::waitpid(pid_, &etat, 0);
            pid_ = -1;
        }
        std::error_code err;
        const auto taille = std::filesystem::file_size(fichier_, err);
        if (err) return {};
        std::vector<float> valeurs(taille / sizeof(float) / 2 * 2);
        std::ifstream f(fichier_, std::ios::binary);
        f.read(reinterpret_cast<char*>(valeurs.data()), static_cast<std::streamsize>(valeurs.size() * sizeof(float)));
        return valeurs;
    }

private:
    DossierTemporaire dossier_;
    std::filesystem::path fichier_;
    pid_t pid_ = -1;
};

// Plays silence into sink `sink` of the current server through its PulseAudio layer (another
// program's playing stream, as a music player's) from construction until destruction.
class LecteurPulse {
public:
    explicit LecteurPulse(const std::string& sink) {
        std::vector<std::string> mots{"pacat", "--device=" + sink, "--raw", "--format=s16le", "--rate=48000",
                                      "--channels=2", "/dev/zero"};
        std::vector<char*> argv;
        for (std::string& m : mots) argv.push_back(m.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, "pacat", nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            throw std::runtime_error("pacat ne démarre pas");
        }
    }
    ~LecteurPulse() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int etat = 0;
        ::waitpid(pid_, &etat, 0);
    }
    LecteurPulse(const LecteurPulse&) = delete;
    LecteurPulse& operator=(const LecteurPulse&) = delete;

private:
    pid_t pid_ = -1;
};

} // namespace tam_tests
