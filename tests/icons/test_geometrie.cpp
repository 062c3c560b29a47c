// Point lists of the legacy glyphs: counts, first and last points, the arrow head of the refresh arc.
#include "icons/geometrie.h"

#include <gtest/gtest.h>

using namespace tam_icons;

namespace {

void attendre_point(const QPointF& p, double x, double y) {
    EXPECT_NEAR(p.x(), x, 0.001);
    EXPECT_NEAR(p.y(), y, 0.001);
}

} // namespace

TEST(Geometrie, LArcVaDuPremierAngleAuDernierEnPasEgaux) {
    const ListePoints points = arc(12, 12, 7.6, -30, 250, 24);
    ASSERT_EQ(points.size(), 25u);
    attendre_point(points.front(), 18.582, 8.200);
    attendre_point(points.back(), 9.401, 4.858);
    EXPECT_EQ(arc(0, 0, 1, 0, 90).size(), 17u);
    // From 180 to 360 is the upper half: y grows downwards.
    const ListePoints haut = arc(12, 15, 6.6, 180, 360, 18);
    attendre_point(haut[9], 12, 8.4);
}

TEST(Geometrie, LaFlecheTermineLArcDuGlypheActualiser) {
    const ListePoints fleche = _fleche_cercle();
    ASSERT_EQ(fleche.size(), 3u);
    attendre_point(fleche[0], 12.784, 3.627);
    attendre_point(fleche[1], 10.290, 7.302);
    attendre_point(fleche[2], 8.511, 2.415);
}

TEST(Geometrie, LEtoileCommenceAuSommetEtAlterneLesRayons) {
    const ListePoints etoile = etoile_pts(12, 12.6, 10, 4.3);
    ASSERT_EQ(etoile.size(), 10u);
    attendre_point(etoile[0], 12, 2.6);
    attendre_point(etoile[1], 14.527, 9.121);
    attendre_point(etoile[2], 21.511, 9.510);
    EXPECT_EQ(etoile_pts(12, 12, 10.6, 5.2, 10).size(), 20u);
}

TEST(Geometrie, LEngrenageDonneQuatrePointsParDent) {
    const ListePoints roue = engrenage_pts(12, 12, 10.6, 8.0);
    ASSERT_EQ(roue.size(), 32u);
    attendre_point(roue[0], 19.438, 9.055);
    attendre_point(roue[1], 22.359, 9.753);
    // The first tooth points along +x: its tip points are symmetric about the x axis.
    attendre_point(roue[2], 22.359, 14.247);
}
