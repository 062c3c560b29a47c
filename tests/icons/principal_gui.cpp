// Entry point of the icon tests that paint: pixmaps, fonts and SVG rendering need a GUI application,
// made once per test process on the offscreen platform, with the program's font substitutions.
#include "icons/polices.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A test never opens a window on the developer's screen, even when run by hand.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    return RUN_ALL_TESTS();
}
