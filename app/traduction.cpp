// Qt's translations (see traduction.h).
#include "app/traduction.h"

#include "config/journal.h"
#include "config/reglages.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tambrel {

namespace {

// The name that marks the translators installed here among the application's children: they
// are the ones a language switch takes away.
const QString NOM_TRADUCTEUR = QStringLiteral("tambrel-traduction-qt");

void retirer(QCoreApplication& app) {
    for (QTranslator* traducteur : app.findChildren<QTranslator*>(NOM_TRADUCTEUR, Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(traducteur);
        delete traducteur;
    }
}

} // namespace

void traduire_qt(QCoreApplication& app, std::string_view langue) {
    try {
        retirer(app);
        // Any other code counts as French, the program's first language.
        if (langue == "en") return;
        const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        for (const char* base : {"qtbase", "qt"}) {
            auto* traducteur = new QTranslator(&app);
            traducteur->setObjectName(NOM_TRADUCTEUR);
            if (traducteur->load(QLocale(QLocale::French), QString::fromLatin1(base), QStringLiteral("_"), dossier))
                QCoreApplication::installTranslator(traducteur);
            else
                delete traducteur;
        }
    } catch (const std::exception& e) {
        tam_journal::diagnostic(std::string("Traduction Qt : ") + e.what());
    }
}

void traduire_qt(QApplication& app) {
    try {
        const auto langue = tam_config::lire<std::optional<std::string>>(tam_config::charger(), "langue", std::nullopt);
        // None or an empty code counts as French.
        traduire_qt(app, langue.value_or(std::string()));
    } catch (const std::exception& e) {
        tam_journal::diagnostic(std::string("Traduction Qt : ") + e.what());
    }
}

} // namespace tambrel
