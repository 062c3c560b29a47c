// The user's trash folder, made before a file is sent to it, and the trash that serves a file of
// another disk (see corbeille.h).
#include "plateforme/corbeille.h"

#include <QStandardPaths>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace tam_plateforme {

namespace fs = std::filesystem;

namespace {

bool disque_de(const fs::path& chemin, dev_t& disque) {
    struct stat etat {};
    if (::stat(chemin.c_str(), &etat) != 0) return false;
    disque = etat.st_dev;
    return true;
}

// A real folder (not a link) that this user may write into.
bool dossier_inscriptible(const fs::path& dossier) {
    struct stat etat {};
    return ::lstat(dossier.c_str(), &etat) == 0 && S_ISDIR(etat.st_mode) && ::access(dossier.c_str(), W_OK | X_OK) == 0;
}

} // namespace

fs::path dossier_corbeille() {
    const QString donnees = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (donnees.isEmpty()) return {};
    return fs::path(donnees.toStdString()) / "Trash";
}

bool preparer_corbeille() {
    const fs::path corbeille = dossier_corbeille();
    if (corbeille.empty()) return false;
    const fs::path dossier = corbeille.parent_path();
    std::error_code err;
    if (!fs::is_directory(corbeille, err)) {
        fs::create_directories(dossier, err);
        if (err || !fs::create_directory(corbeille, err) || err) return false;
        // The trash holds what the user deleted: only the user may read it.
        fs::permissions(corbeille, fs::perms::owner_all, err);
    }
    return fs::is_directory(corbeille, err);
}

bool corbeille_pour(const fs::path& fichier, const fs::path& corbeille) {
    std::error_code err;
    fs::path dossier = fs::absolute(fichier, err).parent_path();
    if (err) return false;
    dev_t disque = 0;
    dev_t disque_corbeille = 0;
    if (!disque_de(dossier, disque)) return false;
    if (disque_de(corbeille, disque_corbeille) && disque_corbeille == disque) return dossier_inscriptible(corbeille);

    // The top of the file's disk: the last folder up the path that is still on it.
    for (fs::path parent = dossier.parent_path(); parent != dossier; parent = dossier.parent_path()) {
        dev_t d = 0;
        if (!disque_de(parent, d) || d != disque) break;
        dossier = parent;
    }
    const std::string uid = std::to_string(::getuid());
    struct stat partagee {};
    const fs::path commune = dossier / ".Trash";
    if (::lstat(commune.c_str(), &partagee) == 0 && S_ISDIR(partagee.st_mode) && (partagee.st_mode & S_ISVTX) != 0 &&
        dossier_inscriptible(commune / uid))
        return true;
    return dossier_inscriptible(dossier / (".Trash-" + uid));
}

} // namespace tam_plateforme
