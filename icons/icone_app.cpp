// The application icon (see icone_app.h). The letters ask for "Segoe UI"; the program's font
// substitutions (polices.h) pick the face installed here.
#include "icons/icone_app.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

#include <algorithm>

namespace tam_icons {

namespace {

constexpr QRgb LUEUR = qRgb(150, 90, 255);
constexpr QRgb BADGE_CENTRE = qRgb(86, 58, 170);
constexpr QRgb BADGE_BORD = qRgb(16, 11, 42);
constexpr QRgb CONTOUR = qRgb(200, 150, 255);
constexpr QRgb LETTRES = qRgb(255, 255, 255);

QColor avec_alpha(QRgb rgb, int alpha) {
    QColor c = QColor::fromRgb(rgb);
    c.setAlpha(alpha);
    return c;
}

QPixmap badge(int s) {
    QPixmap pixmap(s, s);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double c = s / 2.0;

    // No stop at 0: everything within 0.7 × c of the centre takes the first stop's colour.
    QRadialGradient lueur(QPointF(c, c), c);
    lueur.setColorAt(0.7, avec_alpha(LUEUR, 150));
    lueur.setColorAt(1.0, avec_alpha(LUEUR, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(lueur);
    p.drawEllipse(QPointF(c, c), c, c);

    const double r = s * 0.42;
    QRadialGradient fond(QPointF(c, c - 0.3 * r), 1.2 * r);
    fond.setColorAt(0, QColor::fromRgb(BADGE_CENTRE));
    fond.setColorAt(1.0, QColor::fromRgb(BADGE_BORD));
    p.setBrush(fond);
    p.setPen(QPen(QColor::fromRgb(CONTOUR), std::max(1.0, s / 22.0)));
    p.drawEllipse(QPointF(c, c), r, r);

    p.setPen(QColor::fromRgb(LETTRES));
    QFont police(QStringLiteral("Segoe UI"));
    police.setBold(true);
    police.setPointSize(std::max(5, static_cast<int>(s * 0.3)));
    p.setFont(police);
    p.drawText(QRectF(c - r, c - r, 2 * r, 2 * r), Qt::AlignCenter, QStringLiteral("TAM"));
    p.end();
    return pixmap;
}

} // namespace

QIcon icone_app() {
    QIcon icone;
    for (int s : TAILLES_ICONE_APP) icone.addPixmap(badge(s));
    return icone;
}

} // namespace tam_icons
