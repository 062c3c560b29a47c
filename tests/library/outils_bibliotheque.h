// Test support for the library: an audio folder in a temporary folder, sound files with a chosen
// content and modification time (so that two files share a signature on purpose), and a library
// over a settings map of its own.
#pragma once

#include "config/reglages.h"
#include "library/bibliotheque.h"
#include "tests/outils/dossier_temporaire.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tam_tests {

// Writes a file (parents created) and, when given, sets its modification time in nanoseconds.
inline void fichier_son(const std::filesystem::path& p, const std::string& contenu = "son",
                        std::optional<std::int64_t> mtime_ns = std::nullopt) {
    ecrire_fichier(p, contenu);
    if (mtime_ns) {
        const struct timespec temps[2] = {{0, UTIME_OMIT}, {*mtime_ns / 1'000'000'000, *mtime_ns % 1'000'000'000}};
        ::utimensat(AT_FDCWD, p.c_str(), temps, 0);
    }
}

// A library over `tmp`/Audio with settings that hold an empty "meta".
struct Banc {
    DossierTemporaire tmp;
    std::filesystem::path audio = tmp / "Audio";
    tam_config::Reglages cfg = {{"meta", tam_config::Reglages::object()}};
    std::unique_ptr<tam_library::Bibliotheque> bib;

    Banc() {
        std::filesystem::create_directories(audio);
        bib = std::make_unique<tam_library::Bibliotheque>(audio, cfg);
    }
    tam_library::Bibliotheque& b() { return *bib; }
    tam_config::Reglages& meta() { return cfg["meta"]; }

    // The keys of a list of sounds, in order.
    static std::vector<std::string> cles(const std::vector<tam_library::PtrSon>& sons) {
        std::vector<std::string> c;
        for (const auto& s : sons) c.push_back(s ? s->cle : std::string("-"));
        return c;
    }
    std::vector<std::string> cles() const {
        std::vector<std::string> c;
        for (const auto& s : bib->sons) c.push_back(s->cle);
        return c;
    }
};

} // namespace tam_tests
