// Test helpers of the configuration unit: a private home folder for the test process (HOME and
// XDG_CONFIG_HOME point into it, the folder constants are computed from it), small file helpers, and
// a file-size limit that makes writes fail part-way the way a full disk does.
#pragma once

#include "config/dossiers.h"

#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace tam_test {

class BacASable {
public:
    BacASable() {
        std::string modele = (std::filesystem::temp_directory_path() / "tambrel-test-XXXXXX").string();
        if (::mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp");
        racine_ = modele;
        std::filesystem::create_directories(home() / ".config");
        std::filesystem::create_directories(programme());
        ::setenv("HOME", home().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home() / ".config").c_str(), 1);
        tam_config::initialiser(programme());
    }
    ~BacASable() {
        std::error_code err;
        std::filesystem::remove_all(racine_, err);
    }
    BacASable(const BacASable&) = delete;
    BacASable& operator=(const BacASable&) = delete;

    const std::filesystem::path& racine() const { return racine_; }
    std::filesystem::path home() const { return racine_ / "home"; }
    std::filesystem::path programme() const { return racine_ / "programme"; }

private:
    std::filesystem::path racine_;
};

inline void ecrire(const std::filesystem::path& chemin, const std::string& contenu) {
    std::filesystem::create_directories(chemin.parent_path());
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    sortie << contenu;
    if (!sortie) throw std::runtime_error("écriture de " + chemin.string());
}

inline std::string lire(const std::filesystem::path& chemin) {
    std::ifstream entree(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << entree.rdbuf();
    return contenu.str();
}

// While alive, no file of the process can grow past `octets`: the write that would cross it fails
// with EFBIG, as a full disk fails part-way through a copy.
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

} // namespace tam_test
