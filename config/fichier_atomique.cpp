// Temporary file, flush to disk, atomic rename (see fichier_atomique.h).
#include "config/fichier_atomique.h"

#include "config/erreur.h"
#include "config/ecriture.h"
#include "config/i18n.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tam_config {

namespace fs = std::filesystem;

namespace {

// The failure is worded in the interface's language: a failed save shows it in the window.
[[noreturn]] void echec(std::string_view cle, const fs::path& chemin, int code) {
    throw Erreur(tam_i18n::t(cle, chemin.string(), std::strerror(code)).toStdString());
}

// As many links as the system itself follows in one path before it gives up.
constexpr int LIENS_MAX = 40;

} // namespace

fs::path fichier_reel(const fs::path& chemin) {
    fs::path p = chemin;
    for (int n = 0; n <= LIENS_MAX; ++n) {
        std::error_code err;
        if (!fs::is_symlink(fs::symlink_status(p, err))) return p;
        const fs::path lien = fs::read_symlink(p, err);
        if (err) return p;
        p = lien.is_absolute() ? lien : p.parent_path() / lien;
    }
    echec("ecrit_liens", chemin, ELOOP);
}

void ecrire_atomique(const fs::path& chemin, std::string_view contenu) {
    // Renaming over a link would put a plain file in its place: the file it leads to is replaced.
    const fs::path cible = fichier_reel(chemin);
    // Only a regular file is replaced: the rename would otherwise put a file in the place of a
    // device, a pipe or a folder that a link names (a link to /dev/zero would replace it).
    struct stat ancien {};
    const bool existe = ::lstat(cible.c_str(), &ancien) == 0;
    if (existe && !S_ISREG(ancien.st_mode)) {
        throw Erreur(tam_i18n::t("ecrit_pas_ordinaire", cible.string()).toStdString());
    }
    const fs::path temporaire = cible.string() + ".tmp";
    const int fd = ::open(temporaire.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) echec("copie_creation", temporaire, errno);

    // The file keeps its mode, and its owner can always read and write it: a file kept without
    // those rights could be read at no later start.
    struct stat cree {};
    const mode_t mode = existe ? ancien.st_mode : (::fstat(fd, &cree) == 0 ? cree.st_mode : mode_t{0600});
    ::fchmod(fd, (mode & 07777) | S_IRUSR | S_IWUSR);

    int code = tam_journal::ecrire_tout(fd, contenu);
    if (code == 0 && ::fsync(fd) != 0) code = errno;
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
        ::unlink(temporaire.c_str());
        echec("ecrit_ecriture", temporaire, code);
    }
    if (::rename(temporaire.c_str(), cible.c_str()) != 0) {
        code = errno;
        ::unlink(temporaire.c_str());
        echec("ecrit_remplacement", cible, code);
    }
    // The rename itself reaches the disk with the folder's entry.
    const fs::path dossier = cible.has_parent_path() ? cible.parent_path() : fs::path(".");
    if (const int d = ::open(dossier.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); d >= 0) {
        ::fsync(d);
        ::close(d);
    }
}

} // namespace tam_config
