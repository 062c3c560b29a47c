// The application icon at its seven sizes, and the font that stands in for "Segoe UI".
#include "icons/icone_app.h"
#include "icons/polices.h"

#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPixmap>

#include "impression_qt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tam_icons;

// Reads the drawn icon back pixel by pixel: the sizes it holds, the transparent corners, the
// opaque badge with white lettering, and equal pictures from two separate calls. Each icon test
// builds its own icon, so none depends on another. The last test checks the font substitution,
// first as registered and then as resolved.
TEST(IconeApp, SeptTaillesCarreesDansLOrdre) {
    const QIcon icone = icone_app();
    QList<QSize> attendues;
    for (int s : {16, 24, 32, 48, 64, 128, 256}) attendues.push_back(QSize(s, s));
    EXPECT_EQ(icone.availableSizes(), attendues);
}

TEST(IconeApp, RienNeDepasseLeCercleDeLaLueur) {
    const QIcon icone = icone_app();
    for (int s : TAILLES_ICONE_APP) {
        const QImage image = icone.pixmap(s, s).toImage();
        ASSERT_EQ(image.size(), QSize(s, s));
        const double c = s / 2.0;
        int hors = 0;
        for (int y = 0; y < s; ++y) {
            for (int x = 0; x < s; ++x) {
                // The point of the pixel's square nearest to the centre.
                const double px = std::clamp(c, double(x), double(x + 1));
                const double py = std::clamp(c, double(y), double(y + 1));
                // A pixel counts only when its whole square lies outside the circle, so partly
                // covered edge pixels may be tinted. At s = 16, c = 8, pixel (0, 0) has nearest
                // point (1, 1), about 9.9 from the centre, and must be transparent.
                if (std::hypot(px - c, py - c) > c && image.pixelColor(x, y).alpha() != 0) ++hors;
            }
        }
        EXPECT_EQ(hors, 0) << s;
        // The badge is opaque at the centre, its outline light violet at the top.
        EXPECT_EQ(image.pixelColor(s / 2, s / 2).alpha(), 255) << s;
        if (s >= 64) {
            // At s = 64 this reads row 5: 32 - 26.88 = 5.12, cut to 5.
            const QColor bord = image.pixelColor(s / 2, static_cast<int>(c - s * 0.42));
            EXPECT_GT(bord.red(), 150) << s;
            EXPECT_GT(bord.blue(), 200) << s;
        }
    }
}

TEST(IconeApp, LesLettresSontBlanchesSurLeBadge) {
    const QImage image = icone_app().pixmap(256, 256).toImage();
    int blancs = 0;
    for (int y = 90; y < 166; ++y)
        for (int x = 40; x < 216; ++x) blancs += image.pixelColor(x, y) == QColor(255, 255, 255);
    // Only pure white counts among the 76 x 176 = 13376 pixels, so blended letter edges add
    // nothing.
    EXPECT_GT(blancs, 1500);
}

TEST(IconeApp, ChaqueAppelDonneUneNouvelleIcone) {
    const QIcon a = icone_app();
    const QIcon b = icone_app();
    EXPECT_NE(a.cacheKey(), b.cacheKey());
    EXPECT_EQ(a.pixmap(48, 48).toImage(), b.pixmap(48, 48).toImage());
}

TEST(Polices, SegoeUiEstDessineeEnInter) {
    const QStringList substituts = QFont::substitutes("Segoe UI");
    ASSERT_GE(substituts.size(), 2);
    EXPECT_EQ(substituts.front().compare("Inter", Qt::CaseInsensitive), 0) << substituts.front().toStdString();
    QFont police("Segoe UI");
    police.setBold(true);
    // QFontInfo reports the family really used, so a registered substitute that cannot be loaded
    // fails here.
    EXPECT_EQ(QFontInfo(police).family(), "Inter");
}
