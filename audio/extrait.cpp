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

    const std::size_t longueur = i1 - i0;
    std::vector<float> copie(longueur * 2);
    const std::int16_t* source = donnees ? donnees->donnees() + i0 * 2 : nullptr;
    for (std::size_t j = 0; j < longueur * 2; ++j) copie[j] = static_cast<float>(source[j]);

    const double fondu = std::trunc(static_cast<double>(SAMPLERATE) * fondu_ms / 1000.0);
    const double quart = static_cast<double>(longueur / 4);
    const double f_reel = std::min(fondu, quart);
    if (f_reel > 1) {
        const std::size_t f = static_cast<std::size_t>(f_reel);
        const double pas = static_cast<double>(f - 1);
        for (std::size_t k = 0; k < f; ++k) {
            const float gain = static_cast<float>(static_cast<double>(k) / pas);
            if (i0 > 0) {
                copie[k * 2] *= gain;
                copie[k * 2 + 1] *= gain;
            }
            if (i1 < n) {
                const std::size_t t = longueur - 1 - k; // the reversed ramp: gain k/(f-1) at L-1-k
                copie[t * 2] *= gain;
                copie[t * 2 + 1] *= gain;
            }
        }
    }

    std::vector<std::int16_t> sortie(longueur * 2);
    for (std::size_t j = 0; j < sortie.size(); ++j) sortie[j] = static_cast<std::int16_t>(std::trunc(copie[j]));
    return faire_decode(std::move(sortie));
}

} // namespace tam_audio
