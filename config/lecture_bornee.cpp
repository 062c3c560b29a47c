// Reading a file of bounded size, only when it is a regular file, and keeping an unusable one
// aside (see lecture_bornee.h).
#include "config/lecture_bornee.h"

#include "config/erreur.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace tam_config {

namespace fs = std::filesystem;

namespace {

std::string genre_de(mode_t mode) {
    if (S_ISDIR(mode)) return "un dossier";
    if (S_ISFIFO(mode)) return "un tube nommé";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "un périphérique";
    if (S_ISSOCK(mode)) return "une prise de communication";
    return "autre chose";
}

FichierLu inutilisable(std::string raison) {
    FichierLu f;
    f.etat = FichierLu::Etat::inutilisable;
    f.raison = std::move(raison);
    return f;
}

std::string pas_ordinaire(mode_t mode) { return "ce n'est pas un fichier ordinaire, mais " + genre_de(mode); }

std::string trop_grand(std::uintmax_t limite) {
    return "plus de " + std::to_string(limite / (1024 * 1024)) + " Mo";
}

// A free name beside `chemin` for the copy of an unusable file.
fs::path nom_de_cote(const fs::path& chemin) {
    fs::path candidat = chemin.string() + ".illisible";
    std::error_code err;
    for (int n = 2; fs::exists(fs::symlink_status(candidat, err)); ++n) {
        candidat = chemin.string() + ".illisible-" + std::to_string(n);
    }
    return candidat;
}

} // namespace

FichierLu lire_fichier_borne(const fs::path& chemin, std::uintmax_t limite) {
    struct stat st {};
    if (::stat(chemin.c_str(), &st) != 0) {
        // A path that does not exist, a link to nothing yet: no file; a loop of links, a folder
        // that refuses its search: a file that cannot be used.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return inutilisable(std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) return inutilisable(pas_ordinaire(st.st_mode));
    if (static_cast<std::uintmax_t>(st.st_size) > limite) return inutilisable(trop_grand(limite));
    // Not blocking, in case a pipe took the file's place since: the check below then refuses it.
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return inutilisable(std::strerror(errno));
    FichierLu f;
    f.etat = FichierLu::Etat::lu;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return inutilisable(pas_ordinaire(st.st_mode));
    }
    f.contenu.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t lus = 0;
    while (true) {
        if (lus == f.contenu.size()) {
            // The file grew while it was read.
            if (lus > limite) break;
            f.contenu.resize(std::min<std::uintmax_t>(2 * lus, limite + 1));
        }
        const ssize_t n = ::read(fd, f.contenu.data() + lus, f.contenu.size() - lus);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return inutilisable(std::strerror(code));
        }
        if (n == 0) break;
        lus += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (lus > limite) return inutilisable(trop_grand(limite));
    f.contenu.resize(lus);
    return f;
}

std::optional<fs::path> mettre_de_cote(const fs::path& chemin) {
    struct stat lien {};
    if (::lstat(chemin.c_str(), &lien) != 0) return std::nullopt;
    struct stat fin {};
    const bool ordinaire = ::stat(chemin.c_str(), &fin) == 0 && S_ISREG(fin.st_mode);
    if (S_ISLNK(lien.st_mode) && !ordinaire) return std::nullopt;
    const fs::path copie = nom_de_cote(chemin);
    if (!ordinaire) {
        // Moving a name aside opens nothing: a pipe, a device node or a folder keeps what it is.
        if (::renameat2(AT_FDCWD, chemin.c_str(), AT_FDCWD, copie.c_str(), RENAME_NOREPLACE) != 0) {
            throw Erreur("Fichier inutilisable non remplacé : impossible de le mettre de côté sous « " +
                         copie.string() + " » (" + std::strerror(errno) + ")");
        }
        return copie;
    }
    // A second name for the same file costs nothing and works even when the file cannot be read;
    // for a linked file, a name for the file the link leads to, which the save replaces.
    if (::linkat(AT_FDCWD, chemin.c_str(), AT_FDCWD, copie.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        std::error_code err;
        fs::copy_file(chemin, copie, fs::copy_options::none, err);
        if (err) {
            throw Erreur("Fichier inutilisable non remplacé : impossible de le garder sous « " + copie.string() +
                         " » (" + err.message() + ")");
        }
    }
    return copie;
}

} // namespace tam_config
