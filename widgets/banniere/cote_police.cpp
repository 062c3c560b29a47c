// The police side of the drawn scene (its right half): the star badge watermark in its ring, the
// yellow "POLICE LINE" tape, the officer with a blue halo and the patrol car, whose flashing roof
// light the per-frame painting adds.
#include "widgets/banniere/banniere.h"

#include "widgets/banniere/couleurs.h"
#include "widgets/nombres.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <numbers>

namespace tam_widgets {

namespace {

constexpr Rgba ANNEAU_INSIGNE = {110, 160, 255, 70};
constexpr Rgba ETOILE_INSIGNE = {110, 160, 255, 38};
constexpr Rgba RUBAN = {246, 206, 44, 235};
constexpr Rgb LETTRES_RUBAN = {20, 18, 10};
// The tape's words are part of the picture, the same in both languages.
constexpr const char* TEXTE_RUBAN = "POLICE LINE";
// Both the step between two repeats of the words and the width of the box each is centred in, so
// neighbouring boxes touch without overlapping.
constexpr int PAS_RUBAN = 112;

constexpr Rgb HALO_POLICE = {80, 140, 255};
constexpr Rgb CORPS_POLICE = {8, 8, 20};
constexpr Rgba CONTOUR_POLICE = {120, 170, 255, 220};
constexpr Rgb INSIGNES = {255, 210, 80};
constexpr Rgba CEINTURE = {120, 170, 255, 120};

constexpr Rgb CARROSSERIE = {10, 12, 26};
constexpr Rgba CONTOUR_VOITURE = {120, 160, 255, 200};
constexpr Rgba VITRES = {140, 190, 255, 150};
constexpr Rgba LIGNE_PORTE = {120, 160, 255, 130};
constexpr Rgba BANDE_VOITURE = {200, 215, 255, 170};
constexpr Rgba FEU_GAUCHE = {255, 235, 160, 220};
constexpr Rgba FEU_DROIT = {255, 70, 70, 220};
constexpr Rgb PNEU = {4, 4, 10};
constexpr Rgba JANTE = {120, 140, 200, 160};
constexpr Rgb MOYEU = {90, 100, 150};
constexpr Rgb SOCLE_RAMPE = {20, 24, 44};
constexpr Rgba BORD_RAMPE = {120, 160, 255, 150};

// Being in the unnamed namespace, it does not clash with the helper of the same name in
// cote_gang.cpp.
QPolygonF polygone(std::initializer_list<QPointF> points) { return QPolygonF(points); }

} // namespace

// Walks 2n corners in steps of 180°/n, even ones on the outer radius and odd ones on the inner.
// With y pointing down, a growing angle turns clockwise. For etoile(11, -68, 6, 2.6, 5) the step
// is 36° and the first tip is (11, -74). With n = 0 the loop adds nothing and the path stays
// empty.
QPainterPath etoile(double cx, double cy, double r_ext, double r_int, int n) {
    QPainterPath chemin;
    for (int i = 0; i < 2 * n; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / n;
        const double r = i % 2 == 0 ? r_ext : r_int;
        const QPointF point(cx + r * std::cos(angle), cy + r * std::sin(angle));
        if (i == 0)
            chemin.moveTo(point);
        else
            chemin.lineTo(point);
    }
    chemin.closeSubpath();
    return chemin;
}

// The pen and brush set for the badge are not restored, as save() comes only before the tape;
// whatever is drawn next has to set its own.
void Banniere::_decor_police(QPainter& p, int w, int h) {
    const double cx = 0.78 * w;
    p.setPen(QPen(qcouleur(ANNEAU_INSIGNE), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(cx, h / 2.0), 58, 58);
    p.setPen(Qt::NoPen);
    p.setBrush(qcouleur(ETOILE_INSIGNE));
    // The tips reach 54, inside the ring's inner edge at 58 − 1.5 = 56.5, so the two translucent
    // shapes never overlap.
    p.drawPath(etoile(cx, h / 2.0, 54, 22, 6));

    // The tape rises towards the right.
    p.save();
    // Moving the origin first makes the tape turn about its own centre; its length of 0.4 w then
    // runs from about 0.6 w to the band's right edge.
    p.translate(0.8 * w, h - 40);
    p.rotate(-5);
    p.setPen(Qt::NoPen);
    p.setBrush(qcouleur(RUBAN));
    p.drawRect(QRectF(-0.2 * w, -8, 0.4 * w, 16));
    p.setPen(qcouleur(LETTRES_RUBAN));
    QFont police(QStringLiteral("Segoe UI"));
    police.setPointSize(7);
    police.setWeight(QFont::Black);
    p.setFont(police);
    const int a = tronquer(0.2 * w);
    // For w = 1000, a = 200 and the boxes start at −200, −88 and 24; 136 is past the limit of 100.
    // The last box may overrun the tape's end by less than 12 px, which the centring absorbs. With
    // a ≤ 50 no words are drawn.
    for (int k = -a; k < a - 100; k += PAS_RUBAN)
        p.drawText(QRectF(k, -8, PAS_RUBAN, 16), Qt::AlignCenter, QString::fromLatin1(TEXTE_RUBAN));
    p.restore();
}

// (x, y) is the ground point between the feet, and the figure rises to −116 in its own units. The
// scale applies to pen widths too: at s = 1.5 the 1.6 outline is 2.4 wide.
void Banniere::_silhouette_police(QPainter& p, double x, double y, double s) {
    p.save();
    p.translate(x, y);
    p.scale(s, s);

    QRadialGradient halo(QPointF(0, -58), 78);
    halo.setColorAt(0.0, qcouleur(HALO_POLICE, 140));
    halo.setColorAt(1.0, qcouleur(HALO_POLICE, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    // Same centre and radius as the gradient, so the halo reaches zero opacity exactly at its rim
    // and shows no edge.
    p.drawEllipse(QPointF(0, -58), 78, 78);

    QPainterPath corps;
    // The parts overlap on purpose, such as the legs running 2 units into the torso; the default
    // odd-even rule would turn those overlaps into holes.
    corps.setFillRule(Qt::WindingFill);
    corps.addRect(QRectF(-12, -44, 10, 44));
    corps.addRect(QRectF(2, -44, 10, 44));
    corps.addPolygon(polygone({{-28, -42}, {-25, -80}, {-9, -87}, {9, -87}, {25, -80}, {28, -42}}));
    corps.closeSubpath();
    corps.addPolygon(polygone({{-25, -80}, {-33, -76}, {-35, -44}, {-28, -43}}));
    corps.closeSubpath();
    corps.addPolygon(polygone({{25, -80}, {33, -76}, {35, -44}, {28, -43}}));
    corps.closeSubpath();
    corps.addEllipse(QPointF(0, -98), 11, 13);
    corps.addRect(QRectF(-14, -116, 28, 10));
    corps.addRect(QRectF(-17, -107, 34, 4));
    // Merges the parts into one outline, so the pen does not trace the seams inside the body.
    corps = corps.simplified();
    p.setBrush(qcouleur(CORPS_POLICE));
    p.setPen(QPen(qcouleur(CONTOUR_POLICE), 1.6));
    p.drawPath(corps);

    p.setPen(Qt::NoPen);
    p.setBrush(qcouleur(INSIGNES));
    p.drawPath(etoile(11, -68, 6, 2.6, 5));
    p.setBrush(qcouleur(CEINTURE));
    p.drawRect(QRectF(-27, -52, 54, 3));
    p.setBrush(qcouleur(INSIGNES));
    p.drawPath(etoile(0, -111, 3.2, 1.4, 5));
    p.restore();
}

// (x, y) is the point on the ground midway between the wheels, whose discs end at y = 0.
void Banniere::_voiture_police(QPainter& p, double x, double y, double s) {
    p.save();
    p.translate(x, y);
    p.scale(s, s);
    p.setPen(Qt::NoPen);

    QPainterPath corps;
    corps.addRoundedRect(QRectF(-50, -30, 100, 16), 6, 6);
    // The cabin's base lies exactly on the body's top at −30: they touch without overlapping, so
    // the default fill rule leaves no hole here.
    corps.addPolygon(polygone({{-30, -30}, {-24, -44}, {16, -44}, {26, -30}}));
    corps.closeSubpath();
    p.setBrush(qcouleur(CARROSSERIE));
    p.setPen(QPen(qcouleur(CONTOUR_VOITURE), 1.5));
    p.drawPath(corps.simplified());

    p.setBrush(qcouleur(VITRES));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(-20, -41, 14, 10));
    p.drawRect(QRectF(-2, -41, 14, 10));
    p.setPen(QPen(qcouleur(LIGNE_PORTE), 1.5));
    p.drawLine(QPointF(-4, -29), QPointF(-4, -16));

    p.setPen(Qt::NoPen);
    p.setBrush(qcouleur(BANDE_VOITURE));
    p.drawRect(QRectF(-50, -26, 100, 3));
    p.setBrush(qcouleur(FEU_GAUCHE));
    p.drawRoundedRect(QRectF(-52, -25, 4, 5), 1, 1);
    p.setBrush(qcouleur(FEU_DROIT));
    p.drawRoundedRect(QRectF(48, -25, 4, 5), 1, 1);

    // Drawn after the body because the tyres, from −16 to 0, cover 2 units of its underside at
    // −14.
    for (const double cx : {-32.0, 32.0}) {
        p.setBrush(qcouleur(PNEU));
        p.setPen(QPen(qcouleur(JANTE), 2));
        p.drawEllipse(QPointF(cx, -8), 8, 8);
        p.setPen(Qt::NoPen);
        p.setBrush(qcouleur(MOYEU));
        p.drawEllipse(QPointF(cx, -8), 3, 3);
    }

    p.setBrush(qcouleur(SOCLE_RAMPE));
    p.setPen(QPen(qcouleur(BORD_RAMPE), 1));
    // Reaches 1 unit below the roof line at −44, so no gap shows between bar and roof.
    p.drawRoundedRect(QRectF(-11, -49, 22, 6), 2, 2);
    p.restore();
}

} // namespace tam_widgets
