// Speed of the trim editor's peak columns: the time to reduce a decoded sound to its columns, for
// lengths around the one from which the editor computes them on a thread of its own, and for a
// 10-minute file. Usage: bench_pics_coupe
#include "audio/son_decode.h"
#include "widgets/editeur/editeur_coupe.h"
#include "widgets/editeur/pics_coupe.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

int main() {
    for (const double secondes : {5.0, 30.0, 120.0, 600.0}) {
        const auto n = static_cast<std::size_t>(secondes * tam_audio::SAMPLERATE);
        std::vector<std::int16_t> s(n * 2);
        std::uint32_t x = 12345;
        for (auto& v : s) {
            x = x * 1664525u + 1013904223u;
            v = static_cast<std::int16_t>(x >> 16);
        }
        const tam_audio::SonDecode son(std::move(s));
        double meilleur = 1e9;
        std::size_t colonnes = 0;
        for (int essai = 0; essai < 5; ++essai) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto r = tam_widgets::calculer_pics(son);
            const auto t1 = std::chrono::steady_clock::now();
            colonnes = r.pics.size();
            meilleur = std::min(meilleur, std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
        std::printf("%6.0f s (%9zu trames) : %4zu colonnes en %8.2f ms%s\n", secondes, n, colonnes, meilleur,
                    n > tam_widgets::EditeurCoupe::TRAMES_CALCUL_DIRECT ? "  (fil à part)" : "");
    }
    return 0;
}
