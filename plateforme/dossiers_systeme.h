// Where the desktop keeps the user's folders and where this program lives: the roaming settings
// folder (XDG_CONFIG_HOME, else ~/.config), the Documents folder that xdg-user-dirs names, the
// user's home folder, and the folder of the running executable.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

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

// A program as this one starts it: the file to run and the name its process goes by, given as
// its first argument. Running "/proc/self/exe" itself would name the process "exe" in ps and top.
struct ProgrammeLance {
    std::filesystem::path chemin;
    std::string nom;
};

// This program, to start again (its helper processes, a new start on another JACK library): its
// executable's real path while that path still names the running file, else /proc/self/exe (the
// file was replaced or removed since the start); named after the executable's file ("tambrel").
ProgrammeLance programme_courant();

// `chemin` named after its file, or this program (programme_courant) when `chemin` is empty.
ProgrammeLance programme_a_lancer(const std::filesystem::path& chemin);

} // namespace tam_plateforme
