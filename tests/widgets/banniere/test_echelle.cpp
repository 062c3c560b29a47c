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
