// Putting a file under a new name without ever replacing what is already there, and copying a file
// without leaving a partial copy behind: the bytes go to a temporary file in the target's folder,
// reach the disk, and only then take the target's name, if that name is still free.
#pragma once

#include <filesystem>

namespace tam_config {

// Renames `source` to `cible` unless something exists at `cible`: then false and nothing changes.
// Other failures raise tam_config::Erreur.
bool renommer_sans_remplacer(const std::filesystem::path& source, const std::filesystem::path& cible);

// Copies the regular file `source` to `cible` (whose folder exists) and gives the copy the source's
// mode and its access and modification times (to the nanosecond). False, with nothing written,
// when something exists at `cible`. Any failure (source unreadable or not a regular file, disk
// full…) raises tam_config::Erreur and leaves no file behind.
bool copier_sans_remplacer(const std::filesystem::path& source, const std::filesystem::path& cible);

} // namespace tam_config
