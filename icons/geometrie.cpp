// Point lists of the legacy glyphs (see geometrie.h).
#include "icons/geometrie.h"

#include <cmath>
#include <numbers>

namespace tam_icons {

namespace {

QPointF polaire(double cx, double cy, double rayon, double angle) {
    return {cx + rayon * std::cos(angle), cy + rayon * std::sin(angle)};
}

double radians(double degres) { return degres * std::numbers::pi / 180.0; }

} // namespace

ListePoints arc(double cx, double cy, double r, double a0, double a1, int n) {
    ListePoints points;
    points.reserve(static_cast<std::size_t>(n) + 1);
    // Every angle is worked out from the two ends, so rounding does not build up along the arc: 0
    // to 90 degrees with n = 2 gives 0, 45 and 90. n must be at least 1 because it divides.
    for (int i = 0; i <= n; ++i) points.push_back(polaire(cx, cy, r, radians(a0 + (a1 - a0) * i / n)));
    return points;
}

ListePoints etoile_pts(double cx, double cy, double r_ext, double r_int, int n) {
    ListePoints points;
    points.reserve(2 * static_cast<std::size_t>(n));
    for (int i = 0; i < 2 * n; ++i) {
        // With n = 5 the step is 36 degrees: i = 0 is an outer point at -90 degrees, i = 1 an
        // inner one at -54.
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / n;
        points.push_back(polaire(cx, cy, i % 2 == 0 ? r_ext : r_int, angle));
    }
    return points;
}

ListePoints engrenage_pts(double cx, double cy, double r_ext, double r_int, int dents) {
    const double pas = 2 * std::numbers::pi / dents;
    // Offsets from the tooth's axis, which the 1.6 below turns into fractions of the pitch: 0.3
    // becomes 0.48. With 8 teeth the roots lie 21.6 degrees either side of the axis, leaving 1.8
    // degrees between neighbours; from 0.3125 upwards adjacent teeth would meet or cross.
    const struct {
        double decalage;
        bool pointe;
    } profil[] = {{-0.3, false}, {-0.17, true}, {0.17, true}, {0.3, false}};
    ListePoints points;
    points.reserve(4 * static_cast<std::size_t>(dents));
    for (int k = 0; k < dents; ++k) {
        for (const auto& p : profil) {
            points.push_back(polaire(cx, cy, p.pointe ? r_ext : r_int, k * pas + p.decalage * pas * 1.6));
        }
    }
    return points;
}

ListePoints _fleche_cercle() {
    const double theta = radians(250);
    const QPointF e = polaire(12, 12, 7.6, theta);
    const QPointF t(-std::sin(theta), std::cos(theta));
    // t is the unit tangent towards growing angles; turned a quarter, it points at the centre, so
    // adding p gives the inner corner.
    const QPointF p(-t.y(), t.x());
    return {e + 3.6 * t, e + 2.6 * p, e - 2.6 * p};
}

} // namespace tam_icons
