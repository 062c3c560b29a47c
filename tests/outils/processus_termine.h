// Test support: a child process that has ended and is not reaped yet. The folder "net" of its
// /proc entry opens and then fails when it is read (EINVAL), for root as for anyone, as the folder
// of a failing drive does.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace tam_tests {

class ProcessusTermine {
public:
    ProcessusTermine() : pid_(::fork()) {
        if (pid_ == 0) ::_exit(0);
        siginfo_t info{};
        ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT);
    }
    ~ProcessusTermine() { ::waitpid(pid_, nullptr, 0); }
    ProcessusTermine(const ProcessusTermine&) = delete;
    ProcessusTermine& operator=(const ProcessusTermine&) = delete;

    std::filesystem::path dossier_illisible() const {
        return std::filesystem::path("/proc") / std::to_string(pid_) / "net";
    }

private:
    pid_t pid_;
};

} // namespace tam_tests
