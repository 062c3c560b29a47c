// What the folder watch of the soundboard hands to the kernel: the folders to watch, in their
// order of priority, and the two seams through which tests stand in for the kernel's limits.
#pragma once

#include "library/bibliotheque.h"

#include <QFileSystemWatcher>
#include <QString>

#include <cstddef>
#include <vector>

namespace tambrel {

// Folders handed to the watcher at most; changes elsewhere are found by the 8 s poll.
inline constexpr std::size_t LIMITE_SURVEILLANCE = 300;

// The audio folder, each category's folder, then every folder that holds a sound file directly
// (in code-point order), each once, keeping only those that exist as folders, at most `limite`.
std::vector<QString> dossiers_a_surveiller(const tam_library::Bibliotheque& bib, std::size_t limite);

// Hands one folder to the watcher; true when it is watched. The watcher of the program refuses a
// folder once the user's inotify watches are used up.
using AjoutSurveillance = bool (*)(QFileSystemWatcher& watcher, const QString& dossier);
extern AjoutSurveillance _ajouter_surveillance;
// Whether the kernel gives this process a folder watch at all.
using SondeSurveillance = bool (*)();
extern SondeSurveillance _veille_possible;

} // namespace tambrel
