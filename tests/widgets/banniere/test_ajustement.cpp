// Fitting a picture into the band: full width, the bottom cropped before the top, and only on a
// band far wider than the picture allows a narrower, centred picture with feathered sides over a
// blurred and darkened copy of itself.
#include "outils_banniere.h"
#include "widgets/banniere/ajustement.h"
#include "widgets/banniere/banniere.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

using tam_widgets::Banniere;
using tam_widgets::ImageDiapo;

namespace {

const QColor FOND(10, 8, 20);
const QColor ROUGE(220, 30, 30);
const QColor BLEU(30, 30, 220);

// A picture whose left half is red and right half blue, read back as a slide.
ImageDiapo diapo(const tam_tests::Programme& programme, QSize taille) {
    QImage im(taille, QImage::Format_RGB32);
    im.fill(BLEU);
    for (int y = 0; y < taille.height(); ++y)
        for (int x = 0; x < taille.width() / 2; ++x) im.setPixelColor(x, y, ROUGE);
    programme.image("image.png", im);
    std::optional<ImageDiapo> d = ImageDiapo::ouvrir(programme.bannieres() / "image.png");
    if (!d) throw std::runtime_error("image illisible");
    return *d;
}

QImage bande(const ImageDiapo& d, int w, int h, double ratio = 1.0) {
    QImage im(QSize(w, h) * ratio, QImage::Format_ARGB32_Premultiplied);
    im.setDevicePixelRatio(ratio);
    im.fill(FOND);
    QPainter p(&im);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Banniere::_dessiner_image_defaut(p, w, h, ratio, d, Banniere::ROGNE_DIAPO_HAUT, Banniere::ROGNE_DIAPO_BAS);
    return im;
}

} // namespace

TEST(BanniereAjustement, LaGeometrieDesQuatreCas) {
    struct Cas {
        double iw, ih;
        int w, h;
        double k, dw, dh, x0, y0, coupe_bas;
        bool etroite;
    };
    const Cas cas[] = {
        // Fills the band exactly.
        {2000, 500, 1000, 250, 0.5, 1000, 250, 0, 0, 0, false},
        // Too tall: 32 off the bottom (its limit), the other 28 off the top, beyond the top limit.
        {1000, 400, 1000, 340, 1, 1000, 400, 0, -28, 32, false},
        // The wide case: as large as both limits allow, centred.
        {1600, 900, 1600, 320, 0.39950, 639.20, 359.55, 480.40, -10.79, 28.76, true},
        // Too wide: the band's lowest 10 px stay as they were.
        {3000, 300, 1000, 110, 1.0 / 3, 1000, 100, 0, 0, 0, false},
    };
    for (const Cas& c : cas) {
        const auto a = tam_widgets::ajuster_image(c.iw, c.ih, c.w, c.h, 0.03, 0.08);
        SCOPED_TRACE(testing::Message() << c.iw << " x " << c.ih << " in " << c.w << " x " << c.h);
        EXPECT_NEAR(a.k, c.k, 1e-4);
        EXPECT_NEAR(a.dw, c.dw, 0.01);
        EXPECT_NEAR(a.dh, c.dh, 0.01);
        EXPECT_NEAR(a.x0, c.x0, 0.01);
        EXPECT_NEAR(a.y0, c.y0, 0.01);
        EXPECT_NEAR(a.coupe_bas, c.coupe_bas, 0.01);
        EXPECT_EQ(a.etroite, c.etroite);
    }
    const auto large = tam_widgets::ajuster_image(1600, 900, 1600, 320, 0.03, 0.08);
    EXPECT_NEAR(large.cw, 1600, 1e-9);
    EXPECT_NEAR(large.ch, 900, 1e-9);
    EXPECT_NEAR(large.bord * large.dw, 76.70, 0.01);
    // A narrow drawn picture fades over 90 px at most.
    const auto etroite = tam_widgets::ajuster_image(2000, 900, 3000, 320, 0.03, 0.08);
    ASSERT_TRUE(etroite.etroite);
    EXPECT_NEAR(etroite.bord * etroite.dw, 90, 1e-9);
}

TEST(BanniereAjustement, UneImageTropLargeLaisseLeBasDuFond) {
    tam_tests::Programme programme;
    const ImageDiapo d = diapo(programme, QSize(3000, 300));
    for (const double ratio : {1.0, 2.0}) {
        const QImage im = bande(d, 1000, 110, ratio);
        auto pixel = [&](int x, int y) { return im.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio)); };
        EXPECT_TRUE(tam_tests::proche(pixel(200, 50), ROUGE)) << ratio;
        EXPECT_TRUE(tam_tests::proche(pixel(800, 98), BLEU)) << ratio;
        for (const int y : {101, 105, 109}) EXPECT_TRUE(tam_tests::proche(pixel(500, y), FOND)) << ratio << " " << y;
    }
}

TEST(BanniereAjustement, UneImageTropHautePerdDAbordSonBas) {
    tam_tests::Programme programme;
    // Rows 0-27 are green (lost at the top), rows 368-399 yellow (lost at the bottom).
    QImage im(1000, 400, QImage::Format_RGB32);
    im.fill(BLEU);
    for (int x = 0; x < 1000; ++x) {
        for (int y = 0; y < 28; ++y) im.setPixelColor(x, y, QColor(0, 200, 0));
        for (int y = 368; y < 400; ++y) im.setPixelColor(x, y, QColor(230, 220, 0));
    }
    programme.image("haute.png", im);
    const auto d = ImageDiapo::ouvrir(programme.bannieres() / "haute.png");
    ASSERT_TRUE(d);
    const QImage b = bande(*d, 1000, 340);
    EXPECT_TRUE(tam_tests::proche(b.pixelColor(500, 1), BLEU));
    EXPECT_TRUE(tam_tests::proche(b.pixelColor(500, 338), BLEU));
}

TEST(BanniereAjustement, UneBandeTresLargeMontreLImageSurSaCopieFloue) {
    tam_tests::Programme programme;
    const ImageDiapo d = diapo(programme, QSize(1600, 900));
    const QImage im = bande(d, 1600, 320);
    // The sharp picture in the middle: red to blue within a few pixels of x = 800.
    EXPECT_TRUE(tam_tests::proche(im.pixelColor(796, 160), ROUGE, 6));
    EXPECT_TRUE(tam_tests::proche(im.pixelColor(804, 160), BLEU, 6));
    // The backdrop: the picture's colours, darkened, out to the band's edges; nowhere the bare fill.
    for (const int x : {5, 200, 400}) {
        const QColor c = im.pixelColor(x, 160);
        EXPECT_GT(c.red(), 80) << x;
        EXPECT_LT(c.red(), ROUGE.red() - 40) << x;
        EXPECT_LT(c.blue(), 60) << x;
    }
    const QColor droite = im.pixelColor(1590, 160);
    EXPECT_GT(droite.blue(), 80);
    EXPECT_LT(droite.blue(), BLEU.blue() - 40);
    // Feathered sides: at the picture's left edge the backdrop shows through, 77 px in the picture.
    const QColor bord = im.pixelColor(481, 160);
    const QColor dedans = im.pixelColor(560, 160);
    EXPECT_LT(bord.red(), dedans.red() - 40);
    EXPECT_TRUE(tam_tests::proche(dedans, ROUGE, 6));
}
