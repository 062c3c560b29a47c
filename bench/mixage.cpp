// Times the main callback with 256-frame blocks while 1, 8, 32 and 128 sounds play, and prints the
// time per block and its share of the block's own duration (5.33 ms at 48 000 Hz).
#include "audio/moteur.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace tam_audio;

class SourceFixe : public SourceAudio {
public:
    double volume() const noexcept override { return 0.9; }
};

// One minute of a stereo tone, shared by every source: long enough that no entry ends while timed.
Decode son_long() {
    const std::size_t n = SAMPLERATE * 60;
    std::vector<std::int16_t> s(n * 2);
    for (std::size_t k = 0; k < n; ++k) {
        const double x = static_cast<double>(k) / SAMPLERATE;
        s[k * 2] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.141592653589793 * 440 * x));
        s[k * 2 + 1] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.141592653589793 * 660 * x));
    }
    return faire_decode(std::move(s));
}

} // namespace

int main() {
    constexpr std::size_t BLOC = 256;
    constexpr int BLOCS = 10000; // 53 s of sound, under the minute that each sound lasts
    const double duree_bloc = static_cast<double>(BLOC) / SAMPLERATE;
    const Decode donnees = son_long();
    std::vector<float> entree(BLOC), sortie(BLOC * 2), casque(BLOC * 2);
    for (std::size_t i = 0; i < BLOC; ++i) entree[i] = 0.1f * static_cast<float>(std::sin(0.05 * static_cast<double>(i)));

    std::printf("%8s %14s %12s\n", "sons", "us par bloc", "% du bloc");
    for (int nb : {1, 8, 32, 128}) {
        Moteur moteur;
        std::vector<std::shared_ptr<SourceFixe>> sources;
        for (int i = 0; i < nb; ++i) {
            sources.push_back(std::make_shared<SourceFixe>());
            moteur.jouer(sources.back(), donnees);
        }
        // The headset stream drains the ring as it would, so each write has its usual cost.
        for (int i = 0; i < 200; ++i) {
            moteur.callback_principal(entree.data(), sortie.data(), BLOC);
            moteur.callback_casque(casque.data(), BLOC, 2);
        }
        double total = 0.0;
        for (int i = 0; i < BLOCS; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            moteur.callback_principal(entree.data(), sortie.data(), BLOC);
            const auto t1 = std::chrono::steady_clock::now();
            total += std::chrono::duration<double>(t1 - t0).count();
            moteur.callback_casque(casque.data(), BLOC, 2);
        }
        const double par_bloc = total / BLOCS;
        std::printf("%8d %14.2f %11.3f%%\n", nb, par_bloc * 1e6, 100.0 * par_bloc / duree_bloc);
        if (moteur.en_cours().size() != static_cast<std::size_t>(nb)) {
            std::fprintf(stderr, "des sons se sont arrêtés pendant la mesure\n");
            return 1;
        }
    }
    return 0;
}
