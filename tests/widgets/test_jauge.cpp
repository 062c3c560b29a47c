// The level meter, painted offscreen and probed pixel by pixel: the held level, the gradient
// anchored to the whole track, and a repaint asked at every call.
#include "widgets/jauge.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tam_widgets;

namespace {

const QColor PISTE(38, 43, 68);

// On a background of the track's colour, so that the track's rounded ends do not show.
QImage peindre(const Jauge& j) {
    QImage image(j.size(), QImage::Format_ARGB32);
    image.fill(PISTE);
    QPainter p(&image);
    j.peindre(p);
    return image;
}

::testing::AssertionResult proche(const QColor& vu, const QColor& attendu, int tolerance = 4) {
    if (std::abs(vu.red() - attendu.red()) <= tolerance && std::abs(vu.green() - attendu.green()) <= tolerance &&
        std::abs(vu.blue() - attendu.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "vu (" << vu.red() << ", " << vu.green() << ", " << vu.blue() << "), attendu ("
                                         << attendu.red() << ", " << attendu.green() << ", " << attendu.blue() << ")";
}

// The last column of the middle row that is not the track's colour, or -1.
int bout_de_barre(const QImage& image) {
    int bout = -1;
    for (int x = 0; x < image.width(); ++x)
        if (!proche(image.pixelColor(x, 5), PISTE, 2)) bout = x;
    return bout;
}

// A painter that counts the paint events a widget receives.
struct Compteur : QObject {
    int peintures = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++peintures;
        return false;
    }
};

} // namespace

TEST(Jauge, UneJaugeNeuveMontreLaPisteSeule) {
    Jauge j;
    EXPECT_EQ(j.niveau(), 0.0);
    EXPECT_EQ(j.minimumHeight(), 10);
    EXPECT_EQ(j.maximumHeight(), 10);
    j.resize(200, 10);
    const QImage image = peindre(j);
    EXPECT_EQ(bout_de_barre(image), -1);
    EXPECT_TRUE(proche(image.pixelColor(100, 5), PISTE, 0));
}

TEST(Jauge, LeNiveauEstTenuEntreZeroEtUn) {
    Jauge j;
    j.resize(200, 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto& [v, attendu] : {std::pair{-0.3, 0.0}, {1.7, 1.0}, {nan, 0.0}, {0.35, 0.35},
                                     {std::numeric_limits<double>::infinity(), 1.0}}) {
        j.definir(v);
        EXPECT_EQ(j.niveau(), attendu) << v;
    }
    j.definir(-0.3);
    EXPECT_EQ(bout_de_barre(peindre(j)), -1);

    // Full: green at the left, yellow at 70 % of the width, red at the right end.
    j.definir(1.7);
    const QImage image = peindre(j);
    EXPECT_EQ(bout_de_barre(image), 199);
    EXPECT_TRUE(proche(image.pixelColor(1, 5), QColor(70, 230, 120), 6));
    EXPECT_TRUE(proche(image.pixelColor(140, 5), QColor(240, 210, 70)));
    EXPECT_TRUE(proche(image.pixelColor(198, 5), QColor(240, 70, 70), 6));
}

TEST(Jauge, LaCouleurDuBoutSuitLaPisteEntiere) {
    Jauge j;
    j.resize(200, 10);
    j.definir(0.35);
    QImage image = peindre(j);
    EXPECT_NEAR(bout_de_barre(image), 69, 1);
    // Halfway between the green and the yellow stop.
    EXPECT_TRUE(proche(image.pixelColor(68, 5), QColor(155, 220, 95)));

    j.definir(0.85);
    image = peindre(j);
    EXPECT_NEAR(bout_de_barre(image), 169, 1);
    // Halfway between the yellow and the red stop.
    EXPECT_TRUE(proche(image.pixelColor(168, 5), QColor(240, 140, 70)));

    // Wider: the gradient spans the new width and the bar keeps its share of it.
    j.resize(400, 10);
    image = peindre(j);
    EXPECT_NEAR(bout_de_barre(image), 339, 1);
    EXPECT_TRUE(proche(image.pixelColor(337, 5), QColor(240, 140, 70)));
}

TEST(Jauge, ChaqueAppelDemandeUnRepeint) {
    Jauge j;
    j.resize(200, 10);
    Compteur compteur;
    j.installEventFilter(&compteur);
    j.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&j));
    QTest::qWait(20);
    const int depart = compteur.peintures;
    j.definir(0.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return compteur.peintures == depart + 1; }, 2000));
    j.definir(0.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return compteur.peintures == depart + 2; }, 2000));
}
