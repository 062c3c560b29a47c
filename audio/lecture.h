// One playing sound in one of the engine's two play lists. The entry keeps its source and its
// samples alive: a sound that the library drops while it plays is freed only once its entry is gone.
#pragma once

#include "audio/son_decode.h"
#include "audio/source.h"

#include <cstddef>

namespace tam_audio {

struct Lecture {
    Decode donnees;
    Source source;
    // First frame of the next block; advanced only by the main callback, under the engine's lock.
    std::size_t pos = 0;

    std::size_t longueur() const noexcept { return donnees ? donnees->frames() : 0; }
};

} // namespace tam_audio
