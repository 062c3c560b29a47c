// Test support: a child process with pipes on its standard input and output (the way the mouse
// blocker talks to the mouse filter), read line by line with a time limit, and the list of this
// process's children that run as mouse filters.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace tam_tests {

class Enfant {
public:
    // Starts `programme` with `arguments`; `autres` are more pipes' ends put on fds 3, 4, …
    Enfant(const std::string& programme, const std::vector<std::string>& arguments, const std::vector<int>& autres = {}) {
        int entree[2], sortie[2];
        if (pipe2(entree, O_CLOEXEC) != 0 || pipe2(sortie, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, entree[0], 0);
        posix_spawn_file_actions_adddup2(&actions, sortie[1], 1);
        for (std::size_t i = 0; i < autres.size(); ++i) posix_spawn_file_actions_adddup2(&actions, autres[i], static_cast<int>(3 + i));
        std::vector<std::string> mots{programme};
        mots.insert(mots.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& m : mots) argv.push_back(m.data());
        argv.push_back(nullptr);
        const int r = posix_spawn(&pid_, programme.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(entree[0]);
        close(sortie[1]);
        entree_ = entree[1];
        sortie_ = sortie[0];
        if (r != 0) throw std::runtime_error("posix_spawn " + programme);
    }
    ~Enfant() {
        fermer_entree();
        fermer_sortie();
        if (!fini_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Enfant(const Enfant&) = delete;
    Enfant& operator=(const Enfant&) = delete;

    pid_t pid() const { return pid_; }

    void ecrire(std::string_view texte) {
        if (write(entree_, texte.data(), texte.size()) != static_cast<ssize_t>(texte.size())) throw std::runtime_error("write");
    }

    // The next line without its LF; none when nothing comes within `delai` or the output ended.
    std::optional<std::string> ligne(std::chrono::milliseconds delai = std::chrono::milliseconds(3000)) {
        const auto limite = std::chrono::steady_clock::now() + delai;
        for (;;) {
            if (const std::size_t fin = tampon_.find('\n'); fin != std::string::npos) {
                std::string l = tampon_.substr(0, fin);
                tampon_.erase(0, fin + 1);
                return l;
            }
            const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
            if (reste.count() <= 0 || sortie_ < 0) return std::nullopt;
            pollfd p{sortie_, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(reste.count())) <= 0) continue;
            char bloc[256];
            const ssize_t n = read(sortie_, bloc, sizeof bloc);
            if (n <= 0) {
                eof_ = n == 0;
                return std::nullopt;
            }
            tampon_.append(bloc, static_cast<std::size_t>(n));
        }
    }

    // Whether the output ends within `delai` (the lines before its end are dropped).
    bool sortie_finie(std::chrono::milliseconds delai) {
        const auto limite = std::chrono::steady_clock::now() + delai;
        while (!eof_ && std::chrono::steady_clock::now() < limite) {
            ligne(std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()));
        }
        return eof_;
    }

    void fermer_entree() {
        if (entree_ >= 0) close(entree_);
        entree_ = -1;
    }
    void fermer_sortie() {
        if (sortie_ >= 0) close(sortie_);
        sortie_ = -1;
    }

    // The exit status when the process ends normally within `delai`; none otherwise.
    std::optional<int> fin(std::chrono::milliseconds delai) {
        const auto limite = std::chrono::steady_clock::now() + delai;
        while (std::chrono::steady_clock::now() < limite) {
            int statut = 0;
            if (waitpid(pid_, &statut, WNOHANG) == pid_) {
                fini_ = true;
                if (!WIFEXITED(statut)) return std::nullopt;
                return WEXITSTATUS(statut);
            }
            usleep(5000);
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    int entree_ = -1;
    int sortie_ = -1;
    bool fini_ = false;
    bool eof_ = false;
    std::string tampon_;
};

// Whether this process's child `pid` has ended as its parent will see it (reaped already, or
// waiting to be), without reaping it. A killed process loses its command line, and its first
// thread shows as a zombie, some time before its other threads are gone.
inline bool enfant_fini(pid_t pid) {
    siginfo_t info{};
    if (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0) return true;
    return info.si_pid == pid;
}

// The running children of this process whose command line holds "--crochet-souris".
inline std::vector<pid_t> filtres_enfants() {
    std::vector<pid_t> liste;
    for (const auto& entree : std::filesystem::directory_iterator("/proc")) {
        const std::string nom = entree.path().filename().string();
        if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entree.path() / "stat");
        std::string ligne;
        std::getline(stat, ligne);
        const std::size_t fin_nom = ligne.rfind(')');
        if (fin_nom == std::string::npos) continue;
        std::istringstream champs(ligne.substr(fin_nom + 2));
        char etat = 0;
        pid_t parent = 0;
        champs >> etat >> parent;
        if (parent != getpid() || etat == 'Z') continue;
        std::ifstream cmdline(entree.path() / "cmdline", std::ios::binary);
        std::stringstream contenu;
        contenu << cmdline.rdbuf();
        if (contenu.str().find("--crochet-souris") != std::string::npos) liste.push_back(static_cast<pid_t>(std::stoi(nom)));
    }
    return liste;
}

} // namespace tam_tests
