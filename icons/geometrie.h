// Point lists of the curved parts of the legacy glyph drawings: arcs, stars, gear teeth and the
// arrow head of the refresh glyph, on the 24 × 24 glyph grid (x to the right, y downwards, so
// growing angles turn clockwise on the screen). Pure functions; nothing else than the legacy
// table calls them.
#pragma once

#include <QPointF>

#include <vector>

namespace tam_icons {

using ListePoints = std::vector<QPointF>;

// n + 1 points on the circle of centre (cx, cy) and radius r, from a0 to a1 degrees in n equal steps.
ListePoints arc(double cx, double cy, double r, double a0, double a1, int n = 16);
// 2n points, starting straight above the centre at r_ext, then inner and outer in turn, clockwise.
ListePoints etoile_pts(double cx, double cy, double r_ext, double r_int, int n = 5);
// 4 points per tooth (root, tip, tip, root); the first tooth points along +x.
ListePoints engrenage_pts(double cx, double cy, double r_ext, double r_int, int dents = 8);
// The arrow head at the end (250 degrees) of the refresh arc of centre (12, 12) and radius 7.6:
// the tip, then the inner and the outer corner of its base.
ListePoints _fleche_cercle();

} // namespace tam_icons
