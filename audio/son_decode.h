// The one sample format of the audio unit: a decoded sound is signed 16-bit stereo at SAMPLERATE,
// frames stored one after the other, left sample first. It never changes once made, so the cache,
// the engine's play entries and the sound editor share one copy through Decode.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace tam_audio {

// Rate of the decoder's output, of both engine streams and of the generated tones.
inline constexpr int SAMPLERATE = 48000;

class SonDecode {
public:
    SonDecode() = default;
    // `echantillons` holds frames × 2 samples, interleaved; a trailing half frame is dropped.
    explicit SonDecode(std::vector<std::int16_t> echantillons) : echantillons_(std::move(echantillons)) {
        if (echantillons_.size() % 2 != 0) echantillons_.pop_back();
    }

    std::size_t frames() const noexcept { return echantillons_.size() / 2; }
    // Size of the sample data alone: 4 bytes a frame.
    std::size_t octets() const noexcept { return echantillons_.size() * sizeof(std::int16_t); }
    // Sample `canal` (0 left, 1 right) of frame `trame`.
    std::int16_t echantillon(std::size_t trame, int canal) const noexcept {
        return echantillons_[trame * 2 + static_cast<std::size_t>(canal)];
    }
    const std::int16_t* donnees() const noexcept { return echantillons_.data(); }
    const std::vector<std::int16_t>& echantillons() const noexcept { return echantillons_; }

private:
    std::vector<std::int16_t> echantillons_;
};

using Decode = std::shared_ptr<const SonDecode>;

inline Decode faire_decode(std::vector<std::int16_t> echantillons) {
    return std::make_shared<const SonDecode>(std::move(echantillons));
}

} // namespace tam_audio
