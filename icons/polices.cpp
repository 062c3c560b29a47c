// Font substitution (see polices.h).
#include "icons/polices.h"

#include <QFont>
#include <QFontDatabase>

namespace tam_icons {

// Puts Inter first and the platform's general font second, then registers that order with Qt.
QStringList substituts_segoe_ui() {
    QStringList familles = {QStringLiteral("Inter")};
    const QString defaut = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    // An empty name or Inter itself is skipped, so the list holds one or two families.
    if (!defaut.isEmpty() && !familles.contains(defaut)) familles.push_back(defaut);
    return familles;
}

void installer_substitutions_polices() {
    QFont::insertSubstitutions(QStringLiteral("Segoe UI"), substituts_segoe_ui());
}

} // namespace tam_icons
