// Entry point of the icon tests that paint: pixmaps, fonts and SVG rendering need a GUI application,
// made once per test process on the offscreen platform, with the program's font substitutions.
// The process gets a home and XDG folders of its own, so nothing reaches the real home folder.
#include "icons/polices.h"
#include "tests/outils/environnement_qt.h"

#include <QGuiApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir maison;
    if (!tam_tests::isoler_environnement_qt(maison)) return 1;

    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    return RUN_ALL_TESTS();
}
