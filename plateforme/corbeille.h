// The desktop's trash (the freedesktop trash in the user's data folder). Qt moves files there, but
// when that folder cannot be made it takes the current directory for the trash and moves the file
// into a "files" folder there: the file leaves the user's view without being in any trash. So the
// trash is made sure of before anything is sent to it. A file on another disk goes to that disk's
// own trash, which may not exist nor be made: the move is then refused, and the user is told why.
#pragma once

#include <filesystem>

namespace tam_plateforme {

// The user's trash folder: the data folder's "Trash"; empty when no data folder is known.
std::filesystem::path dossier_corbeille();

// Makes sure the user's trash folder (the data folder's "Trash", the folder Qt moves files into)
// exists, creating it and its parents when missing; false when it is not a folder that can be used.
bool preparer_corbeille();

// Whether a trash the user can write serves `fichier`: `corbeille` (the user's trash) when the
// file lies on its disk, else a trash at the top of the file's own disk (".Trash/<uid>" in a
// sticky ".Trash", or ".Trash-<uid>"). False after a refused move means the file's disk has none.
bool corbeille_pour(const std::filesystem::path& fichier, const std::filesystem::path& corbeille);

} // namespace tam_plateforme
