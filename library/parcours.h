// The walk of the audio folder: every top-level folder is a category (unless its name begins with
// "." or "_"), every audio file below it at any depth is a sound. Only the walk touches the disk
// during a scan: one listing per folder and one status per audio file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tam_library {

// One audio file found by the walk.
struct FichierTrouve {
    std::string cle;         // sound key, "/" between the names
    std::size_t categorie = 0;  // its index in Listage::categories
    std::int64_t taille = 0;
    std::int64_t mtime = 0;  // nanoseconds since the epoch
    double creation = 0.0;   // seconds since the epoch: birth time, else modification time
};

struct Listage {
    std::vector<FichierTrouve> fichiers;    // walk order, keys unique
    std::vector<std::string> categories;    // sorted in the interface language (tam_texte::Collation)
    std::vector<std::string> dossiers;      // the folder of each category

    // The full path of a file: the audio folder joined with every name of its key. Made only for
    // the files a scan has not seen before.
    std::string chemin(const FichierTrouve& f) const {
        return dossiers[f.categorie] + f.cle.substr(categories[f.categorie].size());
    }
};

// Why the walk left a folder or an audio file out.
enum class Ecart {
    nom_non_utf8,    // a name that is not UTF-8 cannot be a sound key
    chemin_trop_long,  // a path of PATH_MAX bytes or more cannot be opened, played or moved
    illisible,       // a folder that could not be opened or failed while it was read
};

// What the walk tells about a path it left out: the path, the reason, and for a folder that
// could not be read the system's error number (0 otherwise).
using Signaler = std::function<void(const std::string& chemin, Ecart raison, int code)>;

// Walks `racine`; none when the audio folder itself cannot be listed, or fails while it is read.
// A folder or audio file that cannot be a sound (see Ecart) is left out, with its path and the
// reason handed to `signaler`; a folder below that fails while it is read keeps what was read
// before the failure. Each folder is entered once, however many links lead to it. Raises nothing
// for a reason of the file system.
std::optional<Listage> lister_dossier_audio(const std::filesystem::path& racine, const Signaler& signaler);

} // namespace tam_library
