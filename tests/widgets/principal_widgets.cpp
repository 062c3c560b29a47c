// Entry point of the widget tests: widgets need a QApplication, made once per test process with
// the program's font substitutions, on the offscreen platform unless the test asks for another.
// The process gets a home and XDG folders of its own, so nothing reaches the real home folder.
#include "icons/polices.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A test never opens a window on the developer's screen, even when run by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir maison;
    if (!maison.isValid()) return 1;
    const QString racine = maison.path();
    qputenv("HOME", racine.toUtf8());
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        const QString dossier = racine + u'/' + QString::fromLatin1(variable).toLower();
        QDir().mkpath(dossier);
        qputenv(variable, dossier.toUtf8());
    }
    // QTemporaryDir makes its folder readable by its owner only, as the runtime folder must be.
    qputenv("XDG_RUNTIME_DIR", racine.toUtf8());

    testing::InitGoogleTest(&argc, argv);
    // Listing the cases needs no display (none may run yet while the cases are discovered).
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    return RUN_ALL_TESTS();
}
