// What the decoded-sound cache and the preloader need of a sound of the library: its file and the
// file's version, and a flag for a file that could not be decoded. The library's sound records
// implement it; they are also the engine's sources (their gain is SourceAudio::volume).
#pragma once

#include "audio/source.h"

#include <cstdint>
#include <string>

namespace tam_audio {

class SonFichier : public SourceAudio {
public:
    // The full path of the sound file. Read on the preloading thread as well as on the GUI thread,
    // so an implementation whose path can change guards it.
    virtual std::string chemin() const = 0;
    // The file's modification time in nanoseconds; a new value means new content. Read on both
    // threads like chemin.
    virtual std::int64_t mtime() const = 0;
    // Set by the preloader from its own thread when decoding the file failed (an atomic flag in
    // the implementation); cleared only by its owner.
    virtual void marquer_illisible() noexcept = 0;
    virtual bool illisible() const noexcept = 0;
};

} // namespace tam_audio
