// The wheel's geometry: slot directions, the slot a direction aims at (borders, the dead zone's
// strict limit, directions left of straight up), content centres and sizes, the ring segment of
// a slot and where the neon colours land on the ring.
#include "widgets/roue/geometrie.h"

#include "../outils_peinture.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tam_widgets;
using tam_tests::proche;

namespace {

constexpr double PI = std::numbers::pi;

// The point of the circle of radius r around `c` at the arc angle `degres` (Qt: counter-clockwise
// from 3 o'clock on the screen).
QPointF sur_cercle(const QPointF& c, double r, double degres) {
    const double a = degres * PI / 180;
    return QPointF(c.x() + r * std::cos(a), c.y() - r * std::sin(a));
}

} // namespace

TEST(GeometrieRoue, LesCasesPartentDuHautEtTournentDansLeSensDesAiguilles) {
    const std::pair<int, double> cas[] = {{0, -PI / 2}, {2, 0.0}, {4, PI / 2}, {6, PI}, {7, 5 * PI / 4}};
    for (const auto& [i, attendu] : cas) EXPECT_NEAR(angle_case(i), attendu, 1e-12) << i;
    EXPECT_NEAR(angle_case(1, 4), 0.0, 1e-12);
}

TEST(GeometrieRoue, LaVisee) {
    struct Cas {
        double vx, vy;
        int n;
        std::optional<int> attendu;
    };
    const Cas cas[] = {
        {0, -50, 8, 0}, {50, 0, 8, 2}, {0, 50, 8, 4}, {-50, 0, 8, 6},
        {30, -30, 8, 1}, {30, 30, 8, 3}, {-30, 30, 8, 5}, {-30, -30, 8, 7},
        // The dead zone is strict: a vector exactly as long as it aims.
        {0, 27.9, 8, std::nullopt}, {0, 0, 8, std::nullopt}, {0, 28, 8, 4}, {-19.7, -19.7, 8, std::nullopt},
        // Left of straight up the angle comes out negative and wraps round: the last degrees
        // before the top belong to slot 0.
        {-1, -50, 8, 0}, {-0.0, -50, 8, 0}, {-20, -40, 8, 7},
        // On either side of the border between slots 0 and 1 (22.5 degrees).
        {50 * std::sin(22.4 * PI / 180), -50 * std::cos(22.4 * PI / 180), 8, 0},
        {50 * std::sin(22.6 * PI / 180), -50 * std::cos(22.6 * PI / 180), 8, 1},
        // Exactly on a border the clockwise slot takes it.
        {30, -30, 4, 1}, {30, 30, 4, 2}, {-30, 30, 4, 3}, {-30, -30, 4, 0},
        {50, 0, 2, 1}, {-50, 0, 2, 0},
        {-5, 40, 1, 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(choisir_case(c.vx, c.vy, c.n), c.attendu) << "(" << c.vx << ", " << c.vy << ") n=" << c.n;
    EXPECT_EQ(choisir_case(0, -107.9, 8, 108), std::nullopt);
    EXPECT_EQ(choisir_case(0, -108, 8, 108), 0);
}

TEST(GeometrieRoue, LeContenuDesCasesEstAuMilieuDeLAnneau) {
    const QPointF o(0, 0);
    const std::pair<int, QPointF> cas[] = {
        {0, {0, -70}}, {1, {49.4975, -49.4975}}, {2, {70, 0}}, {4, {0, 70}}, {6, {-70, 0}}};
    for (const auto& [i, attendu] : cas) EXPECT_TRUE(proche(centre_case(o, 100, i), attendu, 1e-4)) << i;
    EXPECT_TRUE(proche(centre_case(QPointF(325, 354), 270, 2), QPointF(514, 354), 1e-9));

    EXPECT_NEAR(taille_contenu(100), 48.0, 1e-9);
    EXPECT_NEAR(taille_contenu(100, 12), 33.336, 1e-3);
    EXPECT_NEAR(taille_contenu(100, 24), 16.812, 1e-3);
    EXPECT_NEAR(taille_contenu(270), 129.6, 1e-9);
}

TEST(GeometrieRoue, LaGeometrieSansAnneau) {
    const auto [points, cote] = geometrie_roue(QPointF(10, 20), 100);
    ASSERT_EQ(points.size(), 8u);
    for (const QPointF& p : points) EXPECT_NEAR(std::hypot(p.x() - 10, p.y() - 20), 66.0, 1e-9);
    EXPECT_TRUE(proche(points[0], QPointF(10, -46), 1e-9));
    EXPECT_TRUE(proche(points[2], QPointF(76, 20), 1e-9));
    EXPECT_NEAR(cote, 42.0, 1e-9);
    EXPECT_NEAR(geometrie_roue(QPointF(), 100, 12).second, 29.381, 1e-3);
}

TEST(GeometrieRoue, LeSegmentDUneCase) {
    const QPointF c(200, 200);
    const Segment s0 = _segment(c, 40, 100, 0, 8);
    EXPECT_NEAR(s0.debut, 110.7, 1e-9);
    EXPECT_NEAR(s0.balayage, -41.4, 1e-9);
    EXPECT_NEAR(_segment(c, 40, 100, 1, 8).debut, 65.7, 1e-9);
    EXPECT_NEAR(_segment(c, 40, 100, 0, 8, 0).balayage, -45.0, 1e-9);

    // It starts on the outer circle at its start angle (as Qt's arcs place it, to a twentieth of a
    // pixel) and comes back there.
    const QPainterPath& f = s0.forme;
    ASSERT_GT(f.elementCount(), 2);
    const QPointF depart(f.elementAt(0).x, f.elementAt(0).y);
    EXPECT_TRUE(proche(depart, sur_cercle(c, 100, 110.7), 0.05));
    EXPECT_TRUE(proche(f.currentPosition(), depart, 1e-6));

    // Its ring between the radii, within its own angles and not in the gaps beside it.
    const std::pair<QPointF, bool> points[] = {
        {sur_cercle(c, 70, 90), true},     {sur_cercle(c, 99, 90), true},     {sur_cercle(c, 41, 90), true},
        {sur_cercle(c, 70, 110), true},    {sur_cercle(c, 70, 70), true},     {sur_cercle(c, 30, 90), false},
        {sur_cercle(c, 101, 90), false},   {sur_cercle(c, 70, 112.5), false}, {sur_cercle(c, 70, 67.5), false},
        {sur_cercle(c, 70, 111.2), false}, {sur_cercle(c, 70, 45), false},    {c, false},
    };
    for (const auto& [p, dedans] : points) EXPECT_EQ(f.contains(p), dedans) << p.x() << ", " << p.y();
}

TEST(GeometrieRoue, LeNeonEstRoseEnHautVioletAGaucheBleuEnBasOrangeADroite) {
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(_degrade_neon(QPointF(100, 100)));
        p.drawRect(image.rect());
    }
    const std::pair<QPoint, QColor> cas[] = {{{100, 10}, QColor(255, 70, 160)},
                                             {{10, 100}, QColor(139, 92, 246)},
                                             {{100, 190}, QColor(60, 160, 255)},
                                             {{190, 100}, QColor(255, 140, 50)}};
    for (const auto& [point, attendue] : cas) {
        const QColor vue = image.pixelColor(point);
        EXPECT_NEAR(vue.red(), attendue.red(), 6) << point.x() << "," << point.y();
        EXPECT_NEAR(vue.green(), attendue.green(), 6) << point.x() << "," << point.y();
        EXPECT_NEAR(vue.blue(), attendue.blue(), 6) << point.x() << "," << point.y();
    }
}
