// How one sound is shown inside its wheel slot: its logo picture stretched over the slot's square,
// or, without a picture that loads, its round glyph badge. The wheel painter, the sound picture
// of a drag and the editor draw a slot's sound with it.
#pragma once

#include "library/son.h"

#include <QColor>
#include <QPointF>

class QPainter;

namespace tam_widgets {

// Paints `son` in the square of side `cote` centred on `centre`: an "img:" icon whose picture
// loads fills the whole square (stretched when it is not square; the painter's state is the same
// afterwards), anything else is the badge of radius 0.36 × cote in `accent`.
void _dessiner_contenu_case(QPainter& p, const QPointF& centre, double cote, const tam_library::Son& son,
                            const QColor& accent);

} // namespace tam_widgets
