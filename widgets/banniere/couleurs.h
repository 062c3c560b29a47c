// Colours of the banner's painters: RGB triples (the kit's Rgb) and RGBA quadruples, channels 0 to
// 255, each painter naming its own next to its drawing code.
#pragma once

#include "widgets/etat.h"

#include <QColor>

namespace tam_widgets {

struct Rgba {
    int r = 0;
    int g = 0;
    int b = 0;
    int a = 255;
};

inline QColor qcouleur(const Rgba& c) { return QColor(c.r, c.g, c.b, c.a); }
// `c` with another alpha.
inline QColor qcouleur(const Rgba& c, int alpha) { return QColor(c.r, c.g, c.b, alpha); }

} // namespace tam_widgets
