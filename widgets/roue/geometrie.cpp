// Slot geometry of the sound wheel (see geometrie.h).
#include "widgets/roue/geometrie.h"

#include "widgets/roue/couleurs_roue.h"

#include <QRectF>

#include <cmath>
#include <numbers>

namespace tam_widgets {

namespace {

// Degrees to radians and back as one multiplication each, so that the borders between slots
// (45° exactly for a diagonal) come out exact.
constexpr double RADIANS_PAR_DEGRE = std::numbers::pi / 180.0;
constexpr double DEGRES_PAR_RADIAN = 180.0 / std::numbers::pi;

double rayon_contenu(double R) { return R * (1.0 + PART_CENTRE) / 2.0; }

QRectF carre(const QPointF& centre, double r) { return QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r); }

} // namespace

double angle_case(int i, int n) { return (-90.0 + (i * 360.0) / n) * RADIANS_PAR_DEGRE; }

std::optional<int> choisir_case(double vx, double vy, int n, double seuil) {
    if (std::hypot(vx, vy) < seuil) return std::nullopt;
    // 0 straight up, 90 right, 180 down, 270 left; atan2 answers from −180 to 180.
    double a = std::fmod(std::atan2(vx, -vy) * DEGRES_PAR_RADIAN, 360.0);
    if (a < 0) a += 360.0;
    const int k = static_cast<int>(std::floor((a + 180.0 / n) / (360.0 / n)));
    return ((k % n) + n) % n;
}

QPointF centre_case(const QPointF& centre, double R, int i, int n) {
    const double rc = rayon_contenu(R);
    const double a = angle_case(i, n);
    return QPointF(centre.x() + rc * std::cos(a), centre.y() + rc * std::sin(a));
}

double taille_contenu(double R, int n) {
    const double rc = rayon_contenu(R);
    return std::min(R * (1.0 - PART_CENTRE) * 0.8, 2.0 * rc * std::sin(std::numbers::pi / n) * 0.92);
}

std::pair<std::vector<QPointF>, double> geometrie_roue(const QPointF& centre, double rayon, int n) {
    const double r_cases = 0.66 * rayon;
    const double cote = std::min(0.42 * rayon, 2.0 * r_cases * std::sin(std::numbers::pi / n) * 0.86);
    std::vector<QPointF> points;
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double a = angle_case(i, n);
        points.emplace_back(centre.x() + r_cases * std::cos(a), centre.y() + r_cases * std::sin(a));
    }
    return {points, cote};
}

Segment _segment(const QPointF& centre, double r_int, double r_ext, int i, int n, double ecart) {
    const double milieu = 90.0 - (i * 360.0) / n;
    const double debut = milieu + 180.0 / n - ecart;
    const double balayage = -(360.0 / n - 2.0 * ecart);
    const QRectF ext = carre(centre, r_ext);
    const QRectF inte = carre(centre, r_int);
    QPainterPath forme;
    forme.arcMoveTo(ext, debut);
    forme.arcTo(ext, debut, balayage);
    // arcTo joins the end of the outer arc to the start of the inner one with a straight line.
    forme.arcTo(inte, debut + balayage, -balayage);
    forme.closeSubpath();
    return {forme, debut, balayage};
}

QConicalGradient _degrade_neon(const QPointF& centre) {
    QConicalGradient degrade(centre, 90.0);
    for (const ArretNeon& a : NEON) degrade.setColorAt(a.position, qcouleur(a.couleur));
    return degrade;
}

} // namespace tam_widgets
