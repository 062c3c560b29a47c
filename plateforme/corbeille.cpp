// The user's trash folder, made before a file is sent to it (see corbeille.h).
#include "plateforme/corbeille.h"

#include <QStandardPaths>
#include <QString>

#include <system_error>

namespace tam_plateforme {

namespace fs = std::filesystem;

bool preparer_corbeille() {
    const QString donnees = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (donnees.isEmpty()) return false;
    const fs::path dossier(donnees.toStdString());
    const fs::path corbeille = dossier / "Trash";
    std::error_code err;
    if (!fs::is_directory(corbeille, err)) {
        fs::create_directories(dossier, err);
        if (err || !fs::create_directory(corbeille, err) || err) return false;
        // The trash holds what the user deleted: only the user may read it.
        fs::permissions(corbeille, fs::perms::owner_all, err);
    }
    return fs::is_directory(corbeille, err);
}

} // namespace tam_plateforme
