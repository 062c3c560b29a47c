// The base sound pack: the "Audio" folder next to the program. Each of its sounds is offered once
// to the user's audio folder; the record "pack_base.json" in the data folder remembers what was
// offered, so that a sound the user deleted or moved never comes back and the user's own files are
// never overwritten, while sounds added to a newer pack arrive at the next start.
#pragma once

#include <filesystem>
#include <optional>

namespace tam_config {

// Copies into `dest` (the audio folder) every base sound not offered before and returns how many it
// copied. Does nothing (0) without a folder, without a pack, or when `dest` is the pack itself.
// Never raises for a file-system reason: each failure is one diagnostic line for the journal.
int synchroniser_pack_base(const std::optional<std::filesystem::path>& dest);

} // namespace tam_config
