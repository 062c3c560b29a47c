// The wheel's centre logo (see logo_roue.h).
#include "widgets/roue/logo_roue.h"

#include "config/dossiers.h"
#include "icons/icone_app.h"

#include <QIcon>
#include <QString>

#include <exception>
#include <system_error>

namespace tam_widgets {

namespace {

std::optional<QPixmap> non_nul(const QPixmap& pm) {
    if (pm.isNull()) return std::nullopt;
    return pm;
}

// A picture of at most the logo's size, at ratio 1 whatever the screen.
QPixmap a_la_taille(const QIcon& icone) { return icone.pixmap(QSize(COTE_LOGO_ROUE, COTE_LOGO_ROUE), 1.0); }

// The icon file's picture in `dossier` when it is a readable regular file, else the badge.
std::optional<QPixmap> _charger_logo_roue(const std::filesystem::path& dossier) {
    std::optional<QPixmap> logo;
    try {
        const std::filesystem::path fichier = dossier / FICHIER_LOGO_ROUE;
        std::error_code e;
        if (std::filesystem::is_regular_file(fichier, e))
            logo = non_nul(a_la_taille(QIcon(QString::fromStdString(fichier.string()))));
    } catch (const std::exception&) {
        logo.reset();
    }
    if (logo) return logo;
    try {
        return non_nul(a_la_taille(tam_icons::icone_app()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<QPixmap> logo_de_la_roue() {
    // Filled once and never freed: a first answer of none is never retried, and the picture must
    // not outlive the application in a static destructor.
    static const auto* const _LOGO_TAM = new std::optional<QPixmap>([] {
        std::filesystem::path dossier;
        try {
            dossier = tam_config::dossier_app();
        } catch (const std::exception&) {
            // No program folder: the badge is drawn instead.
        }
        return _charger_logo_roue(dossier);
    }());
    return *_LOGO_TAM;
}

} // namespace tam_widgets
