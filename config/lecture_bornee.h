// Reading one of the system's own files at start (the settings, the base-pack record): only a
// regular file, and only up to a size that no real one nears, so that a file replaced by a link
// to a device, a named pipe or a folder never blocks the start nor fills the memory. And keeping
// an unusable one aside without ever following a link into what it names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace tam_config {

// The largest file read: a settings file of 50 000 sounds holds about 10 MB.
inline constexpr std::uintmax_t TAILLE_MAX_LECTURE = std::uintmax_t{256} * 1024 * 1024;

struct FichierLu {
    enum class Etat {
        absent,       // nothing there, or a link to nothing yet
        lu,           // `contenu` holds the whole file
        inutilisable  // `raison` tells why, for the journal
    };
    Etat etat = Etat::absent;
    std::string contenu;
    std::string raison;
};

// Reads `chemin`, links followed, when it ends at a regular file of at most `limite` bytes. A
// named pipe is never opened, a device never read.
FichierLu lire_fichier_borne(const std::filesystem::path& chemin, std::uintmax_t limite = TAILLE_MAX_LECTURE);

// Keeps the unusable file of `chemin` aside under a free name beside it ("….illisible", then
// "….illisible-2", …) and gives that name. A regular file (at the end of its links) gets a second
// name, or a copy, and stays where it is for the save that replaces it; anything else that is not
// a link (a named pipe, a device node, a folder) is moved aside. A link to anything but a regular
// file is left as it is (none): following it could copy a device. Raises tam_config::Erreur when
// the file could not be kept.
std::optional<std::filesystem::path> mettre_de_cote(const std::filesystem::path& chemin);

} // namespace tam_config
