// A wheel slot's sound: logo picture or glyph badge (see contenu_case.h).
#include "widgets/roue/contenu_case.h"

#include "widgets/etat.h"
#include "widgets/peintres_tuile.h"

#include <QPainter>
#include <QRectF>

namespace tam_widgets {

namespace {

constexpr double PART_PASTILLE = 0.36;
constexpr double INTENSITE_PASTILLE = 0.3;

} // namespace

void _dessiner_contenu_case(QPainter& p, const QPointF& centre, double cote, const tam_library::Son& son,
                            const QColor& accent) {
    const QString icone = QString::fromStdString(son.icone_effective());
    std::optional<QPixmap> logo;
    if (_pixmap_logo != nullptr && icone.startsWith(QLatin1String("img:"))) logo = _pixmap_logo(icone.mid(4));
    if (logo && !logo->isNull()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawPixmap(QRectF(centre.x() - cote / 2, centre.y() - cote / 2, cote, cote), *logo, QRectF(logo->rect()));
        p.restore();
        return;
    }
    // A missing picture shows the badge; the badge itself draws "ems" for an "img:" name.
    dessiner_pastille(p, centre, PART_PASTILLE * cote, accent, icone, INTENSITE_PASTILLE);
}

} // namespace tam_widgets
