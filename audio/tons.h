// Generated sounds, computed once when made and then played as often as needed: the test beep
// (into the mix) and the navigation ticks (into the headset alone). Each is its own source.
#pragma once

#include "audio/son_decode.h"
#include "audio/source.h"

namespace tam_audio {

// 440 Hz for 0.5 s at half scale, with 25 ms linear fades; volume 1.0.
class SourceBip : public SourceAudio {
public:
    SourceBip();
    double volume() const noexcept override { return volume_; }

    const Decode donnees;

private:
    const double volume_ = 1.0;
};

// A short tone whose pitch glides linearly from `freq_debut` to `freq_fin` (Hz) over `duree_ms`,
// with an 8 ms attack and a 30 ms release. Raises tam_config::Erreur for a negative or non-finite
// duration.
class SourceTon : public SourceAudio {
public:
    SourceTon(double freq_debut, double freq_fin, double duree_ms = 110, double volume = 0.35);
    double volume() const noexcept override { return volume_; }

    const Decode donnees;

private:
    const double volume_;
};

} // namespace tam_audio
