// Cutting part of a decoded sound (a sound's trim, the editor's trim preview) with very short
// fades on the cut sides, so that a cut in the middle of a wave does not click.
#pragma once

#include "audio/son_decode.h"

#include <optional>

namespace tam_audio {

// The frames from `debut` up to, not including, `fin` (seconds, rounded half to even to frames and
// clamped into the sound; none means the sound's own start or end). Returns `donnees` itself when
// nothing is cut; otherwise a new decoded sound whose cut sides fade over `fondu_ms` milliseconds,
// at most a quarter of the excerpt each. Raises tam_config::Erreur for a bound or fade that is not
// a finite number.
Decode extrait(const Decode& donnees, std::optional<double> debut = std::nullopt,
               std::optional<double> fin = std::nullopt, double fondu_ms = 8);

} // namespace tam_audio
