// The banner on a screen scaled by 1.5 (the whole program runs with QT_SCALE_FACTOR=1.5): its
// cached scene and fitted pictures are rendered at the device's resolution, sizes truncated.
#include "outils_banniere.h"
#include "widgets/banniere/banniere.h"

#include <gtest/gtest.h>

using tam_widgets::Banniere;

TEST(BanniereEchelle, LesImagesEnCacheSontALaResolutionDeLEcran) {
    tam_tests::Programme programme;
    {
        Banniere scene;
        ASSERT_EQ(scene.devicePixelRatioF(), 1.5);
        const QPixmap fond = scene._rendre_fond(1001, 210);
        EXPECT_EQ(fond.size(), QSize(1501, 315));
        EXPECT_EQ(fond.devicePixelRatio(), 1.5);
        EXPECT_EQ(fond.deviceIndependentSize(), QSizeF(1501 / 1.5, 210));
    }
    {
        // The glows and the still layer laid down at a ratio of 1.5 fall on the same device pixels
        // as the gradients painted directly.
        Banniere scene;
        scene.resize(1001, 210);
        scene.tick = 9;
        // The grab rounds 1001 × 1.5 up to 1502 columns; the scene covers the first 1501.
        const QImage cache = scene.grab().toImage().copy(0, 0, 1501, 315);
        QImage direct(cache.size(), QImage::Format_ARGB32_Premultiplied);
        direct.setDevicePixelRatio(1.5);
        direct.fill(Qt::black);
        {
            QPainter p(&direct);
            p.setRenderHint(QPainter::Antialiasing);
            p.drawPixmap(QPointF(0, 0), *scene.fond);
            tam_tests::peindre_lumieres_directement(p, 1001, 210, 9);
            scene._peindre_titre(p, 1001, 210);
            Banniere::_ligne_bas(p, 1001, 210);
        }
        const auto [pire, moyen] = tam_tests::ecart(direct, cache);
        EXPECT_LE(pire, 4);
        EXPECT_LT(moyen, 0.3);
    }
    programme.image("a@2x.png", QSize(400, 100), QColor(0, 200, 0));
    Banniere diapos;
    ASSERT_EQ(diapos.diapos.size(), 1u);
    const QPixmap pm = diapos._image_diapo(0, 1001, 250);
    EXPECT_EQ(pm.size(), QSize(1501, 375));
    EXPECT_EQ(pm.devicePixelRatio(), 1.5);
    // The picture spans the whole band, whatever its name says of its own scale.
    const QImage im = pm.toImage();
    EXPECT_TRUE(tam_tests::proche(im.pixelColor(1499, 373), QColor(0, 200, 0)));
    EXPECT_TRUE(tam_tests::proche(im.pixelColor(1, 1), QColor(0, 200, 0)));
}
