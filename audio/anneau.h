// The headset ring buffer: stereo float frames from the main stream's callback to the headset
// stream's callback, which run on two devices with their own clocks. A writer ahead drops the
// oldest frames; a reader ahead gets silence for what is missing.
#pragma once

#include "audio/verrou_prioritaire.h"

#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

namespace tam_audio {

class Anneau {
public:
    // Storage is allocated here, once, at full capacity (in frames, at least 1).
    explicit Anneau(std::size_t capacite = 2048);
    Anneau(const Anneau&) = delete;
    Anneau& operator=(const Anneau&) = delete;

    // Neither ecrire nor lire allocates; they fail only when the lock itself fails.
    // Appends `bloc` (frames × 2 floats, interleaved), dropping the oldest frames held when it
    // does not fit; of a block longer than the capacity only its last frames are kept.
    void ecrire(std::span<const float> bloc);
    // Fills `sortie` (n frames × 2) with up to n of the oldest frames held, removed from the
    // buffer, followed by silence for the rest.
    void lire(std::span<float> sortie);

    std::size_t cap() const noexcept { return cap_; }
    // The read and write positions and the number of frames held, read together.
    struct Etat {
        std::size_t r, w, n;
    };
    Etat etat() const;

private:
    // Priority-inheriting: the two device threads take it (verrou_prioritaire.h).
    mutable VerrouPrioritaire verrou;
    std::vector<float> buf;
    std::size_t cap_;
    std::size_t r = 0;
    std::size_t w = 0;
    std::size_t n = 0;
};

} // namespace tam_audio
