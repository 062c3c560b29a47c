// The desktop's trash (the freedesktop trash in the user's data folder). Qt moves files there, but
// when that folder cannot be made it takes the current directory for the trash and moves the file
// into a "files" folder there: the file leaves the user's view without being in any trash. So the
// trash is made sure of before anything is sent to it.
#pragma once

#include <filesystem>

namespace tam_plateforme {

// Makes sure the user's trash folder (the data folder's "Trash", the folder Qt moves files into)
// exists, creating it and its parents when missing; false when it is not a folder that can be used.
bool preparer_corbeille();

} // namespace tam_plateforme
