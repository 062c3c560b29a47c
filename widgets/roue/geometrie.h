// Where things lie on the sound wheel: a disc of radius R cut into n equal slots between a centre
// disc and the rim, slot 0 at the top and the others clockwise. The direction of each slot, the
// slot that a pointer direction aims at, the centre and size of a slot's content, the outline of
// a slot's ring segment and the neon ring's gradient. Pure functions; every n must be at least 1.
//
// Three angle conventions, all with slot 0 at the top: screen angles in radians (0 pointing right,
// clockwise since y grows downwards) for slot directions; aim angles in degrees from the top,
// clockwise, for aiming; Qt's arc degrees (0 at 3 o'clock, counter-clockwise) for segments.
#pragma once

#include <QConicalGradient>
#include <QPainterPath>
#include <QPointF>

#include <optional>
#include <utility>
#include <vector>

namespace tam_widgets {

// The centre disc's radius as a fraction of the wheel's.
inline constexpr double PART_CENTRE = 0.4;
// Gap between neighbouring ring segments, in degrees on each side of a border.
inline constexpr double ECART_SEGMENT = 1.8;

// Screen angle of slot i of n, in radians: −90° + i × 360° / n.
double angle_case(int i, int n = 8);

// The slot aimed at by the vector (vx, vy) from the wheel's centre (screen axes, y down): none
// when the vector is shorter than `seuil`. Slot k owns the aim angles from k × 360/n − 180/n
// (included) to k × 360/n + 180/n (excluded): a direction on a border goes to the clockwise slot.
std::optional<int> choisir_case(double vx, double vy, int n = 8, double seuil = 28);

// The centre of slot i's content, on the middle circle of the ring (R × (1 + PART_CENTRE) / 2).
QPointF centre_case(const QPointF& centre, double R, int i, int n = 8);

// The side of the square that holds a slot's content: 80 % of the ring's width, or 92 % of the
// chord between two neighbouring content centres when that is smaller (from 9 slots on).
double taille_contenu(double R, int n = 8);

// The slot centres at 0.66 × rayon and the side of a slot square (0.42 × rayon, or 86 % of the
// chord between neighbours when smaller), for a wheel laid out without a ring.
std::pair<std::vector<QPointF>, double> geometrie_roue(const QPointF& centre, double rayon, int n = 8);

// One slot's ring segment between the radii r_int and r_ext: its closed outline, and the start
// angle and sweep of its outer arc in Qt's arc degrees (the sweep is negative: clockwise).
struct Segment {
    QPainterPath forme;
    double debut;
    double balayage;
};
Segment _segment(const QPointF& centre, double r_int, double r_ext, int i, int n, double ecart = ECART_SEGMENT);

// The neon ring's conical gradient around `centre`: pink at the top, violet on the left, blue at
// the bottom, orange on the right.
QConicalGradient _degrade_neon(const QPointF& centre);

} // namespace tam_widgets
