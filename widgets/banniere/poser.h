// Laying a pixmap rendered at the device's resolution onto a painter, pixel for pixel. Under a
// scale that is no whole number (a screen scaled by 1.5), Qt draws even a pixmap of the matching
// pixel ratio through its resampling path, several times slower than a copy; the banner lays down
// its cached layers on every frame, so it copies them in device pixels when they fall on whole
// device pixels.
#pragma once

#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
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

} // namespace tam_widgets
