// The image logo of a tile: a soft glow of the sound's colour behind the picture, the picture
// stretched into its square, and, while the sound plays, the progress traced clockwise from twelve
// o'clock around the square. Logo pictures carry their own frame: nothing masks or frames them.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QPointF>
#include <QRectF>

#include <optional>

class QPainter;

namespace tam_widgets {

// The rounded-square outline of `zone` with corners of `rayon`, starting at the middle of the top
// edge and running clockwise on the screen, closed: the point at a fraction t of its length is t
// of a clockwise turn from the top centre. The radius is not limited.
QPainterPath _chemin_badge(const QRectF& zone, double rayon);

// Paints the glow and the picture `pm` into the square of side `cote` (none or 0: LOGO_TUILE)
// centred on `centre`; with a `progression` (0 start … 1 end, held within), the dim track around
// the square and the bright trace of the part played. On return the pen is none, and the brush the
// glow's gradient when there is no progression, else none.
void dessiner_logo_tuile(QPainter& p, const QPointF& centre, const QPixmap& pm, const QColor& accent,
                         double intensite = 0.0, std::optional<double> progression = std::nullopt,
                         std::optional<double> cote = std::nullopt);

// The progress alone, as dessiner_logo_tuile draws it over the picture: the track and the trace.
// On return the pen is none and the brush none.
void dessiner_progression_logo(QPainter& p, const QPointF& centre, const QColor& accent, double progression,
                               std::optional<double> cote = std::nullopt);

} // namespace tam_widgets
