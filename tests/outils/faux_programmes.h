// Test support: programs of the test's own that the code under test finds on PATH (the desktop's
// opener, a sound settings program), in a folder put first on PATH while the object lives. Each
// call of any of them is recorded once it has run: the program as it was started, its arguments
// and the environment it really got.
#pragma once

#include "tests/outils/dossier_temporaire.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tam_tests {

using Environnement = std::map<std::string, std::string>;

// `env` without the variables that the fakes' shell sets for itself, whatever it was given.
inline Environnement sans_variables_du_shell(Environnement env) {
    for (const char* nom : {"PWD", "OLDPWD", "SHLVL", "_"}) env.erase(nom);
    return env;
}

// The process's environment as it stands.
inline Environnement environnement_du_processus() {
    Environnement env;
    for (char** v = environ; *v != nullptr; ++v) {
        const char* egal = std::strchr(*v, '=');
        if (egal != nullptr) env[std::string(*v, static_cast<std::size_t>(egal - *v))] = egal + 1;
    }
    return env;
}

struct AppelProgramme {
    std::string programme; // the path it was started through
    std::vector<std::string> arguments;
    Environnement environnement;

    std::optional<std::string> variable(const std::string& nom) const {
        const auto it = environnement.find(nom);
        if (it == environnement.end()) return std::nullopt;
        return it->second;
    }
};

class FauxProgrammes {
public:
    // With `seul_chemin`, PATH is the fakes' folder alone: no program of the machine is found.
    explicit FauxProgrammes(std::initializer_list<std::string> noms = {"xdg-open"}, bool seul_chemin = false)
        : chemin_("PATH", seul_chemin ? bin().string() : bin().string() + ":" + variable_ou_vide("PATH")) {
        std::filesystem::create_directories(appels());
        for (const std::string& nom : noms) ajouter(nom);
    }

    // One more fake program; it replaces one of that name.
    void ajouter(const std::string& nom) {
        // The number of arguments, the program, its arguments, then its environment, each ended by
        // a NUL byte; written aside and then renamed, so that a call is seen whole or not at all.
        // Only full paths: PATH may hold nothing but the fakes.
        const std::string dossier_appels = appels().string();
        ecrire_fichier(bin() / nom, "#!/bin/sh\n"
                                    "f=\"" + dossier_appels + "/appel.$$.$(/bin/date +%s%N)\"\n"
                                    "{ printf '%s\\0' \"$#\" \"$0\" \"$@\"; /usr/bin/env -0; } > \"$f.tmp\"\n"
                                    "/bin/mv \"$f.tmp\" \"$f\"\n");
        std::filesystem::permissions(bin() / nom, std::filesystem::perms::owner_all);
    }
    void retirer(const std::string& nom) { std::filesystem::remove(bin() / nom); }

    std::filesystem::path bin() const { return dossier_ / "bin"; }

    // The calls that have run so far, in the order they were first seen.
    const std::vector<AppelProgramme>& liste() {
        std::vector<std::filesystem::path> nouveaux;
        for (const auto& f : std::filesystem::directory_iterator(appels())) {
            const std::string nom = f.path().filename().string();
            if (f.path().extension() != ".tmp" && !vus_.contains(nom)) nouveaux.push_back(f.path());
        }
        std::sort(nouveaux.begin(), nouveaux.end(), [](const auto& a, const auto& b) {
            return std::filesystem::last_write_time(a) < std::filesystem::last_write_time(b);
        });
        for (const auto& f : nouveaux) {
            vus_.insert(f.filename().string());
            liste_.push_back(lire_appel(lire_fichier(f)));
        }
        return liste_;
    }

    // Waits until `n` calls have run; false when fewer did within the delay.
    bool attendre_appels(std::size_t n, std::chrono::milliseconds delai = std::chrono::seconds(20)) {
        const auto fin = std::chrono::steady_clock::now() + delai;
        while (liste().size() < n) {
            if (std::chrono::steady_clock::now() > fin) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    // After waiting for `n` calls: the first argument of each call (what an opener is given), or
    // "" for a call without one.
    std::vector<std::string> adresses(std::size_t n) {
        attendre_appels(n);
        std::vector<std::string> a;
        for (const AppelProgramme& c : liste()) a.push_back(c.arguments.empty() ? std::string() : c.arguments.front());
        return a;
    }

private:
    static std::string variable_ou_vide(const char* nom) {
        const char* v = std::getenv(nom);
        return v != nullptr ? v : "";
    }
    std::filesystem::path appels() const { return dossier_ / "appels"; }

    static AppelProgramme lire_appel(const std::string& texte) {
        std::vector<std::string> entrees;
        for (std::size_t debut = 0; debut < texte.size();) {
            const std::size_t fin = std::min(texte.find('\0', debut), texte.size());
            entrees.push_back(texte.substr(debut, fin - debut));
            debut = fin + 1;
        }
        AppelProgramme appel;
        if (entrees.size() < 2) return appel;
        const std::size_t n = std::min<std::size_t>(std::stoul(entrees[0]), entrees.size() - 2);
        appel.programme = entrees[1];
        appel.arguments.assign(entrees.begin() + 2, entrees.begin() + 2 + static_cast<long>(n));
        for (auto e = entrees.begin() + 2 + static_cast<long>(n); e != entrees.end(); ++e) {
            const std::size_t egal = e->find('=');
            appel.environnement[e->substr(0, egal)] = egal == std::string::npos ? "" : e->substr(egal + 1);
        }
        return appel;
    }

    DossierTemporaire dossier_;
    Variable chemin_;
    std::set<std::string> vus_;
    std::vector<AppelProgramme> liste_;
};

} // namespace tam_tests
