// File-system steps of the library's operations, with "never overwrite" holding against races:
// renames refuse an existing target in the same system call, copies create their target
// exclusively and take the next free name on a clash, a move across devices copies (mode and
// nanosecond times kept) and then removes the source. Failures raise ErreurFichier with the
// system's text; a taken target name raises ExisteDeja.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tam_library {

// Raises ErreurFichier with the text `cle` of the current language, filled with the readable path
// and the system's text of `err`.
[[noreturn]] void echec_systeme(int err, std::string_view cle, const std::filesystem::path& chemin);

// Creates the folder and its missing parents; an existing folder is no error, something else in
// the way raises ExisteDeja.
void creer_dossiers(const std::filesystem::path& dossier);

// True when both names lead to one and the same entry, links not followed: a name in another
// letter case on a file system that does not tell case apart, or a second hard link.
bool meme_entree(const std::filesystem::path& a, const std::filesystem::path& b);

// Renames `src` to `dst`; raises ExisteDeja (carrying `nom_affiche`) when anything is at `dst`.
void renommer_sans_remplacer(const std::filesystem::path& src, const std::filesystem::path& dst,
                             const std::string& nom_affiche);

// Copies the file `src` into `dossier` under the free name that nom_libre gives for `nom`, or the
// next one free when another file takes it meanwhile; keeps the mode and the access and
// modification times. A failed copy leaves no partial file. Returns the name used.
std::string copier_vers(const std::filesystem::path& src, const std::filesystem::path& dossier,
                        std::string_view nom);

// Moves the file `src` into `dossier` under a free name as copier_vers chooses it; across devices
// a copy followed by the removal of `src` (when `src` cannot be removed the copy is removed
// again). Returns the name used.
std::string deplacer_vers(const std::filesystem::path& src, const std::filesystem::path& dossier,
                          std::string_view nom);

} // namespace tam_library
