// The waveform of the trim editor as peak columns: a sound of any length becomes 700 to 1399
// column peaks (fewer for very short sounds), each the loudest sample of its run of frames
// relative to the loudest column, plus the sound's true peak as a fraction of full scale.
#pragma once

#include "audio/son_decode.h"

#include <cstddef>
#include <stop_token>
#include <vector>

namespace tam_widgets {

// Columns aimed at: the step is frames div 700, so a long sound gives 700 to 1399 columns.
inline constexpr std::size_t COLONNES_VISEES = 700;

struct PicsCoupe {
    // One value per column, 0 … 1; the loudest column is exactly 1.0 (all 0.0 for a silent sound).
    std::vector<float> pics;
    // The loudest sample / 32768.0; a silent sound gives 1/32768.
    double crete = 1.0;
};

// The columns of `donnees` (at least one frame). The frames after the last whole run are left
// out. When `arret` is requested part-way the result is incomplete and must be dropped.
PicsCoupe calculer_pics(const tam_audio::SonDecode& donnees, std::stop_token arret = {});

} // namespace tam_widgets
