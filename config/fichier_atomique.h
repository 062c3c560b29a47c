// Writing one of the system's own files so that a crash or a full disk never leaves it torn: the
// text goes to a temporary file beside it, is flushed to the disk, and then replaces the file in
// one rename.
#pragma once

#include <filesystem>
#include <string_view>

namespace tam_config {

// Writes `contenu` to `cible` through `cible` + ".tmp". The file keeps the permissions it had.
// Raises tam_config::Erreur on any failure; `cible` then keeps its former content.
void ecrire_atomique(const std::filesystem::path& cible, std::string_view contenu);

} // namespace tam_config
