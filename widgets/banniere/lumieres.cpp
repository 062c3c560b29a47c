// The drawn scene's lights that move with the animation tick: the patrol car's roof light (its
// glow and two lamps, red and blue in turn every seven ticks), the pale beam pointing left from
// the car with its far end swaying, and the purple glow pulsing over the left half. The two glows
// are large gradients that only change colour or strength: each is rendered once per band size
// and laid down as a pixmap on every frame. What a tick changes is found here too, so that only
// that part of the band is painted again.
#include "widgets/banniere/banniere.h"

#include "widgets/banniere/couleurs.h"
#include "widgets/banniere/poser.h"
#include "widgets/nombres.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace tam_widgets {

namespace {

constexpr std::int64_t TICKS_PHASE = 7; // ticks of each colour of the roof light
constexpr Rgb ROUGE_GYRO = {255, 45, 60};
constexpr Rgb BLEU_GYRO = {60, 115, 255};
constexpr int ALPHA_LUEUR_GYRO = 120;
constexpr int ALPHA_LAMPE_ALLUMEE = 235;
constexpr int ALPHA_LAMPE_ETEINTE = 60;
constexpr double RAYON_LUEUR_GYRO = 160;
constexpr Rgb FAISCEAU = {225, 240, 255};
constexpr int ALPHA_FAISCEAU = 70;
constexpr Rgb LUEUR_VIOLETTE = {170, 70, 255};
// The purple glow's centre alpha runs from 30 to 30 + 45 with the pulse.
constexpr int ALPHA_VIOLET_MIN = 30;
constexpr int ALPHA_VIOLET_PLAGE = 45;
constexpr int ALPHA_VIOLET_MAX = ALPHA_VIOLET_MIN + ALPHA_VIOLET_PLAGE;

// What the lights show at a tick: the roof light's colour, the sway of the beam's far end, the
// purple glow's centre alpha (an integer from 30 to 75, as if the gradient were drawn with it).
bool rouge_a(std::int64_t tick) { return (tick / TICKS_PHASE) % 2 == 0; }
double ecart_a(std::int64_t tick) { return std::sin(static_cast<double>(tick) * 0.02) * 30; }
int alpha_violet_a(std::int64_t tick) {
    const double pouls = 0.5 + 0.5 * std::sin(static_cast<double>(tick) * 0.07);
    return tronquer(ALPHA_VIOLET_MIN + ALPHA_VIOLET_PLAGE * pouls);
}

// The square around the circle of radius `r` centred on `c`.
QRectF autour(QPointF c, double r) { return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r); }

// A radial gradient from `couleur` at `alpha` in its centre to transparent at radius `r`, over
// `zone`; beyond its radius it is transparent, so `zone` is cut to the circle's square.
void remplir_lueur(QPainter& p, QRectF zone, QPointF centre, double r, const Rgb& couleur, int alpha) {
    QRadialGradient g(centre, r);
    g.setColorAt(0.0, qcouleur(couleur, alpha));
    g.setColorAt(1.0, qcouleur(couleur, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(zone & autour(centre, r));
}

// That glow on a transparent pixmap at the device's resolution, covering whole device pixels, so
// that laying it down at `coin` puts every pixel where painting the gradient would have.
QPixmap couche_lueur(QRectF zone, QPointF centre, double r, const Rgb& couleur, int alpha, double ratio,
                     QPointF& coin) {
    const QRectF utile = zone & autour(centre, r);
    const QRect pixels = QRectF(utile.topLeft() * ratio, utile.size() * ratio).toAlignedRect();
    coin = QPointF(pixels.topLeft()) / ratio;
    QPixmap pm(pixels.size());
    if (pm.isNull()) return pm;
    pm.setDevicePixelRatio(ratio);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-coin);
    remplir_lueur(p, zone, centre, r, couleur, alpha);
    return pm;
}

} // namespace

void Banniere::_peindre_faisceau(QPainter& p, QPointF origine, double longueur, double dx) const {
    // The quadrilateral (fx, fy), (fx − long, fy − 26 + dx), (fx − long, fy + 6 + dx), (fx, fy + 8)
    // under a gradient from its right end (alpha 70) to transparent at its left end, laid as
    // columns one device pixel wide, each of its exact height at its middle and of the gradient's
    // colour there. The columns are rasterized here, each pixel covered by the share of it that
    // the column covers, into a picture kept for the tick: the rasterizer's antialiasing of the
    // long, nearly level edges cost more than the rest of the frame, and a column's exact
    // coverage looks the same.
    const double fx = origine.x();
    const double fy = origine.y();
    if (longueur <= 0) return;
    const double ratio = std::max(1.0, devicePixelRatioF());
    const auto cle = std::make_tuple(fx, fy, longueur, dx, ratio);
    if (_faisceau.cle != cle) {
        _faisceau.cle = cle;
        _faisceau.image = QPixmap();
        const double gauche = fx - longueur;
        const int n0 = static_cast<int>(std::floor(gauche * ratio));
        const int n1 = static_cast<int>(std::ceil(fx * ratio));
        const double haut_min = fy + std::min(0.0, -26 + dx);
        const double bas_max = fy + 8 + std::max(0.0, -2 + dx);
        const int m0 = static_cast<int>(std::floor(haut_min * ratio));
        const int m1 = static_cast<int>(std::ceil(bas_max * ratio));
        QImage image(n1 - n0, m1 - m0, QImage::Format_ARGB32_Premultiplied);
        if (image.isNull()) return;
        image.fill(Qt::transparent);
        const auto octet = [](int v, double a) { return static_cast<unsigned>(v * a + 0.5); };
        for (int n = n0; n < n1; ++n) {
            const double x0 = std::max(n / ratio, gauche);
            const double x1 = std::min((n + 1) / ratio, fx);
            if (x1 <= x0) continue;
            const double t = (fx - (x0 + x1) / 2) / longueur; // 0 at the origin, 1 at the far end
            const double haut = (fy + (-26 + dx) * t) * ratio;
            const double bas = (fy + 8 + (-2 + dx) * t) * ratio;
            const double force = ALPHA_FAISCEAU / 255.0 * (1 - t) * (x1 - x0) * ratio;
            const int fin = std::min(static_cast<int>(std::ceil(bas)), m1);
            for (int m = std::max(static_cast<int>(std::floor(haut)), m0); m < fin; ++m) {
                const double couvert = std::min(bas, m + 1.0) - std::max(haut, static_cast<double>(m));
                const double a = force * std::clamp(couvert, 0.0, 1.0);
                // Premultiplied: each channel is the colour's share of the pixel's alpha.
                auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(m - m0));
                ligne[n - n0] = qRgba(octet(FAISCEAU.r, a), octet(FAISCEAU.g, a), octet(FAISCEAU.b, a), octet(255, a));
            }
        }
        image.setDevicePixelRatio(ratio);
        _faisceau.image = QPixmap::fromImage(image);
        _faisceau.coin = QPointF(n0, m0) / ratio;
    }
    if (!_faisceau.image.isNull()) poser_pixmap(p, _faisceau.coin, _faisceau.image);
}

void Banniere::_preparer_lueurs(int w, int h) const {
    const double ratio = std::max(1.0, devicePixelRatioF());
    if (_lueurs.taille == std::pair(w, h) && _lueurs.ratio == ratio) return;
    const QRectF bande(0, 0, w, h);
    const QPointF gyro(w * 0.845, h - 50);
    _lueurs.rouge = couche_lueur(bande, gyro, RAYON_LUEUR_GYRO, ROUGE_GYRO, ALPHA_LUEUR_GYRO, ratio, _lueurs.coin_gyro);
    _lueurs.bleue = couche_lueur(bande, gyro, RAYON_LUEUR_GYRO, BLEU_GYRO, ALPHA_LUEUR_GYRO, ratio, _lueurs.coin_gyro);
    // At its brightest; each frame lays it down with the opacity of its pulse.
    _lueurs.violette = couche_lueur(QRectF(0, 0, w * 0.5, h), QPointF(w * 0.24, h * 0.6), w * 0.2, LUEUR_VIOLETTE,
                                    ALPHA_VIOLET_MAX, ratio, _lueurs.coin_violet);
    _lueurs.taille = std::pair(w, h);
    _lueurs.ratio = ratio;
}

QRegion Banniere::_zone_changee(std::int64_t avant, std::int64_t apres, int w, int h) const {
    if (w <= 0 || h <= 0) return {};
    _preparer_lueurs(w, h);
    const double ratio = _lueurs.ratio;
    // A logical rectangle grown to whole logical pixels and one more all round: antialiased edges
    // and a fractional screen scale touch the pixels next to a shape.
    const auto pixels = [](const QRectF& r) { return r.toAlignedRect().adjusted(-1, -1, 1, 1); };
    QRegion zone;
    if (rouge_a(avant) != rouge_a(apres)) {
        // The glow covers both lamps.
        zone += pixels(QRectF(_lueurs.coin_gyro, QSizeF(_lueurs.rouge.size()) / ratio));
    }
    const double da = ecart_a(avant);
    const double db = ecart_a(apres);
    if (da != db) {
        const double fx = w * 0.8;
        const double fy = h - 32;
        const double longueur = w * 0.22;
        // The beam's edges run from its origin to its far end: the far end bounds each side.
        const double haut = fy + std::min({0.0, -26 + da, -26 + db});
        const double bas = fy + 8 + std::max({0.0, -2 + da, -2 + db});
        zone += pixels(QRectF(fx - longueur, haut, longueur, bas - haut));
    }
    if (alpha_violet_a(avant) != alpha_violet_a(apres))
        zone += pixels(QRectF(_lueurs.coin_violet, QSizeF(_lueurs.violette.size()) / ratio));
    return zone & QRect(0, 0, w, h);
}

void Banniere::_peindre_lumieres(QPainter& p, int w, int h) const {
    _preparer_lueurs(w, h);
    p.setPen(Qt::NoPen);
    const bool rouge = rouge_a(tick);
    const double bx = w * 0.845;
    const double by = h - 50;
    const double fx = w * 0.8;
    const double fy = h - 32;
    const double longueur = w * 0.22;
    const double dx = ecart_a(tick);

    poser_pixmap(p, _lueurs.coin_gyro, rouge ? _lueurs.rouge : _lueurs.bleue);
    p.setBrush(qcouleur(ROUGE_GYRO, rouge ? ALPHA_LAMPE_ALLUMEE : ALPHA_LAMPE_ETEINTE));
    p.drawRoundedRect(QRectF(bx - 10, by - 3, 9, 5), 2, 2);
    p.setBrush(qcouleur(BLEU_GYRO, rouge ? ALPHA_LAMPE_ETEINTE : ALPHA_LAMPE_ALLUMEE));
    p.drawRoundedRect(QRectF(bx + 1, by - 3, 9, 5), 2, 2);

    _peindre_faisceau(p, QPointF(fx, fy), longueur, dx);

    const int alpha = alpha_violet_a(tick);
    p.setOpacity(static_cast<double>(alpha) / ALPHA_VIOLET_MAX);
    poser_pixmap(p, _lueurs.coin_violet, _lueurs.violette);
    p.setOpacity(1.0);
}

} // namespace tam_widgets
