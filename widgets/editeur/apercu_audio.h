// The preview operations that the main window hands to the sound editor: the editor has no access
// to the engine or the decoded-sound cache, so it listens to the trimmed sound through this table.
// Every preview plays on the headset only, never into the cable. All entries are called on the GUI
// thread. `demander`, `samplerate`, `disponible` and `volume` may be left empty; the others are
// required.
#pragma once

#include "audio/son_decode.h"
#include "library/son.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace tam_widgets {

struct ApercuAudio {
    // The sound's whole decoded samples (the cache's own array, read only); raises when the file
    // cannot be read or decoded.
    std::function<tam_audio::Decode(const std::shared_ptr<tam_library::Son>&)> obtenir;
    // The same without waiting, taken before `obtenir` when given: the samples (null when the
    // file cannot be read or decoded) reach `suite` later on the GUI thread, or at once when
    // decoded already, and never once `destinataire` is gone.
    std::function<void(const std::shared_ptr<tam_library::Son>&, QObject* destinataire,
                       std::function<void(const tam_audio::Decode&)> suite)>
        demander;
    // Frames per second of those samples and of `position`'s counts.
    std::optional<int> samplerate;
    // True while previews can be heard (the engine's main stream is open).
    std::function<bool()> disponible;
    // Starts the part [debut, fin] (seconds; none for the sound's own start or end) at the gain
    // `volume`, replacing this table's running preview. The sound itself is not used.
    std::function<void(const std::shared_ptr<tam_library::Son>& son, const tam_audio::Decode& donnees,
                       std::optional<double> debut, std::optional<double> fin, double volume)>
        ecouter;
    // Stops this table's preview; nothing when none plays.
    std::function<void()> stop;
    // Changes the gain of this table's preview, also while it plays.
    std::function<void(double)> volume;
    // (frames played, frames of the excerpt) while this table's preview plays, else none.
    std::function<std::optional<std::pair<std::int64_t, std::int64_t>>()> position;
};

} // namespace tam_widgets
