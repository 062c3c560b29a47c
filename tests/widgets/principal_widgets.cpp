// Entry point of the widget tests: widgets need a QApplication, made once per test process with
// the program's font substitutions, on the offscreen platform unless the test asks for another.
// The process gets a home and XDG folders of its own, so nothing reaches the real home folder.
#include "icons/polices.h"
#include "tests/outils/environnement_qt.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QTemporaryDir maison;
    if (!tam_tests::isoler_environnement_qt(maison)) return 1;

    testing::InitGoogleTest(&argc, argv);
    // Listing the cases needs no display (none may run yet while the cases are discovered).
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    QApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    return RUN_ALL_TESTS();
}
