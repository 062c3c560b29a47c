// Laying a pixmap rendered at the device's resolution onto a painter, pixel for pixel, and
// painting a repainted part of a widget one rectangle at a time. Under a
// scale that is no whole number (a screen scaled by 1.5), Qt draws even a pixmap of the matching
// pixel ratio through its resampling path, several times slower than a copy; the banner lays down
// its cached layers on every frame, so it copies them in device pixels when they fall on whole
// device pixels.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QTransform>

#include <cmath>

namespace tam_widgets {

// Draws `pm` (whose pixel ratio is the device's) with its top-left corner at `coin`, in logical
// coordinates of `p`, with the painter's opacity.
inline void poser_pixmap(QPainter& p, QPointF coin, const QPixmap& pm) {
    const QTransform t = p.deviceTransform();
    const QPointF dans_l_appareil = t.map(coin);
    const bool entier = std::abs(dans_l_appareil.x() - std::round(dans_l_appareil.x())) < 1e-6 &&
                        std::abs(dans_l_appareil.y() - std::round(dans_l_appareil.y())) < 1e-6;
    const double echelle = pm.devicePixelRatio();
    if (t.type() > QTransform::TxScale || !entier || std::abs(t.m11() - echelle) > 1e-9 ||
        std::abs(t.m22() - echelle) > 1e-9) {
        p.drawPixmap(coin, pm);
        return;
    }
    // The world transform that undoes the device's own scale leaves the painter in device pixels.
    p.save();
    p.setWorldTransform(QTransform::fromScale(1.0 / echelle, 1.0 / echelle));
    const QPointF origine(std::round(dans_l_appareil.x()), std::round(dans_l_appareil.y()));
    p.drawPixmap(QRectF(origine, QSizeF(pm.size())), pm, QRectF(QPointF(0, 0), QSizeF(pm.size())));
    p.restore();
}

// Up to this many rectangles, a repainted part is painted one rectangle at a time.
inline constexpr int RECTANGLES_UN_A_UN = 16;

// Runs `dessin` (which paints the whole of `tout` on `p`) for the repainted `zone` (empty: all of
// `tout`). Through a clip of several rectangles the engine lays pixmaps span by span, handing bands
// of lines to its worker threads, several times the cost of a copy through one rectangle: a part
// of a few rectangles (what an animation tick changes) is painted one rectangle at a time, clipped
// to each; all of `tout`, or an expose of many pieces, is painted once through the paint's clip.
// (QRegion::contains of a rectangle says whether they overlap, not whether the region holds it.)
template <class Dessin>
void peindre_par_rectangles(QPainter& p, const QRegion& zone, const QRect& tout, Dessin&& dessin) {
    if (zone.isEmpty() || zone.rectCount() > RECTANGLES_UN_A_UN ||
        (zone.rectCount() == 1 && zone.boundingRect().contains(tout))) {
        dessin();
        return;
    }
    for (const QRect& r : zone) {
        p.save();
        p.setClipRect(r);
        dessin();
        p.restore();
    }
}

} // namespace tam_widgets
