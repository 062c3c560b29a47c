// The program finds PipeWire without a wrapper: started bare where no JACK server answers and
// PipeWire does, it runs itself again on PipeWire's JACK library, as pw-jack would have started
// it; where a JACK server answers it stays on JACK's library. The test program `sonde_jack` (the
// program's start, then a report) runs in an environment of the test's making; PipeWire is a
// socket that the test listens on, which is all that the choice looks at.
#include "../outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A listening socket where PipeWire's would be.
class FauxPipeWire {
public:
    explicit FauxPipeWire(const std::filesystem::path& chemin) : chemin_(chemin) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, chemin.c_str(), sizeof a.sun_path - 1);
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 8) != 0)
            throw std::runtime_error("socket");
    }
    ~FauxPipeWire() {
        ::close(fd_);
        std::filesystem::remove(chemin_);
    }

private:
    std::filesystem::path chemin_;
    int fd_ = -1;
};

// Runs sonde_jack with the environment of this process changed by `changes` (a value of "" removes
// the variable) and returns what it printed, NAME → value (appareil lines joined with "|").
std::map<std::string, std::string> sonder(const std::map<std::string, std::string>& changes) {
    std::vector<std::string> env;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string e = *v;
        if (!changes.count(e.substr(0, e.find('=')))) env.push_back(e);
    }
    for (const auto& [nom, valeur] : changes)
        if (!valeur.empty()) env.push_back(nom + "=" + valeur);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
    char programme[] = SONDE_JACK;
    char* argv[] = {programme, nullptr};
    pid_t pid = -1;
    const int r = posix_spawn(&pid, SONDE_JACK, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);
    if (r != 0) throw std::runtime_error("sonde_jack ne démarre pas");
    std::string sortie;
    char morceau[512];
    for (::ssize_t n; (n = ::read(tube[0], morceau, sizeof morceau)) > 0;) sortie.append(morceau, static_cast<std::size_t>(n));
    ::close(tube[0]);
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    std::map<std::string, std::string> lu;
    std::istringstream lignes(sortie);
    for (std::string l; std::getline(lignes, l);) {
        const std::size_t egal = l.find('=');
        if (egal == std::string::npos) continue;
        std::string& v = lu[l.substr(0, egal)];
        v += (v.empty() ? "" : "|") + l.substr(egal + 1);
    }
    lu["statut"] = std::to_string(statut);
    return lu;
}

bool est_pipewire(const std::string& bibliotheque) { return bibliotheque.find("/pipewire-0.3/jack/") != std::string::npos; }

} // namespace

TEST(BibliothequeJack, LeProgrammeChoisitLaBibliothequeDuServeurQuiRepond) {
    tam_tests::DossierTemporaire execution;
    const std::string absent = "tambrel-absent-" + std::to_string(::getpid());
    const std::string pipewire = "/usr/${LIB}/pipewire-0.3/jack";
    const struct {
        const char* cas;
        std::string serveur_jack;
        bool socket_pipewire;
        std::string ld_library_path;
        bool attendu_pipewire;
        bool attendu_relance;
    } cas[] = {
        {"serveur JACK et PipeWire : JACK", SERVEUR_JACK, true, "", false, false},
        {"PipeWire seul : sa bibliothèque, une seule relance", absent, true, "", true, true},
        {"aucun serveur encore : celle de PipeWire, qui le trouve quand il démarre", absent, false, "", true, true},
        {"déjà lancé par pw-jack : rien à refaire", absent, true, pipewire, true, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        std::optional<FauxPipeWire> faux;
        if (c.socket_pipewire) faux.emplace(execution / "pipewire-0");
        const auto lu = sonder({{"JACK_DEFAULT_SERVER", c.serveur_jack},
                                {"XDG_RUNTIME_DIR", execution.chemin().string()},
                                {"PIPEWIRE_RUNTIME_DIR", ""},
                                {"PIPEWIRE_REMOTE", ""},
                                {"JACK_NO_START_SERVER", ""},
                                {"TAMBREL_JACK_PIPEWIRE", ""},
                                {"LD_LIBRARY_PATH", c.ld_library_path}});
        EXPECT_EQ(lu.at("statut"), "0");
        EXPECT_EQ(lu.at("pipewire"), c.attendu_pipewire ? "1" : "0");
        EXPECT_EQ(est_pipewire(lu.at("bibliotheque")), c.attendu_pipewire) << lu.at("bibliotheque");
        EXPECT_EQ(lu.at("relance"), c.attendu_relance ? "1" : "");
        // Set once at the start, for every JACK client of the process.
        EXPECT_EQ(lu.at("JACK_NO_START_SERVER"), "1");
    }
}
