// What the engine plays: a source is known by its identity (the object itself) and gives the gain
// that the main callback reads at every block. The library's sounds, the generated tones and the
// sound editor's preview are sources.
#pragma once

#include <memory>

namespace tam_audio {

class SourceAudio {
public:
    virtual ~SourceAudio() = default;
    // Linear gain, 1.0 playing the samples unchanged. Read on the audio thread without any lock,
    // so an implementation whose gain changes keeps it in a std::atomic.
    virtual double volume() const noexcept = 0;

protected:
    SourceAudio() = default;
    SourceAudio(const SourceAudio&) = default;
    SourceAudio& operator=(const SourceAudio&) = default;
};

using Source = std::shared_ptr<SourceAudio>;

} // namespace tam_audio
