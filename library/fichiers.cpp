// File-system steps of the library's operations (see fichiers.h).
#include "library/fichiers.h"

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

// rename() that refuses an existing target: 0 or an errno value. Where the file system cannot
// refuse in the call itself (some network file systems), the target is tested just before.
int renommer_exclusif(const fs::path& src, const fs::path& dst) {
    if (::renameat2(AT_FDCWD, src.c_str(), AT_FDCWD, dst.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    struct stat st {};
    if (::lstat(dst.c_str(), &st) == 0) return EEXIST;
    return ::rename(src.c_str(), dst.c_str()) == 0 ? 0 : errno;
}

class Descripteur {
public:
    explicit Descripteur(int fd = -1) : fd_(fd) {}
    ~Descripteur() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descripteur(const Descripteur&) = delete;
    Descripteur& operator=(const Descripteur&) = delete;
    int get() const { return fd_; }
    // Closes now and tells whether the data reached the file system.
    int fermer() {
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Copies the whole content; 0 or an errno value.
int copier_contenu(int de, int vers) {
    bool noyau = true;
    while (noyau) {
        const ssize_t n = ::copy_file_range(de, nullptr, vers, nullptr, 1 << 30, 0);
        if (n == 0) return 0;
        if (n > 0) continue;
        if (errno == EINTR) continue;
        if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
        noyau = false;
    }
    char tampon[1 << 16];
    while (true) {
        const ssize_t lu = ::read(de, tampon, sizeof tampon);
        if (lu == 0) return 0;
        if (lu < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        ssize_t ecrit = 0;
        while (ecrit < lu) {
            const ssize_t n = ::write(vers, tampon + ecrit, static_cast<std::size_t>(lu - ecrit));
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            ecrit += n;
        }
    }
}

} // namespace

void echec_systeme(int err, std::string_view action, const fs::path& chemin) {
    throw ErreurFichier(std::string(action) + " « " + nom_lisible(chemin.string()) + " » : " +
                        std::generic_category().message(err));
}

void creer_dossiers(const fs::path& dossier) {
    std::error_code err;
    fs::create_directories(dossier, err);
    if (!err) return;
    std::error_code err_etat;
    const auto etat = fs::status(dossier, err_etat);
    if (!err_etat && fs::exists(etat) && !fs::is_directory(etat)) {
        throw ExisteDeja(dossier.filename().string());
    }
    echec_systeme(err.value(), "Impossible de créer le dossier", dossier);
}

bool meme_entree(const fs::path& a, const fs::path& b) {
    struct stat sa {}, sb {};
    if (::lstat(a.c_str(), &sa) != 0 || ::lstat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void renommer_sans_remplacer(const fs::path& src, const fs::path& dst, const std::string& nom_affiche) {
    const int err = renommer_exclusif(src, dst);
    if (err == EEXIST || err == ENOTEMPTY) throw ExisteDeja(nom_affiche);
    if (err != 0) echec_systeme(err, "Impossible de renommer", src);
}

std::string copier_vers(const fs::path& src, const fs::path& dossier, std::string_view nom) {
    // Non-blocking so that a named pipe given as a source cannot hang the GUI thread.
    Descripteur de(::open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (de.get() < 0) echec_systeme(errno, "Impossible de lire", src);
    struct stat st {};
    if (::fstat(de.get(), &st) != 0) echec_systeme(errno, "Impossible de lire", src);
    ::fcntl(de.get(), F_SETFL, ::fcntl(de.get(), F_GETFL) & ~O_NONBLOCK);
    if (!S_ISREG(st.st_mode)) echec_systeme(EISDIR, "Impossible de copier", src);

    std::string choisi;
    int fd = -1;
    for (int essai = 0; fd < 0; ++essai) {
        choisi = nom_libre(dossier, nom);
        fd = ::open((dossier / choisi).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        const int err = errno;
        if (fd < 0 && (err != EEXIST || essai + 1 >= ESSAIS_NOMS)) {
            echec_systeme(err, "Impossible de créer", dossier / choisi);
        }
    }
    Descripteur vers(fd);
    const fs::path cible = dossier / choisi;
    int err = copier_contenu(de.get(), vers.get());
    if (err == 0 && ::fchmod(vers.get(), st.st_mode & 07777) != 0) err = errno;
    const struct timespec temps[2] = {st.st_atim, st.st_mtim};
    if (err == 0 && ::futimens(vers.get(), temps) != 0) err = errno;
    if (err == 0) err = vers.fermer();
    if (err != 0) {
        // A truncated copy would show up as a sound of its own.
        ::unlink(cible.c_str());
        echec_systeme(err, "Impossible de copier vers", cible);
    }
    return choisi;
}

std::string deplacer_vers(const fs::path& src, const fs::path& dossier, std::string_view nom) {
    for (int essai = 0;; ++essai) {
        const std::string choisi = nom_libre(dossier, nom);
        const int err = renommer_exclusif(src, dossier / choisi);
        if (err == 0) return choisi;
        if (err == EEXIST && essai + 1 < ESSAIS_NOMS) continue;
        if (err != EXDEV) echec_systeme(err, "Impossible de déplacer", src);
        break;
    }
    const std::string choisi = copier_vers(src, dossier, nom);
    if (::unlink(src.c_str()) != 0) {
        const int err = errno;
        ::unlink((dossier / choisi).c_str());
        echec_systeme(err, "Impossible de retirer", src);
    }
    return choisi;
}

} // namespace tam_library
