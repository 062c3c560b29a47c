// The window's size on a primary screen whose available area is 1024 × 600 (the program's run sets
// that screen): both its minimum and its size are the area less 40 × 60 pixels.
#include "tests/app/fixture_fenetre.h"

#include <QGuiApplication>
#include <QScreen>

using namespace tam_tests;

namespace {

using EcranEtroit = FixtureFenetre;

TEST_F(EcranEtroit, UnEcranDe1024Sur600DonneUneFenetreDe984Sur540) {
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 600));
    appareils_standard();
    tambrel::Fenetre f;
    EXPECT_EQ(f.minimumSize(), QSize(984, 540));
    EXPECT_EQ(f.size(), QSize(984, 540));
}

} // namespace
