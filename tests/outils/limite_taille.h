// Test support: while alive, no file of the process can grow past a given size, so the write that
// would cross it fails with EFBIG, the way a full disk fails part-way through a copy (no chmod
// needed, which root would ignore).
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tam_tests {

class LimiteTaille {
public:
    explicit LimiteTaille(rlim_t octets) {
        ::getrlimit(RLIMIT_FSIZE, &avant_);
        ancien_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = avant_;
        limite.rlim_cur = octets;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteTaille() {
        ::setrlimit(RLIMIT_FSIZE, &avant_);
        std::signal(SIGXFSZ, ancien_signal_);
    }
    LimiteTaille(const LimiteTaille&) = delete;
    LimiteTaille& operator=(const LimiteTaille&) = delete;

private:
    rlimit avant_{};
    void (*ancien_signal_)(int) = SIG_DFL;
};

} // namespace tam_tests
