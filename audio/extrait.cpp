// Excerpts: bounds rounded half to even and clamped, fades as single-precision ramps, samples
// truncated back toward zero, so untouched samples come back exactly.
#include "audio/extrait.h"

#include "config/erreur.h"
#include "config/texte.h"

#include <algorithm>
#include <cmath>

namespace tam_audio {

namespace {

// Index of a time in seconds, rounded half to even and kept into 0 to n before any conversion to
// an integer, so that a bound far outside the sound cannot overflow.
std::size_t indice(double secondes, std::size_t n) {
    if (!std::isfinite(secondes)) throw tam_config::Erreur("borne d'extrait invalide");
    const double i = tam_texte::arrondir(secondes * SAMPLERATE);
    if (i <= 0) return 0;
    if (i >= static_cast<double>(n)) return n;
    return static_cast<std::size_t>(i);
}

} // namespace

Decode extrait(const Decode& donnees, std::optional<double> debut, std::optional<double> fin, double fondu_ms) {
    const std::size_t n = donnees ? donnees->frames() : 0;
    const std::size_t i0 = debut ? indice(*debut, n) : 0;
    const std::size_t i1 = fin ? std::max(indice(*fin, n), i0) : n;
    if (i0 == 0 && i1 == n && donnees) return donnees;
    if (!std::isfinite(fondu_ms)) throw tam_config::Erreur("durée de fondu invalide");

    // The kept part is copied once as it is; only the two fade windows go through floats, which
    // gives the samples that a float copy of the whole part would (a sample converted to float
    // and truncated back is itself).
    const std::size_t longueur = i1 - i0;
    const std::int16_t* source = donnees ? donnees->donnees() + i0 * 2 : nullptr;
    std::vector<std::int16_t> sortie(source, source + longueur * 2);

    const double fondu = std::trunc(static_cast<double>(SAMPLERATE) * fondu_ms / 1000.0);
    const double quart = static_cast<double>(longueur / 4);
    const double f_reel = std::min(fondu, quart);
    if (f_reel > 1) {
        const std::size_t f = static_cast<std::size_t>(f_reel);
        const double pas = static_cast<double>(f - 1);
        auto attenuer = [&sortie](std::size_t trame, float g) {
            for (std::size_t c = 0; c < 2; ++c) {
                std::int16_t& x = sortie[trame * 2 + c];
                x = static_cast<std::int16_t>(std::trunc(static_cast<float>(x) * g));
            }
        };
        for (std::size_t k = 0; k < f; ++k) {
            const float g = static_cast<float>(static_cast<double>(k) / pas);
            if (i0 > 0) attenuer(k, g);
            if (i1 < n) attenuer(longueur - 1 - k, g); // the reversed ramp: gain k/(f-1) at L-1-k
        }
    }

    return faire_decode(std::move(sortie));
}

} // namespace tam_audio
