// The small picture of a sound that follows the pointer while the sound is dragged (a wheel slot,
// a tile) and that the sound dialog shows as its logo preview: what a wheel slot shows of the
// sound, its logo picture or its glyph badge, on a transparent square.
#pragma once

#include "library/son.h"

#include <QPixmap>

namespace tam_widgets {

// `taille` × `taille` logical pixels, drawn at device pixel ratio 2 on every screen (a pixmap of
// 2 × taille device pixels a side); nothing but the slot's content is drawn. A failure while
// drawing reaches the caller; a logo that does not load gives the badge.
QPixmap apercu_son(const tam_library::Son& son, int taille = 64);

} // namespace tam_widgets
