// Speed of loading and saving the settings file as the library grows: a file with one record per
// sound under "meta" (the records a scan writes: signature, dates, volume, and now and then a
// hotkey, a colour, a wheel slot or a trim), at 5 000, 20 000 and 50 000 sounds. Prints the
// shortest and the median of a few runs of `charger` and of `sauver`, and the ratio of each to the
// 5 000-sound figure (the shortest run is the one that other programs disturbed least).
// Usage: bench_reglages [sons]  (one size only, e.g. to count instructions under callgrind with
//        --toggle-collect='tam_config::charger*')
#include "config/dossiers.h"
#include "config/reglages.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;
using tam_config::Reglages;

constexpr int ESSAIS = 7;

Reglages reglages_de(int n) {
    Reglages cfg = tam_config::DEFAUT();
    Reglages& meta = cfg["meta"];
    for (int i = 0; i < n; ++i) {
        Reglages r = Reglages::object();
        r["sig"] = std::to_string(100000 + i * 37) + ":" + std::to_string(1700000000000000000LL + i * 1000003LL);
        r["ajoute"] = 1700000000.0 + i * 0.731;
        r["volume"] = 0.5 + (i % 11) * 0.05;
        if (i % 7 == 0) r["touche"] = "ctrl+" + std::to_string(i % 10);
        if (i % 13 == 0) r["couleur"] = Reglages::array({i % 256, (i * 3) % 256, (i * 7) % 256});
        if (i % 17 == 0) r["roue"] = i % 24;
        if (i % 19 == 0) r["coupe"] = Reglages::array({0.25, nullptr});
        if (i % 5 == 0) r["utilisations"] = i % 40;
        // The keys are all new: appended without the object's own search through its members.
        meta.get_ref<Reglages::object_t&>().emplace_back(
            "Catégorie " + std::to_string(i % 120) + "/sous-dossier/son numéro " + std::to_string(i) + ".mp3", std::move(r));
    }
    return cfg;
}

struct Temps {
    double min;
    double mediane;
};

// The shortest and the median of ESSAIS runs of `f`; run k gets k.
Temps mesurer_ms(const std::function<void(int)>& f) {
    std::vector<double> t;
    for (int k = 0; k < ESSAIS; ++k) {
        const auto debut = Horloge::now();
        f(k);
        t.push_back(std::chrono::duration<double, std::milli>(Horloge::now() - debut).count());
    }
    std::sort(t.begin(), t.end());
    return {t.front(), t[t.size() / 2]};
}

} // namespace

int main(int argc, char** argv) {
    std::vector<int> tailles = {5000, 20000, 50000};
    if (argc > 1) tailles = {std::atoi(argv[1])};
    // A private home: the settings file of this run lives in a temporary folder.
    const fs::path racine = fs::temp_directory_path() / ("bench_reglages_" + std::to_string(::getpid()));
    fs::create_directories(racine / "home" / ".config");
    fs::create_directories(racine / "programme");
    ::setenv("HOME", (racine / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (racine / "home" / ".config").c_str(), 1);
    tam_config::initialiser(racine / "programme");

    std::printf("%8s %10s %22s %14s %22s %14s\n", "sons", "octets", "charger ms (min, méd.)", "ratios",
                "sauver ms (min, méd.)", "ratios");
    Temps charge_5000{}, sauve_5000{};
    for (const int n : tailles) {
        const Reglages cfg = reglages_de(n);
        tam_config::sauver(cfg);
        const auto octets = fs::file_size(tam_config::CONFIG());
        // Each load goes to a map of its own, freed after the timing, as at the program's start.
        std::vector<Reglages> lus(ESSAIS);
        const Temps charge = mesurer_ms([&](int k) { lus[static_cast<std::size_t>(k)] = tam_config::charger(); });
        if (lus.front() != cfg) std::fprintf(stderr, "le fichier relu diffère de ce qui a été écrit (%d sons)\n", n);
        const Temps sauve = mesurer_ms([&](int) { tam_config::sauver(lus.front()); });
        if (n == tailles.front()) {
            charge_5000 = charge;
            sauve_5000 = sauve;
        }
        std::printf("%8d %10ju %11.1f %10.1f %7.2f %6.2f %11.1f %10.1f %7.2f %6.2f\n", n,
                    static_cast<std::uintmax_t>(octets), charge.min, charge.mediane, charge.min / charge_5000.min,
                    charge.mediane / charge_5000.mediane, sauve.min, sauve.mediane, sauve.min / sauve_5000.min,
                    sauve.mediane / sauve_5000.mediane);
    }
    std::printf("objectif : charger 50 000 sons ≤ 10 × charger 5 000 sons\n");
    fs::remove_all(racine);
    return 0;
}
