// What decoding through the decoder process costs against decoding in this process: a 2 s WAV and
// a 3-minute MP3 (made by sox and lame), each decoded 9 times both ways, alternately; prints the
// medians, the difference and the targets (at most 5 ms more for the short file, at most 20 % more
// for the long one), and the start of the decoder process on its own.
// Usage: decodage [executable with the decoder role]   (the built tambrel by default)
#include "audio/decodage.h"
#include "audio/processus_decodeur.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace tam_audio;
using Horloge = std::chrono::steady_clock;

constexpr int MESURES = 9;

double ms_depuis(Horloge::time_point debut) {
    return std::chrono::duration<double, std::milli>(Horloge::now() - debut).count();
}

double mediane(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

bool lancer(const std::string& commande) {
    if (std::system(commande.c_str()) == 0) return true;
    std::fprintf(stderr, "échec : %s\n", commande.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path programme = argc > 1 ? argv[1] : TAMBREL;
    std::string modele = (std::filesystem::temp_directory_path() / "tambrel-bench-XXXXXX").string();
    if (::mkdtemp(modele.data()) == nullptr) return 1;
    const std::filesystem::path dossier = modele;
    const auto court = dossier / "court.wav", long_wav = dossier / "long.wav", long_mp3 = dossier / "long.mp3";
    const std::string q = "'";
    if (!lancer("sox -n -r 44100 -c 2 -b 16 " + q + court.string() + q + " synth 2 sine 440 sine 660 vol 0.5") ||
        !lancer("sox -n -r 44100 -c 2 -b 16 " + q + long_wav.string() + q + " synth 180 sine 440 sine 660 vol 0.5") ||
        !lancer("lame --quiet -b 192 " + q + long_wav.string() + q + " " + q + long_mp3.string() + q))
        return 1;

    try {
        initialiser_mixeur();
        ProcessusDecodeur processus(programme);
        const auto t0 = Horloge::now();
        processus.decoder(court);
        const double demarrage = ms_depuis(t0);

        std::printf("%-22s %12s %12s %12s %8s  %s\n", "fichier", "sur place", "processus", "écart", "écart", "objectif");
        bool tenu = true;
        for (const auto& [chemin, nom] : {std::pair{court, "WAV 2 s"}, std::pair{long_mp3, "MP3 3 min"}}) {
            decoder_sur_place(chemin);
            processus.decoder(chemin);
            std::vector<double> ici, separe;
            std::size_t trames = 0;
            for (int i = 0; i < MESURES; ++i) {
                auto t = Horloge::now();
                trames = decoder_sur_place(chemin)->frames();
                ici.push_back(ms_depuis(t));
                t = Horloge::now();
                if (processus.decoder(chemin)->frames() != trames) std::fprintf(stderr, "longueurs différentes\n");
                separe.push_back(ms_depuis(t));
            }
            const double a = mediane(ici), b = mediane(separe);
            const bool est_court = chemin == court;
            const bool ok = est_court ? b - a <= 5.0 : b <= a * 1.2;
            tenu = tenu && ok;
            std::printf("%-22s %9.2f ms %9.2f ms %9.2f ms %7.1f %%  %s %s\n", nom, a, b, b - a, (b / a - 1) * 100,
                        est_court ? "+5 ms au plus" : "+20 % au plus", ok ? "tenu" : "MANQUÉ");
            std::printf("%-22s %zu trames\n", "", trames);
        }
        std::printf("démarrage du processus décodeur (avec le premier fichier) : %.1f ms\n", demarrage);
        std::printf("médianes de %d mesures ; objectifs %s\n", MESURES, tenu ? "tenus" : "MANQUÉS");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::filesystem::remove_all(dossier);
        return 1;
    }
    std::filesystem::remove_all(dossier);
    return 0;
}
