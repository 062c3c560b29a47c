// The tile's image logo with its glow and progress trace (see logo_tuile.h).
#include "widgets/logo_tuile.h"

#include "widgets/calques.h"
#include "widgets/etat.h"
#include "widgets/nombres.h"

#include <QPainter>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>

namespace tam_widgets {

namespace {

// Measured outward from the picture's square to the middle of the stroke: half of the 2.8 trace is
// 1.4, so its inner edge stays 1.1 clear of the picture.
constexpr double MARGE_CONTOUR = 2.5;
// Does not scale with the logo's side. The outline's straight edges keep their direction only
// while its side is at least twice this radius, 22.
constexpr double RAYON_CONTOUR = 11.0;
constexpr int ALPHA_PISTE = 55;
constexpr double LARGEUR_PISTE = 2.6;
constexpr double LARGEUR_TRACE = 2.8;
// Points of the trace for a whole turn.
constexpr int SEGMENTS_TOUR = 120;

// The glow reaches well beyond the square: 0.78 c up to the normal logo side, c / 2 + 16 above.
double rayon_lueur_logo(double c) { return c <= LOGO_TUILE ? c * 0.78 : c / 2 + 16; }

// The picture's side: none or 0 is the normal tile's.
double cote_choisi(std::optional<double> cote) { return (!cote || *cote == 0) ? LOGO_TUILE : *cote; }

QRectF carre_logo(const QPointF& centre, double c) { return QRectF(centre.x() - c / 2, centre.y() - c / 2, c, c); }

} // namespace

// Each line ends exactly where the next arc begins, so arcTo adds no joining segment. Qt counts
// angles counterclockwise from three o'clock: the first corner starts at 90 (top) and sweeps -90
// to end at 0 (right), which is clockwise.
QPainterPath _chemin_badge(const QRectF& zone, double rayon) {
    const double x0 = zone.left();
    const double y0 = zone.top();
    const double x1 = zone.left() + zone.width();
    const double y1 = zone.top() + zone.height();
    const double r = rayon;
    const double d = 2 * r;
    QPainterPath chemin;
    chemin.moveTo(zone.center().x(), y0);
    chemin.lineTo(x1 - r, y0);
    chemin.arcTo(QRectF(x1 - d, y0, d, d), 90, -90);
    chemin.lineTo(x1, y1 - r);
    chemin.arcTo(QRectF(x1 - d, y1 - d, d, d), 0, -90);
    chemin.lineTo(x0 + r, y1);
    chemin.arcTo(QRectF(x0, y1 - d, d, d), 270, -90);
    chemin.lineTo(x0, y0 + r);
    chemin.arcTo(QRectF(x0, y0, d, d), 180, -90);
    // Adds the left half of the top edge, so that the fraction 1 lands back on the top centre.
    chemin.closeSubpath();
    return chemin;
}

// Painted from back to front: the glow, the picture over it, then the ring.
void dessiner_logo_tuile(QPainter& p, const QPointF& centre, const QPixmap& pm, const QColor& accent,
                         double intensite, std::optional<double> progression, std::optional<double> cote) {
    const double c = cote_choisi(cote);
    const QRectF zone = carre_logo(centre, c);
    const double rh = rayon_lueur_logo(c);
    const Rgb rgb = {accent.red(), accent.green(), accent.blue()};

    QRadialGradient lueur(centre, rh);
    // Alpha 40 at rest and 120 at intensity 1. Without fini a NaN would reach alpha() and give 0,
    // putting the glow out instead of leaving it at rest.
    lueur.setColorAt(0.0, qcouleur(rgb, alpha(40 + 80 * fini(intensite))));
    lueur.setColorAt(1.0, qcouleur(rgb, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(lueur);
    // The key repeats the gradient's centre colour, alpha included: change both formulas together.
    peindre_calque(p, CleCalque("lueur logo") << qcouleur(rgb, alpha(40 + 80 * fini(intensite))),
                   QRectF(centre.x() - rh, centre.y() - rh, 2 * rh, 2 * rh),
                   [&](QPainter& q) { q.drawEllipse(centre, rh, rh); });

    // Smoothing for the picture alone; stretched to the square, neither cropped nor letterboxed.
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    peindre_calque(p, CleCalque("logo") << static_cast<long long>(pm.cacheKey()), zone,
                   [&](QPainter& q) { q.drawPixmap(zone, pm, QRectF(pm.rect())); });
    p.restore();

    // A progression of 0 still draws the track; only an absent one leaves the ring out.
    if (progression) dessiner_progression_logo(p, centre, accent, *progression, cote);
}

void dessiner_progression_logo(QPainter& p, const QPointF& centre, const QColor& accent, double progression,
                               std::optional<double> cote) {
    const QRectF zone = carre_logo(centre, cote_choisi(cote));
    const QRectF tour = zone.adjusted(-MARGE_CONTOUR, -MARGE_CONTOUR, MARGE_CONTOUR, MARGE_CONTOUR);
    const QPainterPath contour = _chemin_badge(tour, RAYON_CONTOUR);
    QColor piste = accent;
    piste.setAlpha(ALPHA_PISTE);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(piste, LARGEUR_PISTE));
    // The pen spills 1.3 outside the outline; the 2 added on each side holds it.
    peindre_calque(p, CleCalque("piste logo") << RAYON_CONTOUR, tour.adjusted(-2, -2, 2, 2),
                   [&](QPainter& q) { q.drawPath(contour); });

    const double a = borner01(progression);
    if (a > 0) {
        // About 120 segments a turn: 0.25 gives 30, ending exactly at 0.25. A tiny 0.004 truncates
        // to 0 and is raised to 2.
        const int n = std::max(2, tronquer(SEGMENTS_TOUR * a));
        QPainterPath trace(contour.pointAtPercent(0.0));
        for (int i = 1; i <= n; ++i) trace.lineTo(contour.pointAtPercent(std::min(1.0, a * i / n)));
        p.setPen(QPen(accent.lighter(150), LARGEUR_TRACE, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(trace);
    }
    p.setPen(Qt::NoPen);
}

} // namespace tam_widgets
