// The static part of the drawn night scene, rendered once per band size into a pixmap at the
// device's resolution: sky, stars, moon, skyline, palms, both sides' scenery, the two glowing
// dividing lines and, in front, the two figures and the patrol car.
#include "widgets/banniere/banniere.h"

#include "widgets/banniere/couleurs.h"
#include "widgets/banniere/generateur.h"
#include "widgets/nombres.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <array>

namespace tam_widgets {

namespace {

constexpr Rgb FOND_SCENE = {10, 8, 20};
// The sky, left to right: violet, near black in the middle, blue.
constexpr std::array<std::pair<double, Rgb>, 5> CIEL = {{
    {0.0, {84, 24, 128}},
    {0.3, {40, 16, 80}},
    {0.5, {14, 11, 36}},
    {0.7, {14, 26, 72}},
    {1.0, {10, 52, 120}},
}};
constexpr Rgba OMBRE_HAUT = {0, 0, 0, 90};
constexpr Rgba HORIZON = {255, 90, 190, 28};
constexpr double HAUT_HORIZON = 60;

constexpr std::uint32_t GRAINE_ETOILES = 7;
constexpr int NB_ETOILES = 60;
constexpr Rgb ETOILE = {255, 255, 255};
constexpr double RAYON_ETOILE = 0.8;

constexpr Rgba LUNE = {235, 230, 255, 220};
constexpr Rgba OMBRE_LUNE = {14, 11, 36, 200};

// Palms: (share of the width, scale).
constexpr std::array<std::pair<double, double>, 3> PALMES = {{{0.115, 1.05}, {0.42, 0.85}, {0.575, 0.7}}};

// Dividing lines: a wide faint pass, then a thin bright one over it.
constexpr std::array<std::pair<double, int>, 2> PASSES_LIGNES = {{{12, 34}, {2, 190}}};
constexpr Rgb LIGNE_VIOLETTE = {185, 110, 255};
constexpr Rgb LIGNE_BLEUE = {90, 190, 255};

} // namespace

QPixmap Banniere::_rendre_fond(int w, int h) const {
    const double ratio = std::max(1.0, devicePixelRatioF());
    QPixmap pm(tronquer(w * ratio), tronquer(h * ratio));
    if (pm.isNull()) return pm;
    pm.setDevicePixelRatio(ratio);
    pm.fill(qcouleur(FOND_SCENE));
    QPainter p(&pm);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);

    QLinearGradient ciel(QPointF(0, 0), QPointF(w, 0));
    for (const auto& [position, couleur] : CIEL) ciel.setColorAt(position, qcouleur(couleur));
    p.fillRect(QRectF(0, 0, w, h), ciel);
    QLinearGradient haut(QPointF(0, 0), QPointF(0, h));
    haut.setColorAt(0.0, qcouleur(OMBRE_HAUT));
    haut.setColorAt(1.0, qcouleur(OMBRE_HAUT, 0));
    p.fillRect(QRectF(0, 0, w, h), haut);
    QLinearGradient horizon(QPointF(0, h - HAUT_HORIZON), QPointF(0, h));
    horizon.setColorAt(0.0, qcouleur(HORIZON, 0));
    horizon.setColorAt(1.0, qcouleur(HORIZON));
    p.fillRect(QRectF(0, h - HAUT_HORIZON, w, HAUT_HORIZON), horizon);

    // The same stars at every start, at the same relative places at every size.
    p.setPen(Qt::NoPen);
    Generateur gen(GRAINE_ETOILES);
    for (int i = 0; i < NB_ETOILES; ++i) {
        p.setBrush(qcouleur(ETOILE, static_cast<int>(gen.randint(30, 120))));
        const double x = gen.uniform(0, w);
        const double y = gen.uniform(0, h * 0.5);
        p.drawEllipse(QPointF(x, y), RAYON_ETOILE, RAYON_ETOILE);
    }
    // A dark disc over most of the bright one leaves a crescent on its lower left.
    p.setBrush(qcouleur(LUNE));
    p.drawEllipse(QPointF(w * 0.33, h * 0.2), 10, 10);
    p.setBrush(qcouleur(OMBRE_LUNE));
    p.drawEllipse(QPointF(w * 0.33 + 4.5, h * 0.2 - 2.5), 9, 9);

    _ville(p, w, h);
    for (const auto& [part, echelle] : PALMES) _palme(p, w * part, h - 8, echelle);
    _decor_gang(p, w, h);
    _decor_police(p, w, h);

    // Two parallel lines, 18 px apart, leaning right at the top; the violet one on the left.
    for (const auto& [largeur, alpha] : PASSES_LIGNES) {
        p.setPen(QPen(qcouleur(LIGNE_VIOLETTE, alpha), largeur));
        p.drawLine(QPointF(w * 0.5 + 40, 0), QPointF(w * 0.5 - 40, h));
        p.setPen(QPen(qcouleur(LIGNE_BLEUE, alpha), largeur));
        p.drawLine(QPointF(w * 0.5 + 58, 0), QPointF(w * 0.5 - 22, h));
    }

    _silhouette_gang(p, w * 0.245, h - 7, 1.0);
    _silhouette_police(p, w * 0.655, h - 7, 1.0);
    _voiture_police(p, w * 0.845, h - 6, 1.0);
    p.end();
    return pm;
}

} // namespace tam_widgets
