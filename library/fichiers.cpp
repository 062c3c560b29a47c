// File-system steps of the library's operations (see fichiers.h).
#include "library/fichiers.h"

#include "config/copie_fichier.h"
#include "config/i18n.h"
#include "library/erreurs.h"
#include "library/noms.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace tam_library {

namespace fs = std::filesystem;

namespace {

// Gives up after this many names taken under our feet: something is wrong with the folder.
constexpr int ESSAIS_NOMS = 1000;

} // namespace

void echec_systeme(int err, std::string_view cle, const fs::path& chemin) {
    throw ErreurFichier(
        tam_i18n::t(cle, nom_lisible(chemin.string()), std::generic_category().message(err)).toStdString());
}

// The failure is sorted out afterwards: something other than a folder at `dossier` itself becomes
// ExisteDeja, and anything else is reported with the first error, which is why the status check
// has its own error code.
void creer_dossiers(const fs::path& dossier) {
    std::error_code err;
    fs::create_directories(dossier, err);
    if (!err) return;
    std::error_code err_etat;
    const auto etat = fs::status(dossier, err_etat);
    if (!err_etat && fs::exists(etat) && !fs::is_directory(etat)) {
        throw ExisteDeja(dossier.filename().string());
    }
    echec_systeme(err.value(), "fic_creer_dossier", dossier);
}

bool meme_entree(const fs::path& a, const fs::path& b) {
    struct stat sa {}, sb {};
    if (::lstat(a.c_str(), &sa) != 0 || ::lstat(b.c_str(), &sb) != 0) return false;
    // Inode numbers are unique only within one device, so both must match. An entry that cannot be
    // examined, such as a missing one, gives false.
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void renommer_sans_remplacer(const fs::path& src, const fs::path& dst, const std::string& nom_affiche) {
    bool fait = false;
    try {
        fait = tam_config::renommer_sans_remplacer(src, dst);
    } catch (const tam_config::Erreur& e) {
        // Rethrown as the library's own type, so that callers catching ErreurFichier see it; a
        // taken name comes back as false instead.
        throw ErreurFichier(e.what());
    }
    if (!fait) throw ExisteDeja(nom_affiche);
}

std::string copier_vers(const fs::path& src, const fs::path& dossier, std::string_view nom) {
    // nom_libre only proposes a name, and another file may take it before the copy starts. The
    // exclusive copy then returns false and the next round asks for a new name; a real failure
    // throws at once.
    for (int essai = 0; essai < ESSAIS_NOMS; ++essai) {
        const std::string choisi = nom_libre(dossier, nom);
        try {
            if (tam_config::copier_sans_remplacer(src, dossier / choisi)) return choisi;
        } catch (const tam_config::Erreur& e) {
            throw ErreurFichier(e.what());
        }
    }
    echec_systeme(EEXIST, "fic_creer", dossier / std::string(nom));
}

std::string deplacer_vers(const fs::path& src, const fs::path& dossier, std::string_view nom) {
    for (int essai = 0; essai < ESSAIS_NOMS; ++essai) {
        const std::string choisi = nom_libre(dossier, nom);
        // The check and the rename are one system call, so no file can slip in at the target
        // between them.
        if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, (dossier / choisi).c_str(), RENAME_NOREPLACE) == 0) {
            return choisi;
        }
        // EXDEV leaves the loop for the copy below, EEXIST asks for another name, and EINVAL or
        // ENOSYS falls through to the helper; other errors are final.
        if (errno == EXDEV) break;
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS) echec_systeme(errno, "fic_deplacer", src);
        // A file system without exclusive renames: the shared helper knows the other way.
        renommer_sans_remplacer(src, dossier / choisi, choisi);
        return choisi;
    }
    // Across devices: a copy (mode and times kept), then the source goes.
    const std::string choisi = copier_vers(src, dossier, nom);
    if (::unlink(src.c_str()) != 0) {
        // Saved first, because the unlink that takes the copy back may overwrite errno.
        const int err = errno;
        ::unlink((dossier / choisi).c_str());
        echec_systeme(err, "fic_retirer", src);
    }
    return choisi;
}

} // namespace tam_library
