// Test helper of the configuration unit: a private home folder for the test process (HOME and
// XDG_CONFIG_HOME point into it) with a program folder, and the folder constants computed from it.
#pragma once

#include "config/dossiers.h"
#include "tests/outils/dossier_temporaire.h"
#include "tests/outils/limite_taille.h"

#include <filesystem>

namespace tam_tests {

class BacASable {
public:
    BacASable() {
        std::filesystem::create_directories(home() / ".config");
        std::filesystem::create_directories(programme());
        tam_config::initialiser(programme());
    }

    const std::filesystem::path& racine() const { return tmp_.chemin(); }
    std::filesystem::path home() const { return tmp_ / "home"; }
    std::filesystem::path programme() const { return tmp_ / "programme"; }

private:
    DossierTemporaire tmp_;
    Variable home_{"HOME", (tmp_ / "home").string()};
    Variable xdg_{"XDG_CONFIG_HOME", (tmp_ / "home" / ".config").string()};
};

} // namespace tam_tests
