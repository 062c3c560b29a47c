// Speed of the library's scan on a tree of 10 000 small audio files in 100 categories (some with
// nested folders, some with gender folders): the first scan, a rescan with no change, a rescan
// after 100 renames, and a bare recursive stat walk of the same tree, the floor that no scan can
// beat. Prints the median of several runs of each. Usage: bench_scan [folder to build the tree in]
#include "bench/marche_nue.h"
#include "config/reglages.h"
#include "library/bibliotheque.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

namespace {

constexpr int CATEGORIES = 100;
constexpr int PAR_CATEGORIE = 100;
constexpr int RENOMMAGES = 100;
constexpr int ESSAIS = 9;

// The folder (relative to its category) of file i of category c.
std::string sous_dossier(int c, int i) {
    if (c % 5 == 0) return i % 2 == 0 ? "Femme/" : "Homme/";
    if (c % 3 == 0) return i % 3 == 0 ? "" : (i % 3 == 1 ? "Sirenes/" : "Sirenes/Longues/");
    return "";
}

std::vector<fs::path> construire(const fs::path& audio) {
    static const char* const EXTENSIONS[] = {".mp3", ".wav", ".ogg", ".flac"};
    std::vector<fs::path> fichiers;
    std::int64_t ns = 1'700'000'000'000'000'000;
    for (int c = 0; c < CATEGORIES; ++c) {
        const fs::path cat = audio / ("Catégorie " + std::to_string(c));
        for (int i = 0; i < PAR_CATEGORIE; ++i) {
            const fs::path p = cat / (sous_dossier(c, i) + "son " + std::to_string(i) + EXTENSIONS[i % 4]);
            fs::create_directories(p.parent_path());
            std::ofstream(p, std::ios::binary) << "RIFF----WAVEfmt " << c << ':' << i;
            // Distinct times, so that every file has a signature of its own.
            ns += 1'000'003;
            const struct timespec temps[2] = {{0, UTIME_OMIT}, {ns / 1'000'000'000, ns % 1'000'000'000}};
            ::utimensat(AT_FDCWD, p.c_str(), temps, 0);
            fichiers.push_back(p);
        }
    }
    return fichiers;
}

double mesurer(const std::function<void()>& f) {
    const auto debut = Horloge::now();
    f();
    return std::chrono::duration<double, std::milli>(Horloge::now() - debut).count();
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    std::string modele = (argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path()) / "tambrel-bench-XXXXXX";
    if (::mkdtemp(modele.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path base = modele;
    const fs::path audio = base / "Audio";
    auto fichiers = construire(audio);
    std::printf("arbre : %zu fichiers, %d catégories, dans %s\n", fichiers.size(), CATEGORIES, base.c_str());

    std::vector<double> nue, premier, sans_changement, apres_renommages;
    std::size_t vus = 0;
    int renommes = 0;
    for (int essai = 0; essai < ESSAIS; ++essai) {
        nue.push_back(mesurer([&] { vus = marche_nue(audio.string()); }));

        tam_config::Reglages cfg = {{"meta", tam_config::Reglages::object()}};
        tam_library::Bibliotheque bib(audio, cfg);
        premier.push_back(mesurer([&] { bib.scanner(); }));
        if (bib.sons.size() != fichiers.size()) {
            std::fprintf(stderr, "scan incomplet : %zu sons\n", bib.sons.size());
            return 1;
        }
        sans_changement.push_back(mesurer([&] { bib.scanner(); }));

        // 100 files change their names (spread over the tree), then one rescan picks them up.
        for (int k = 0; k < RENOMMAGES; ++k) {
            fs::path& p = fichiers[static_cast<std::size_t>(k) * (fichiers.size() / RENOMMAGES) + essai];
            const fs::path nouveau = p.parent_path() / ("r" + std::to_string(essai) + " " + p.filename().string());
            fs::rename(p, nouveau);
            p = nouveau;
        }
        tam_library::ResumeScan r;
        apres_renommages.push_back(mesurer([&] { r = bib.scanner(); }));
        renommes = r.renommes;
    }
    fs::remove_all(base);

    const double plancher = mediane(nue);
    std::printf("médianes sur %d essais (ms) :\n", ESSAIS);
    std::printf("  marche nue (stat de chaque entrée, %zu fichiers) : %8.2f\n", vus, plancher);
    std::printf("  premier scan                                  : %8.2f  (%.2f x)\n", mediane(premier),
                mediane(premier) / plancher);
    std::printf("  nouveau scan sans changement                  : %8.2f  (%.2f x)\n", mediane(sans_changement),
                mediane(sans_changement) / plancher);
    std::printf("  nouveau scan après %d renommages (%d repris)  : %8.2f  (%.2f x)\n", RENOMMAGES, renommes,
                mediane(apres_renommages), mediane(apres_renommages) / plancher);
    return 0;
}
