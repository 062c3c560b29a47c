// Picture fitting: the geometry (ajuster_image) and the drawing of one picture into a band.
#include "widgets/banniere/ajustement.h"

#include "config/texte.h"
#include "widgets/banniere/banniere.h"
#include "widgets/banniere/couleurs.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace tam_widgets {

namespace {

// A picture narrower than the band by more than this many pixels gets the blurred backdrop.
constexpr double MARGE_ETROITE = 60.0;
// The backdrop copy is this many times smaller than the picture before it is enlarged.
constexpr int REDUCTION_FLOU = 24;
constexpr Rgba VOILE_FLOU = {8, 6, 20, 120};
// Each feathered side fades over at most this share of the drawn width, and at most this many pixels.
constexpr double BORD_MAX = 0.12;
constexpr double BORD_PIXELS = 90.0;

int pixels(double logique, double ratio) { return std::max(1, static_cast<int>(tam_texte::arrondir(logique * ratio))); }

} // namespace

Ajustement ajuster_image(double iw, double ih, int w, int h, double rogne_haut, double rogne_bas) {
    Ajustement a;
    const double utile = 1.0 - rogne_haut - rogne_bas;
    a.k = w / iw;
    const double k_max = h / (ih * utile);
    if (iw * k_max < w - MARGE_ETROITE) a.k = k_max;
    a.dw = iw * a.k;
    a.dh = ih * a.k;
    const double surplus = std::max(0.0, a.dh - h);
    a.coupe_bas = std::min(surplus, a.dh * rogne_bas);
    a.y0 = -(surplus - a.coupe_bas);
    a.x0 = (w - a.dw) / 2.0;
    a.etroite = a.dw < w - 1;
    const double kc = std::max(w / iw, h / ih);
    a.cw = iw * kc;
    a.ch = ih * kc;
    a.bord = std::min(BORD_MAX, BORD_PIXELS / std::max(1.0, a.dw));
    return a;
}

void Banniere::_dessiner_image_defaut(QPainter& p, int w, int h, double ratio, const ImageDiapo& img,
                                      double rogne_haut, double rogne_bas) {
    const Ajustement a = ajuster_image(img.width(), img.height(), w, h, rogne_haut, rogne_bas);
    if (a.etroite) {
        const QImage& petite = img.petite();
        if (!petite.isNull()) {
            // Enlarging the copy shrunk to 1/24 is what blurs it: no filter kernel.
            QPixmap flou = QPixmap::fromImage(petite.scaled(pixels(a.cw, ratio), pixels(a.ch, ratio),
                                                            Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            flou.setDevicePixelRatio(ratio);
            p.drawPixmap(QPointF((w - a.cw) / 2.0, (h - a.ch) / 2.0), flou);
        }
        p.fillRect(QRectF(0, 0, w, h), qcouleur(VOILE_FLOU));
    }
    QImage net = img.lire(QSize(pixels(a.dw, ratio), pixels(a.dh, ratio)));
    if (net.isNull()) return;
    net.setDevicePixelRatio(ratio);
    if (a.etroite) {
        // The middle stays opaque; each side fades to transparent.
        net.convertTo(QImage::Format_ARGB32_Premultiplied);
        QPainter masque(&net);
        masque.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        QLinearGradient degrade(QPointF(0, 0), QPointF(a.dw, 0));
        degrade.setColorAt(0.0, QColor(0, 0, 0, 0));
        degrade.setColorAt(a.bord, QColor(0, 0, 0, 255));
        degrade.setColorAt(1.0 - a.bord, QColor(0, 0, 0, 255));
        degrade.setColorAt(1.0, QColor(0, 0, 0, 0));
        masque.fillRect(QRectF(0, 0, a.dw, a.dh), degrade);
    }
    p.drawPixmap(QPointF(a.x0, a.y0), QPixmap::fromImage(net));
}

} // namespace tam_widgets
