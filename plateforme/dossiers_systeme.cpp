// Folder look-ups of the desktop (see dossiers_systeme.h).
#include "plateforme/dossiers_systeme.h"

#include <QStandardPaths>
#include <QString>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace tam_plateforme {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> variable(const char* nom) {
    const char* valeur = std::getenv(nom);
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

} // namespace tam_plateforme
