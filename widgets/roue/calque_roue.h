// The pictures that the wheel's widgets keep of its layers: transparent, at the screen's
// resolution, painted with the wheel painter's render hints.
#pragma once

#include <QImage>
#include <QPainter>
#include <QSize>
#include <QSizeF>

#include <cmath>

namespace tam_widgets {

// A transparent picture covering `taille` logical pixels (whole device pixels, rounded up) at
// `rapport` device pixels per logical pixel.
inline QImage image_calque_vide(const QSizeF& taille, double rapport) {
    QImage image(QSize(static_cast<int>(std::ceil(taille.width() * rapport)),
                       static_cast<int>(std::ceil(taille.height() * rapport))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(rapport);
    image.fill(Qt::transparent);
    return image;
}

// The render hints that the wheel painter leaves on: antialiasing and smooth pictures.
inline void preparer_peintre_roue(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

} // namespace tam_widgets
