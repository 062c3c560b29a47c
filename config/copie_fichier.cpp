// Exclusive renames and copies through a temporary file (see copie_fichier.h).
#include "config/copie_fichier.h"

#include "config/erreur.h"
#include "config/i18n.h"
#include "config/ecriture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace tam_config {

namespace fs = std::filesystem;

namespace {

// Raises the text `cle` of the interface's language, filled with the path and the system's text.
[[noreturn]] void echec(std::string_view cle, const fs::path& chemin, int code) {
    throw Erreur(tam_i18n::t(cle, chemin.string(), std::strerror(code)).toStdString());
}

// Closes a descriptor on every way out.
struct Descripteur {
    int fd = -1;
    ~Descripteur() {
        if (fd >= 0) ::close(fd);
    }
};

// A new, empty file beside `cible`, created exclusively under a name that no sound or logo scan
// takes for one of its own (hidden, no known extension).
std::pair<int, fs::path> creer_temporaire(const fs::path& cible) {
    static std::atomic<unsigned> compteur{0};
    const fs::path dossier = cible.has_parent_path() ? cible.parent_path() : fs::path(".");
    for (int essai = 0;; ++essai) {
        const fs::path nom = dossier / ("." + cible.filename().string() + ".copie-" + std::to_string(::getpid()) +
                                        "-" + std::to_string(compteur++));
        const int fd = ::open(nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return {fd, nom};
        if (errno != EEXIST || essai >= 100) echec("copie_creation", nom, errno);
    }
}

// Copies every byte of `source` into `fd`, then the mode and the times; 0 or the error number.
int recopier(int source, int fd, const struct stat& infos) {
    std::array<char, 1 << 16> tampon;
    for (;;) {
        const ssize_t n = ::read(source, tampon.data(), tampon.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        if (const int code = tam_journal::ecrire_tout(fd, std::string_view(tampon.data(), static_cast<std::size_t>(n))); code != 0)
            return code;
    }
    if (::fchmod(fd, infos.st_mode & 07777) != 0) return errno;
    const struct timespec temps[2] = {infos.st_atim, infos.st_mtim};
    if (::futimens(fd, temps) != 0) return errno;
    if (::fsync(fd) != 0) return errno;
    return 0;
}

} // namespace

bool renommer_sans_remplacer(const fs::path& source, const fs::path& cible) {
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, cible.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) echec("copie_renommage", cible, errno);
    // A file system without exclusive renames: a second name is just as exclusive.
    if (::link(source.c_str(), cible.c_str()) == 0) {
        ::unlink(source.c_str());
        return true;
    }
    if (errno == EEXIST) return false;
    echec("copie_renommage", cible, errno);
}

bool copier_sans_remplacer(const fs::path& source, const fs::path& cible) {
    std::error_code err;
    if (fs::exists(fs::symlink_status(cible, err))) return false;

    Descripteur entree;
    // Opened without blocking, so that a named pipe given as the source cannot hang the caller.
    entree.fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (entree.fd < 0) echec("copie_lecture", source, errno);
    struct stat infos {};
    if (::fstat(entree.fd, &infos) != 0) echec("copie_lecture", source, errno);
    if (!S_ISREG(infos.st_mode)) echec("copie_source", source, EISDIR);
    ::fcntl(entree.fd, F_SETFL, ::fcntl(entree.fd, F_GETFL) & ~O_NONBLOCK);

    auto [fd, temporaire] = creer_temporaire(cible);
    int code = recopier(entree.fd, fd, infos);
    if (::close(fd) != 0 && code == 0) code = errno;
    if (code != 0) {
        ::unlink(temporaire.c_str());
        echec("copie_cible", cible, code);
    }
    try {
        if (renommer_sans_remplacer(temporaire, cible)) return true;
    } catch (...) {
        ::unlink(temporaire.c_str());
        throw;
    }
    ::unlink(temporaire.c_str());
    return false;
}

} // namespace tam_config
