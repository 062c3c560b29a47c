// Test support for the programs that make a Qt application: the offscreen platform unless the test
// asks for another (a test never opens a window on the developer's screen, even when run by hand),
// and a home, XDG and runtime folder of the process's own, so nothing reaches the real home folder.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

namespace tam_tests {

// Points HOME, XDG_CONFIG_HOME, XDG_CACHE_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR into `maison`,
// which must outlive the application. False when the folder could not be made.
inline bool isoler_environnement_qt(const QTemporaryDir& maison) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!maison.isValid()) return false;
    const QString racine = maison.path();
    qputenv("HOME", racine.toUtf8());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        const QString dossier = racine + u'/' + QString::fromLatin1(variable).toLower();
        QDir().mkpath(dossier);
        qputenv(variable, dossier.toUtf8());
    }
    // QTemporaryDir makes its folder readable by its owner only, as the runtime folder must be.
    qputenv("XDG_RUNTIME_DIR", racine.toUtf8());
    return true;
}

} // namespace tam_tests
