// The gang side of the drawn scene (its left half): the brick wall with its wire fence and post,
// the dripping "LS" tag and the props at its foot; the hooded figure with its violet halo; and the
// palm tree that both halves use.
#include "widgets/banniere/banniere.h"

#include "widgets/banniere/couleurs.h"
#include "widgets/banniere/generateur.h"
#include "widgets/nombres.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPainterPath>
#include <QRadialGradient>

#include <array>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tam_widgets {

namespace {

// Wall: share of the width it covers, brick size, the joints' offset on odd rows.
constexpr double PART_MUR = 0.27;
constexpr int HAUT_BRIQUE = 14;
constexpr int LARG_BRIQUE = 30;
constexpr int DECALAGE_JOINTS = 7;
constexpr int PAS_GRILLAGE = 14;
constexpr Rgba JOINTS = {255, 255, 255, 16};
constexpr Rgba GRILLAGE = {150, 170, 210, 55};
constexpr Rgba POTEAU = {150, 170, 210, 90};

// Tag and drips.
constexpr const char* FAMILLE_TAG = "Segoe Script";
constexpr int TAILLE_TAG = 32;
constexpr Rgb BORD_TAG = {8, 0, 20};
constexpr Rgb ROSE_TAG = {255, 70, 185};
constexpr std::uint32_t GRAINE_COULURES = 5;

// Props.
constexpr Rgb BOMBE = {24, 22, 40};
constexpr Rgb BUSE = {120, 130, 160};
constexpr Rgb BORD_LIASSE = {8, 26, 14};
constexpr Rgba BANDE_LIASSE = {225, 235, 210, 160};
constexpr Rgba BORD_POT = {160, 170, 210, 120};
constexpr Rgb POT = {18, 16, 30};
constexpr Rgb COL_POT = {22, 20, 36};
constexpr Rgba LUEUR_POT = {255, 210, 90, 180};

// Figure.
constexpr Rgb HALO_GANG = {170, 80, 255};
constexpr Rgb CORPS_GANG = {8, 6, 18};
constexpr Rgba CONTOUR_GANG = {195, 120, 255, 210};
constexpr Rgb VISAGE = {0, 0, 0};
constexpr Rgb YEUX = {120, 255, 150};
constexpr Rgba CHAINE = {255, 210, 90, 230};

// Palm.
constexpr Rgb PALMIER = {6, 5, 14};
struct Palme {
    double angle; // degrees, 0 to the right, −90 up
    double longueur;
};
constexpr std::array<Palme, 8> PALMES = {{
    {-150, 28}, {-110, 36}, {-75, 38}, {-40, 36}, {-5, 30}, {25, 24}, {150, 24}, {170, 20},
}};

QPolygonF polygone(std::initializer_list<QPointF> points) { return QPolygonF(points); }

// The wire fence over the wall's strip: two families of 45° diagonals 14 px apart, the lines
// (k, 0)–(k + h, h) and (k + h, 0)–(k, h) for k = −h, −h + 14, … below int(zone), a diamond mesh.
// Where the device has more pixels than logical ones, each antialiased diagonal of two device
// pixels costs Qt's rasterizer milliseconds (over 100 ms for the mesh on a screen scaled by 2).
// The mesh repeats every 14 px both ways, so there it is drawn once on a tile and the strip is
// filled with the tile; a tile whose side is no whole number of device pixels would not repeat
// exactly, and then the lines are drawn one by one.
void grillage(QPainter& p, double zone, int izone, int h) {
    const QPen pen(qcouleur(GRILLAGE), 1);
    const double ratio = p.device() != nullptr ? p.device()->devicePixelRatioF() : 1.0;
    int cote = 0;
    for (int n = 1; n <= 4 && cote == 0 && ratio > 1.0; ++n) {
        const double pixels = PAS_GRILLAGE * n * ratio;
        if (std::abs(pixels - std::round(pixels)) < 1e-6) cote = PAS_GRILLAGE * n;
    }
    if (cote == 0 || p.deviceTransform().type() > QTransform::TxScale) {
        p.setPen(pen);
        for (int k = -h; k < izone; k += PAS_GRILLAGE) {
            p.drawLine(QPointF(k, 0), QPointF(k + h, h));
            p.drawLine(QPointF(k + h, 0), QPointF(k, h));
        }
        return;
    }
    // In the tile's frame (the scene's, modulo the tile): x − y ≡ −h and x + y ≡ 0 modulo 14.
    const int px = static_cast<int>(std::lround(cote * ratio));
    QPixmap tuile(px, px);
    tuile.setDevicePixelRatio(ratio);
    tuile.fill(Qt::transparent);
    {
        QPainter t(&tuile);
        t.setRenderHint(QPainter::Antialiasing);
        t.setPen(pen);
        const int phase = ((-h) % PAS_GRILLAGE + PAS_GRILLAGE) % PAS_GRILLAGE;
        for (int c = phase - cote - PAS_GRILLAGE; c < cote + PAS_GRILLAGE; c += PAS_GRILLAGE)
            t.drawLine(QPointF(c - 2, -2), QPointF(c + cote + 2, cote + 2));
        for (int c = -PAS_GRILLAGE; c < 2 * cote + PAS_GRILLAGE; c += PAS_GRILLAGE)
            t.drawLine(QPointF(c + 2, -2), QPointF(c - cote - 2, cote + 2));
    }
    p.fillRect(QRectF(0, 0, zone, h), QBrush(tuile));
}

} // namespace

void Banniere::_decor_gang(QPainter& p, int w, int h) {
    const double zone = w * PART_MUR;
    const int izone = tronquer(zone);

    p.save();
    p.setClipRect(QRectF(0, 0, zone, h));
    p.setPen(QPen(qcouleur(JOINTS), 1));
    for (int n = 0, y = 0; y < h; ++n, y = HAUT_BRIQUE * n) {
        p.drawLine(QPointF(0, y), QPointF(izone, y));
        for (int x = n % 2 == 0 ? 0 : DECALAGE_JOINTS; x < izone; x += LARG_BRIQUE)
            p.drawLine(QPointF(x, y), QPointF(x, y + HAUT_BRIQUE));
    }
    grillage(p, zone, izone, h);
    p.setPen(QPen(qcouleur(POTEAU), 3));
    p.drawLine(QPointF(3, 0), QPointF(3, h));
    p.restore();

    QFont police(QString::fromLatin1(FAMILLE_TAG));
    police.setPointSize(TAILLE_TAG);
    police.setWeight(QFont::Bold);
    police.setItalic(true);
    const double x0 = w * 0.05;
    const double y0 = h - 44;
    QPainterPath tag;
    tag.addText(QPointF(x0, y0), police, QStringLiteral("LS"));
    p.setPen(QPen(qcouleur(BORD_TAG), 6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tag);
    p.setPen(Qt::NoPen);
    p.setBrush(qcouleur(ROSE_TAG));
    p.drawPath(tag);
    // The same five drips at every render.
    Generateur gen(GRAINE_COULURES);
    for (int i = 0; i < 5; ++i) {
        const double hauteur = static_cast<double>(gen.randint(8, 26));
        p.drawRoundedRect(QRectF(x0 + 6 + 11 * i, y0 - 2, 2.6, hauteur), 1.3, 1.3);
    }

    // A spray can.
    const double xb = w * 0.078;
    p.setBrush(qcouleur(BOMBE));
    p.drawRoundedRect(QRectF(xb, h - 26, 8, 18), 2, 2);
    p.setBrush(qcouleur(ROSE_TAG));
    p.drawRoundedRect(QRectF(xb, h - 26, 8, 5), 2, 2);
    p.setBrush(qcouleur(BUSE));
    p.drawRect(QRectF(xb + 2.5, h - 29, 3, 3));
    // A stack of four bundles, bottom first; the top one overlaps the third by a pixel.
    constexpr std::array<int, 4> DY = {0, -5, -10, -14};
    const double xl = w * 0.128;
    for (int i = 0; i < 4; ++i) {
        const double dx = (i % 2) * 3 - 2;
        p.setPen(QPen(qcouleur(BORD_LIASSE), 1));
        p.setBrush(qcouleur(Rgb{52 + 10 * i, 132 + 8 * i, 78}));
        p.drawRoundedRect(QRectF(xl + dx, h - 16 + DY[i], 30, 5), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(qcouleur(BANDE_LIASSE));
        p.drawRect(QRectF(xl + dx + 12, h - 16 + DY[i], 5, 5));
    }
    // A round vessel with a warm glow on top.
    const double xp = w * 0.178;
    p.setPen(QPen(qcouleur(BORD_POT), 1.4));
    p.setBrush(qcouleur(POT));
    p.drawEllipse(QRectF(xp - 11, h - 28, 22, 20));
    p.setBrush(qcouleur(COL_POT));
    p.drawRect(QRectF(xp - 4, h - 32, 8, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(qcouleur(LUEUR_POT));
    p.drawEllipse(QRectF(xp - 3, h - 33, 6, 4));
}

void Banniere::_silhouette_gang(QPainter& p, double x, double y, double s) {
    p.save();
    p.translate(x, y);
    p.scale(s, s);

    QRadialGradient halo(QPointF(0, -58), 78);
    halo.setColorAt(0.0, qcouleur(HALO_GANG, 130));
    halo.setColorAt(1.0, qcouleur(HALO_GANG, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(QPointF(0, -58), 78, 78);

    QPainterPath corps;
    corps.setFillRule(Qt::WindingFill);
    corps.addRect(QRectF(-12, -44, 10, 44));
    corps.addRect(QRectF(2, -44, 10, 44));
    corps.addPolygon(polygone({{-26, -42}, {-23, -80}, {-9, -88}, {9, -88}, {23, -80}, {26, -42}}));
    corps.closeSubpath();
    corps.addPolygon(polygone({{-23, -80}, {-32, -76}, {-36, -44}, {-28, -43}}));
    corps.closeSubpath();
    corps.addPolygon(polygone({{23, -80}, {32, -76}, {36, -44}, {28, -43}}));
    corps.closeSubpath();
    corps.addEllipse(QPointF(0, -99), 16, 18);
    // One outline around the union: no seams where the parts overlap.
    corps = corps.simplified();
    p.setBrush(qcouleur(CORPS_GANG));
    p.setPen(QPen(qcouleur(CONTOUR_GANG), 1.6));
    p.drawPath(corps);

    p.setPen(Qt::NoPen);
    p.setBrush(qcouleur(VISAGE));
    p.drawEllipse(QPointF(0, -98), 10, 11);
    p.setBrush(qcouleur(YEUX));
    p.drawEllipse(QPointF(-4, -99), 1.8, 1.3);
    p.drawEllipse(QPointF(4, -99), 1.8, 1.3);

    // The lower part of an ellipse: 200° to 340°.
    p.setPen(QPen(qcouleur(CHAINE), 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(-10, -86, 20, 16), 3200, 2240);
    p.restore();
}

void Banniere::_palme(QPainter& p, double x, double base_y, double s) {
    p.save();
    p.translate(x, base_y);
    p.scale(s, s);
    QPainterPath tronc(QPointF(0, 0));
    tronc.cubicTo(QPointF(4, -16), QPointF(-10, -34), QPointF(5, -52));
    p.setPen(QPen(qcouleur(PALMIER), 4.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tronc);

    const QPointF tete(5, -52);
    p.setPen(QPen(qcouleur(PALMIER), 2.6));
    for (const Palme& palme : PALMES) {
        const double a = palme.angle * std::numbers::pi / 180.0;
        // Each tip droops 10 units below its polar place; the control point bows the frond up.
        const QPointF bout(tete.x() + std::cos(a) * palme.longueur, tete.y() + std::sin(a) * palme.longueur + 10);
        const QPointF controle(tete.x() + (bout.x() - tete.x()) * 0.6, tete.y() + (bout.y() - tete.y()) * 0.6 - 12);
        QPainterPath fronde(tete);
        fronde.quadTo(controle, bout);
        p.drawPath(fronde);
    }
    p.restore();
}

} // namespace tam_widgets
