// The choice of the JACK library at the program's start (see bibliotheque_jack.h). PipeWire's
// JACK library lives in a folder of its own ("pipewire-0.3/jack") beside the system's libraries,
// with the same file name as JACK's: only the dynamic loader's search order tells them apart, so
// the process is executed again with that folder first, as pw-jack does.
#include "audio/bibliotheque_jack.h"

#include "plateforme/dossiers_systeme.h"

#include <dlfcn.h>
#include <jack/jack.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace tam_audio {

namespace {

// Set in the environment of the program started again: it is never started again twice.
constexpr const char* MARQUE = "TAMBREL_JACK_PIPEWIRE";

void taire(const char*) {}

int periode_demandee = 0;

// The node properties that PipeWire's JACK layer reads from PIPEWIRE_PROPS, with the user's own
// after ours, so that a value the user set there wins.
std::string proprietes_pipewire() {
    constexpr std::string_view NOTRE = "node.lock-quantum = false";
    const char* avant = std::getenv("PIPEWIRE_PROPS");
    std::string_view utilisateur = avant != nullptr ? avant : "";
    // Already there when the program was started again with this environment.
    if (utilisateur.find(NOTRE) != std::string_view::npos) return std::string(utilisateur);
    const std::size_t debut = utilisateur.find_first_not_of(" \t\n");
    if (debut != std::string_view::npos && utilisateur[debut] == '{')
        return "{ " + std::string(NOTRE) + " " + std::string(utilisateur.substr(debut + 1));
    return "{ " + std::string(NOTRE) + " " + std::string(utilisateur) + " }";
}

bool serveur_jack_repond() {
    jack_status_t etat{};
    jack_client_t* c = jack_client_open("Tambrel", JackNoStartServer, &etat);
    if (c == nullptr) return false;
    jack_client_close(c);
    return true;
}

// The folder of PipeWire's JACK library beside the library in place (its folder as loaded, then
// as it really is when it was reached through a link), or empty.
std::string dossier_pipewire() {
    const std::string fichier = bibliotheque_jack();
    if (fichier.empty()) return {};
    std::error_code err;
    const std::filesystem::path chemin(fichier);
    for (const std::filesystem::path& p : {chemin, std::filesystem::canonical(chemin, err)}) {
        if (p.empty()) continue;
        const std::filesystem::path dossier = p.parent_path() / "pipewire-0.3" / "jack";
        if (std::filesystem::exists(dossier / "libjack.so.0", err)) return dossier.string();
    }
    return {};
}

// The environment of the program started again: LD_LIBRARY_PATH with `dossier` first, and MARQUE.
std::vector<std::string> environnement(const std::string& dossier) {
    std::vector<std::string> env;
    std::string chemins = dossier;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string_view variable(*v);
        if (variable.starts_with("LD_LIBRARY_PATH=")) {
            const std::string_view avant = variable.substr(16);
            if (!avant.empty()) chemins.append(":").append(avant);
            continue;
        }
        env.emplace_back(variable);
    }
    env.push_back("LD_LIBRARY_PATH=" + chemins);
    env.push_back(std::string(MARQUE) + "=1");
    return env;
}

} // namespace

void demander_periode_pipewire(int trames) noexcept {
    try {
        if (trames <= 0) return;
        const std::string latence = std::to_string(trames) + "/48000";
        ::setenv("PIPEWIRE_LATENCY", latence.c_str(), 1);
        if (periode_demandee == 0) ::setenv("PIPEWIRE_PROPS", proprietes_pipewire().c_str(), 1);
        periode_demandee = trames;
    } catch (...) {
        // Out of memory: the clients ask for what they asked before.
    }
}

int periode_pipewire_demandee() noexcept { return periode_demandee; }

SansPeriodeDemandee::SansPeriodeDemandee() noexcept : avant_(periode_demandee) {
    // Above PipeWire's largest quantum: the request lowers nothing.
    if (avant_ > 0) ::setenv("PIPEWIRE_LATENCY", "8192/48000", 1);
}

SansPeriodeDemandee::~SansPeriodeDemandee() {
    if (avant_ > 0) demander_periode_pipewire(avant_);
}

std::string bibliotheque_jack() {
    void* symbole = ::dlsym(RTLD_DEFAULT, "jack_client_open");
    Dl_info info{};
    if (symbole == nullptr || ::dladdr(symbole, &info) == 0 || info.dli_fname == nullptr) return {};
    return info.dli_fname;
}

bool jack_de_pipewire() noexcept {
    const char* version = jack_get_version_string();
    return version != nullptr && std::strstr(version, "PipeWire") != nullptr;
}

void preparer_jack(char** argv) noexcept {
    try {
        // Once, before any thread: setenv is not safe beside threads that read the environment.
        ::setenv("JACK_NO_START_SERVER", "1", 1);
        demander_periode_pipewire(PERIODE_DEPART);
        jack_set_error_function(taire);
        jack_set_info_function(taire);
        if (jack_de_pipewire() || std::getenv(MARQUE) != nullptr) return;
        // No JACK server answers: PipeWire's library, whether PipeWire answers yet or not. A
        // program started before the user's sound server (at login) then reaches PipeWire once it
        // is up; the plain library never could.
        if (serveur_jack_repond()) return;
        const std::string dossier = dossier_pipewire();
        if (dossier.empty()) return;
        std::vector<std::string> env = environnement(dossier);
        std::vector<char*> envp;
        for (std::string& v : env) envp.push_back(v.data());
        envp.push_back(nullptr);
        // Through the executable's own path: the process keeps its name ("tambrel", not "exe").
        const std::string programme = tam_plateforme::programme_courant().chemin.string();
        ::execve(programme.c_str(), argv, envp.data());
        // Not started again: the program goes on with the library in place.
    } catch (...) {
        // Out of memory this early: the library in place it is.
    }
}

} // namespace tam_audio
