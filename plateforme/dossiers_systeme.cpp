// Folder look-ups of the desktop (see dossiers_systeme.h).
#include "plateforme/dossiers_systeme.h"

#include <QStandardPaths>
#include <QString>

#include <errno.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace tam_plateforme {

namespace fs = std::filesystem;

namespace {

// Finds the user's folders and the running program from the environment, Qt, the password database
// and /proc/self/exe. Look-ups that fail give an empty optional, but dossier_executable falls back
// to the current folder and programme_courant to the /proc link. Nothing is cached here, so each
// call asks again.
constexpr const char* SOI = "/proc/self/exe";

std::optional<std::string> variable(const char* nom) {
    const char* valeur = std::getenv(nom);
    // An empty variable counts as unset, so callers move on to their next source.
    if (valeur == nullptr || *valeur == '\0') return std::nullopt;
    return std::string(valeur);
}

} // namespace

std::optional<fs::path> dossier_roaming() {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG base directory rules say.
    if (auto xdg = variable("XDG_CONFIG_HOME"); xdg && fs::path(*xdg).is_absolute()) return fs::path(*xdg);
    if (auto home = variable("HOME")) return fs::path(*home) / ".config";
    return std::nullopt;
}

std::optional<fs::path> dossier_documents_connu() {
    const QString chemin = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (chemin.isEmpty()) return std::nullopt;
    return fs::path(chemin.toStdString());
}

std::optional<fs::path> dossier_profil() {
    if (auto home = variable("HOME")) return fs::path(*home);
    // getpwuid returns storage that a later call may overwrite, so the folder is copied into a
    // path at once.
    if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr && *pw->pw_dir != '\0') {
        return fs::path(pw->pw_dir);
    }
    return std::nullopt;
}

std::optional<fs::path> chemin_executable() {
    std::error_code err;
    fs::path exe = fs::read_symlink("/proc/self/exe", err);
    if (err || exe.empty()) return std::nullopt;
    return exe;
}

fs::path dossier_executable() {
    std::error_code err;
    const fs::path exe = fs::read_symlink("/proc/self/exe", err);
    if (err) return fs::current_path(err);
    return exe.parent_path();
}

ProgrammeLance programme_courant() {
    // These defaults stand on the early return, and each is replaced only once something better is
    // known.
    ProgrammeLance p{SOI, program_invocation_short_name};
    std::error_code err;
    const fs::path exe = fs::read_symlink(SOI, err);
    if (err || exe.empty()) return p;
    // The kernel marks a removed file's link " (deleted)"; the name stays the file's own.
    std::string nom = exe.filename().string();
    constexpr std::string_view EFFACE = " (deleted)";
    // "tambrel (deleted)" has 17 characters; dropping the 10 of the mark leaves "tambrel".
    if (nom.ends_with(EFFACE)) nom.resize(nom.size() - EFFACE.size());
    if (!nom.empty()) p.nom = nom;
    struct stat lance {}, fichier {};
    // stat through the link reaches the running file even when its path is gone. Device and inode
    // must both match, since inode numbers are unique only within one file system; a new file put
    // at the same path differs, and chemin stays SOI.
    if (::stat(SOI, &lance) == 0 && ::stat(exe.c_str(), &fichier) == 0 && lance.st_dev == fichier.st_dev &&
        lance.st_ino == fichier.st_ino)
        p.chemin = exe;
    return p;
}

ProgrammeLance programme_a_lancer(const fs::path& chemin) {
    if (chemin.empty()) return programme_courant();
    return {chemin, chemin.filename().string()};
}

} // namespace tam_plateforme
