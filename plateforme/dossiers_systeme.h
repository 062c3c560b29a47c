// Where the desktop keeps the user's folders and where this program lives: the roaming settings
// folder (XDG_CONFIG_HOME, else ~/.config), the Documents folder that xdg-user-dirs names, the
// user's home folder, and the folder of the running executable.
#pragma once

#include <filesystem>
#include <optional>


namespace tam_plateforme {

// $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config; none when neither is known.
std::optional<std::filesystem::path> dossier_roaming();

// The Documents folder as xdg-user-dirs names it, when the desktop names one; not checked.
std::optional<std::filesystem::path> dossier_documents_connu();

// The user's home folder: $HOME, else the password database's entry; none when neither answers.
std::optional<std::filesystem::path> dossier_profil();

// The running executable's own path (read from /proc/self/exe); none when it cannot be read.
std::optional<std::filesystem::path> chemin_executable();

// The folder that holds the running executable (read from /proc/self/exe).
std::filesystem::path dossier_executable();

} // namespace tam_plateforme
