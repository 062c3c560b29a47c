// The screen of an overlay: a monitor's centre in physical pixels against Qt's mixed geometry (a
// physical corner, a device-independent size), its name as the second choice, and lifting a
// window that has no native window yet.
#include "widgets/roue/ecrans.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

using namespace tam_widgets;
using tam_systeme::InfosEcran;

namespace {

// A at 1:1 covers x 0 … 1919; B at 2:1 starts at 1920 and covers 1280 × 2 by 720 × 2 pixels.
const std::vector<GeometrieEcran> DEUX = {
    {QRect(0, 0, 1920, 1080), 1.0, "A"},
    {QRect(1920, 0, 1280, 720), 2.0, "B"},
};

InfosEcran info(int x, int y, const std::string& nom = "") { return {nom, {x, y}, {}}; }

} // namespace

TEST(EcransOverlay, LeCentreChoisitLEcranParSesPixelsPhysiques) {
    struct Cas {
        int x, y;
        std::string nom;
        std::optional<std::size_t> attendu;
    };
    const Cas cas[] = {
        {1919, 500, "", 0}, {1920, 500, "", 1}, {4479, 1439, "", 1}, {0, 0, "", 0},
        // Right and bottom edges lie outside: off every screen, the name decides.
        {4480, 100, "", std::nullopt}, {2000, 1440, "", std::nullopt}, {4480, 100, "B", 1},
        {-1, 10, "A", 0}, {-1, 10, "C", std::nullopt},
        // A centre on a screen wins over the name.
        {100, 100, "B", 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(indice_ecran(DEUX, info(c.x, c.y, c.nom)), c.attendu) << c.x << "," << c.y << " " << c.nom;
    EXPECT_EQ(indice_ecran(DEUX, std::optional<InfosEcran>{}), std::nullopt);
}

TEST(EcransOverlay, UnNomSeulChoisitParLeNomExact) {
    EXPECT_EQ(indice_ecran(DEUX, QString("B")), 1u);
    EXPECT_EQ(indice_ecran(DEUX, QString("b")), std::nullopt);
    EXPECT_EQ(indice_ecran(DEUX, QString()), std::nullopt);
}

TEST(EcransOverlay, SansCorrespondanceCEstLEcranPrincipal) {
    EXPECT_EQ(ecran_qt(std::optional<InfosEcran>{}), QGuiApplication::primaryScreen());
    EXPECT_EQ(ecran_qt(info(-100000, -100000, "aucun")), QGuiApplication::primaryScreen());
    EXPECT_EQ(ecran_qt(QString()), QGuiApplication::primaryScreen());
    const QString nom = QGuiApplication::primaryScreen()->name();
    EXPECT_EQ(ecran_qt(nom), QGuiApplication::primaryScreen());
}

TEST(EcransOverlay, UneFenetreSansFenetreNativeEstLaisseeTelleQuelle) {
    QWidget w;
    au_dessus_du_jeu(&w);
    au_dessus_du_jeu(nullptr);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(w.testAttribute(Qt::WA_WState_Created));
}
