// The look that every picture sheet shares: the page's dark background, the captions' colour,
// and a one-line caption.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace tam_bench {

inline constexpr QRgb FOND_PAGE = qRgb(0x0d, 0x0f, 0x18);
inline constexpr QRgb TEXTE = qRgb(0xb7, 0xbd, 0xd8);

// A caption in 13-pixel text, left-aligned and centred in height in `zone`.
inline void legende(QPainter& p, const QRectF& zone, const QString& texte) {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(QColor::fromRgb(TEXTE));
    p.drawText(zone, Qt::AlignLeft | Qt::AlignVCenter, texte);
}

} // namespace tam_bench
