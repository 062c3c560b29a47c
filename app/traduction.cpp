// Qt's translations (see traduction.h).
#include "app/traduction.h"

#include "config/journal.h"
#include "config/reglages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tambrel {

void traduire_qt(QApplication& app) {
    try {
        const auto langue = tam_config::lire<std::optional<std::string>>(tam_config::charger(), "langue", std::nullopt);
        // Any other code, none or an empty one counts as French, the program's first language.
        if (langue && *langue == "en") return;
        const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const char* base : {"qtbase", "qt"}) {
            auto* traducteur = new QTranslator(&app);
            if (traducteur->load(QLocale(QLocale::French), QString::fromLatin1(base), QStringLiteral("_"), dossier))
                app.installTranslator(traducteur);
            else
                delete traducteur;
        }
    } catch (const std::exception& e) {
        tam_journal::diagnostic(std::string("Traduction Qt : ") + e.what());
    }
}

} // namespace tambrel
