// The drag picture of a sound, on real pixels: its size at pixel ratio 2, the badge in the sound's
// colour (its category's when it has none) whose halo is cut at the picture's edges, a logo
// stretched over the whole square, and a logo that does not load giving the badge.
#include "sons_roue.h"

#include "library/constantes.h"
#include "widgets/etat.h"
#include "widgets/roue/apercu_son.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace tam_widgets;
using tam_tests::son_roue;

namespace {

std::optional<QPixmap> logo_large(const QString& fichier) {
    if (fichier != QLatin1String("logos_police/large.png")) return std::nullopt;
    QPixmap pm(80, 40);
    pm.fill(QColor(20, 40, 220));
    return pm;
}

class Apercu : public ::testing::Test {
protected:
    void SetUp() override { _pixmap_logo = logo_large; }
    void TearDown() override { _pixmap_logo = ancien_; }
    ChargeurLogo ancien_ = _pixmap_logo;
};

QImage pixels(const QPixmap& pm) { return pm.toImage().convertToFormat(QImage::Format_ARGB32); }

tam_library::PtrSon son_sans_couleur(const std::string& icone) {
    const tam_config::Reglages meta = {{"icone", icone}, {"volume", 1.0}};
    return std::make_shared<tam_library::Son>("Police/x.mp3", "/nulle/part/x.mp3", "Police", 1, 0, meta);
}

} // namespace

TEST_F(Apercu, LImageMesureSaTailleLogiqueAuRapportDeux) {
    for (const int taille : {64, 100, 17}) {
        const QPixmap pm = apercu_son(*son_roue("s"), taille);
        EXPECT_EQ(pm.size(), QSize(2 * taille, 2 * taille));
        EXPECT_EQ(pm.devicePixelRatio(), 2.0);
        EXPECT_EQ(pm.deviceIndependentSize(), QSizeF(taille, taille));
    }
    EXPECT_EQ(apercu_son(*son_roue("s")).deviceIndependentSize(), QSizeF(64, 64));
}

TEST_F(Apercu, LaPastilleALaCouleurDuSonEtSonHaloEstCoupeAuxBords) {
    const QImage propre = pixels(apercu_son(*son_roue("s", "sirene", {200, 60, 90}), 64));
    // The corners lie 0.707 × taille from the centre, beyond the halo (0.684 × taille); the middles
    // of the edges lie within it.
    for (const QPoint coin : {QPoint(0, 0), QPoint(127, 0), QPoint(0, 127), QPoint(127, 127)})
        EXPECT_EQ(qAlpha(propre.pixel(coin)), 0) << coin.x() << "," << coin.y();
    for (const QPoint bord : {QPoint(64, 0), QPoint(0, 64), QPoint(127, 64), QPoint(64, 127)})
        EXPECT_GT(qAlpha(propre.pixel(bord)), 0) << bord.x() << "," << bord.y();
    // The disc's rim (radius 0.36 × taille) in the sound's colour: red above green and blue.
    const QRgb bord_disque = propre.pixel(64 + 46, 64);
    EXPECT_GT(qRed(bord_disque), qGreen(bord_disque));
    EXPECT_GT(qRed(bord_disque), qBlue(bord_disque));

    // Without a colour of its own, the sound is drawn in its category's colour.
    const auto sans = son_sans_couleur("sirene");
    const tam_library::Couleur cat = sans->couleur_effective();
    EXPECT_EQ(pixels(apercu_son(*sans, 64)), pixels(apercu_son(*son_roue("s", "sirene", cat), 64)));
    EXPECT_NE(pixels(apercu_son(*sans, 64)), propre);
}

TEST_F(Apercu, UnLogoCouvreToutLeCarreEtUnLogoAbsentDonneLaPastille) {
    const QImage logo = pixels(apercu_son(*son_roue("s", "img:logos_police/large.png"), 64));
    // Stretched to the square, not fitted into it: the corners are the logo's colour.
    for (const QPoint p : {QPoint(1, 1), QPoint(126, 1), QPoint(1, 126), QPoint(126, 126), QPoint(64, 64)}) {
        const QRgb c = logo.pixel(p);
        EXPECT_EQ(qAlpha(c), 255) << p.x() << "," << p.y();
        EXPECT_GT(qBlue(c), 200);
        EXPECT_LT(qRed(c), 40);
    }
    // A logo that does not load: the badge, transparent corners and a drawn middle.
    const QImage absent = pixels(apercu_son(*son_roue("s", "img:logos_police/absent.png"), 64));
    EXPECT_EQ(qAlpha(absent.pixel(0, 0)), 0);
    EXPECT_GT(qAlpha(absent.pixel(64 + 46, 64)), 0);
    EXPECT_NE(absent, logo);
}
