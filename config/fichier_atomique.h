// Writing one of the system's own files so that a crash or a full disk never leaves it torn: the
// text goes to a temporary file beside it, is flushed to the disk, and then replaces the file in
// one rename. A file reached through a link (a settings file kept elsewhere and linked here) is
// written where the link leads, and the link stays.
#pragma once

#include <filesystem>
#include <string_view>

namespace tam_config {

// Writes `contenu` to `cible` through `cible` + ".tmp"; when `cible` is a link, to the file it
// leads to (through every link of a chain) through that file's name + ".tmp". Only a regular file,
// or nothing yet, is written: anything else there is a failure. The file keeps the permissions it
// had, its owner's reading and writing added. Raises tam_config::Erreur on any failure; the file
// then keeps its former content.
void ecrire_atomique(const std::filesystem::path& cible, std::string_view contenu);

// The file that `chemin` names in the end: where its links lead, each read relative to the folder
// of the link that holds it; `chemin` itself when it is no link. A link to nothing yet leads to the
// path it names. Raises tam_config::Erreur on a loop of links.
std::filesystem::path fichier_reel(const std::filesystem::path& chemin);

} // namespace tam_config
