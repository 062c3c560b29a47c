// Test support: a display of the test's own, for the tests that end a display or change what every
// client of it sees (the pointer's button map). An Xvfb server started by the test on a number the
// server picks itself, named by DISPLAY while the object lives, and stopped or killed by the test
// through its process id only.
#pragma once

#include "tests/outils/dossier_temporaire.h"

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
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace tam_tests {

class XvfbPrive {
public:
    XvfbPrive() {
        int tube[2];
        if (::pipe2(tube, O_CLOEXEC) != 0) throw std::runtime_error("pipe2");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, tube[1], 3);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> mots = {"Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-noreset", "-screen", "0", "800x600x24"};
        std::vector<char*> argv;
        for (std::string& m : mots) argv.push_back(m.data());
        argv.push_back(nullptr);
        const int r = ::posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(tube[1]);
        if (r != 0) {
            ::close(tube[0]);
            throw std::runtime_error("Xvfb ne démarre pas");
        }
        // The server writes its number once it listens.
        std::string numero;
        const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (numero.find('\n') == std::string::npos && std::chrono::steady_clock::now() < limite) {
            pollfd p{tube[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char bloc[16];
            const ssize_t n = ::read(tube[0], bloc, sizeof bloc);
            if (n <= 0) break;
            numero.append(bloc, static_cast<std::size_t>(n));
        }
        ::close(tube[0]);
        if (numero.find('\n') == std::string::npos) {
            tuer();
            throw std::runtime_error("Xvfb ne donne pas son numéro");
        }
        numero_ = numero.substr(0, numero.find('\n'));
        display_.emplace("DISPLAY", ":" + numero_);
    }

    ~XvfbPrive() { tuer(); }
    XvfbPrive(const XvfbPrive&) = delete;
    XvfbPrive& operator=(const XvfbPrive&) = delete;

    // Ends the server at once, as a crash would; its clients see their connections break. The
    // lock and the socket that a killed server leaves are removed when they are this server's.
    void tuer() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        if (!numero_.empty()) {
            const std::string verrou = "/tmp/.X" + numero_ + "-lock";
            std::ifstream entree(verrou);
            long pid = 0;
            if (entree >> pid && pid == pid_) {
                std::filesystem::remove(verrou);
                std::error_code err;
                std::filesystem::remove("/tmp/.X11-unix/X" + numero_, err);
            }
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string numero_;
    std::optional<Variable> display_;
};

} // namespace tam_tests
