// The sound tile: a dark rounded card tinted with the sound's colour, its image logo or round glyph
// badge, its name on one or two lines, optionally its category, the favourite, pinned, gender and
// unreadable glyphs, its hotkey cap and its volume bar, in the four tile sizes of the grid. It reacts
// to hover, to the flash after a play and to the playback progress. Stateless; GUI thread only.
#pragma once

#include <QRectF>

#include <optional>

class QPainter;

namespace tam_library {
class Son;
}

namespace tam_widgets {

// Paints the tile of `s` in the cell `r`, on a painter the caller made antialiased. `flash`: 0 … 1
// after a play, 0 when none; `progression`: 0 … 1 while the sound plays, none otherwise (0 counts
// as playing). On return the painter keeps the font, pen and brush of the last layer drawn.
// Layers that lie wholly outside the painter's clip are skipped, so that a repaint of a small part
// of a tile (its progress ring) costs that part.
void dessiner_tuile(QPainter& p, const QRectF& r, const tam_library::Son& s, bool survol, double flash,
                    bool montrer_cat = false, std::optional<double> progression = std::nullopt,
                    bool compact = false, bool grand = false);

// The part of the tile in the cell `r` that changes when the progress of a playing sound moves
// (the ring around its badge or logo); the rest of a playing tile stays as it is.
QRectF zone_progression(const QRectF& r, const tam_library::Son& s, bool survol, bool compact = false,
                        bool grand = false);

} // namespace tam_widgets
