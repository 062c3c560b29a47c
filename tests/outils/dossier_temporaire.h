// Test support: a fresh temporary folder removed at the end of the test, an environment variable
// set for the test's duration, and small file helpers.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tam_tests {

class DossierTemporaire {
public:
    DossierTemporaire() {
        std::string modele = (std::filesystem::temp_directory_path() / "tambrel-test-XXXXXX").string();
        if (::mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp");
        chemin_ = modele;
    }
    ~DossierTemporaire() {
        std::error_code err;
        std::filesystem::remove_all(chemin_, err);
    }
    DossierTemporaire(const DossierTemporaire&) = delete;
    DossierTemporaire& operator=(const DossierTemporaire&) = delete;

    const std::filesystem::path& chemin() const { return chemin_; }
    std::filesystem::path operator/(const std::filesystem::path& p) const { return chemin_ / p; }

private:
    std::filesystem::path chemin_;
};

// Sets (or, with no value, removes) one environment variable until the end of the scope.
class Variable {
public:
    Variable(std::string nom, std::optional<std::string> valeur) : nom_(std::move(nom)) {
        if (const char* avant = std::getenv(nom_.c_str())) avant_ = avant;
        if (valeur) ::setenv(nom_.c_str(), valeur->c_str(), 1);
        else ::unsetenv(nom_.c_str());
    }
    ~Variable() {
        if (avant_) ::setenv(nom_.c_str(), avant_->c_str(), 1);
        else ::unsetenv(nom_.c_str());
    }
    Variable(const Variable&) = delete;
    Variable& operator=(const Variable&) = delete;

private:
    std::string nom_;
    std::optional<std::string> avant_;
};

inline std::string lire_fichier(const std::filesystem::path& chemin) {
    std::ifstream entree(chemin, std::ios::binary);
    std::ostringstream contenu;
    contenu << entree.rdbuf();
    return contenu.str();
}

inline void ecrire_fichier(const std::filesystem::path& chemin, const std::string& contenu) {
    std::filesystem::create_directories(chemin.parent_path());
    std::ofstream sortie(chemin, std::ios::binary | std::ios::trunc);
    sortie << contenu;
    if (!sortie) throw std::runtime_error("écriture de " + chemin.string());
}

} // namespace tam_tests
