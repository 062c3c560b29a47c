// Test support: runs a program (looked up on PATH) from an argument list, never through a shell,
// and gives its exit status and standard output; its error output goes to the test's.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace tam_tests {

struct Sortie {
    int code = -1; // the exit status; -1 when the program could not run or was killed
    std::string texte;
};

inline Sortie executer(std::vector<std::string> argv) {
    Sortie s;
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) return s;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> mots;
    for (std::string& m : argv) mots.push_back(m.data());
    mots.push_back(nullptr);
    pid_t pid = 0;
    const int r = ::posix_spawnp(&pid, mots[0], &actions, nullptr, mots.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);
    if (r == 0) {
        char morceau[4096];
        for (::ssize_t n; (n = ::read(tube[0], morceau, sizeof morceau)) > 0;) s.texte.append(morceau, static_cast<std::size_t>(n));
        int etat = 0;
        ::waitpid(pid, &etat, 0);
        if (WIFEXITED(etat)) s.code = WEXITSTATUS(etat);
    }
    ::close(tube[0]);
    return s;
}

} // namespace tam_tests
