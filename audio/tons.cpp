// The tones' samples, in double precision and in the order of their formulas, each sample
// truncated toward zero to 16 bits and written on both channels.
#include "audio/tons.h"

#include "config/erreur.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tam_audio {

namespace {

// Builds each sound's whole sample buffer when its source is constructed: SourceBip goes through
// bip and SourceTon through ton, and faire_decode then wraps the buffer as shared, immutable data.
// The source's volume is not baked into the samples.
constexpr double R = SAMPLERATE;

std::int16_t vers_16(double x) { return static_cast<std::int16_t>(std::trunc(x)); }

Decode bip() {
    const std::size_t n = static_cast<std::size_t>(R * 0.5);
    std::vector<std::int16_t> s(n * 2);
    for (std::size_t k = 0; k < n; ++k) {
        const double x = static_cast<double>(k) / R;
        // Each ramp reaches 1 after 1/40 s: frame 600 gives x = 0.0125 and e = 0.5.
        const double e = std::min(1.0, std::min(x * 40, (0.5 - x) * 40));
        s[k * 2] = s[k * 2 + 1] = vers_16(0.5 * std::sin(2 * std::numbers::pi * 440 * x) * e * 32767);
    }
    return faire_decode(std::move(s));
}

Decode ton(double freq_debut, double freq_fin, double duree_ms) {
    const double trames = std::trunc(R * duree_ms / 1000);
    // Tested before the cast, because converting NaN, infinity or -1 to an unsigned size is
    // undefined.
    if (!std::isfinite(trames) || trames < 0) throw tam_config::Erreur("durée de ton invalide");
    const std::size_t n = static_cast<std::size_t>(trames);
    std::vector<std::int16_t> s(n * 2);
    double somme = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const double kd = static_cast<double>(k);
        // Dividing by n - 1 lands the last frame on freq_fin; a single frame would divide by zero.
        const double f = n > 1 ? freq_debut + kd * (freq_fin - freq_debut) / static_cast<double>(n - 1) : freq_debut;
        // Summing frequencies keeps the phase continuous; f × time would overshoot the glide.
        somme += f;
        const double phase = 2 * std::numbers::pi * somme / R;
        // At 48000 Hz the ramps last 384 and 1440 frames; tones under 1824 frames never reach full
        // level.
        const double e = std::min(1.0, std::min(kd / (0.008 * R), (static_cast<double>(n) - kd) / (0.03 * R)));
        s[k * 2] = s[k * 2 + 1] = vers_16(0.6 * std::sin(phase) * e * 32767);
    }
    return faire_decode(std::move(s));
}

} // namespace

SourceBip::SourceBip() : donnees(bip()) {}

SourceTon::SourceTon(double freq_debut, double freq_fin, double duree_ms, double volume)
    : donnees(ton(freq_debut, freq_fin, duree_ms)), volume_(volume) {}

} // namespace tam_audio
