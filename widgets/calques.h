// The large translucent fills and strokes of the tile painters (shadows, glows, rings), drawn once
// into a picture of their own and laid over the destination at every repaint. The raster engine
// hands such a fill to its thread pool and waits for it, tile after tile; it lays a picture itself,
// at once. One fill or one stroke drawn on a transparent picture and laid over the destination
// gives it the very pixels that drawing it there gives (the same coverage, the same blend), so the
// pictures change nothing on screen. GUI thread only.
#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class QPainter;

namespace tam_widgets {

// What a drawing looks like apart from where it lies: its kind and its figures (sizes relative to
// its extent, colours, pen widths) in one text.
class CleCalque {
public:
    explicit CleCalque(std::string_view genre) : texte_(genre) {}
    CleCalque& operator<<(double x);
    CleCalque& operator<<(int n);
    CleCalque& operator<<(long long n);
    CleCalque& operator<<(const QColor& c);
    CleCalque& operator<<(const QSizeF& t);
    const std::string& texte() const { return texte_; }

private:
    std::string texte_;
};

// Paints `dessin` (one fill or one stroke, drawn in the painter's coordinates with its pen, brush,
// brush origin and render hints) on `p`: through a kept picture when the painter draws on a raster
// image, at a whole-pixel offset, opaque and in SourceOver (a clip of the painter masks the picture
// as it masks a drawing); else directly on `p`.
// `etendue` holds everything the drawing touches (the function adds a pixel for antialiasing).
// `cle` tells the drawing apart from every other one of the same extent's size and place within a
// pixel, drawn with the same pen and plain brush: a gradient, a clip or a shape belongs to it,
// described relative to the extent. A clip that the drawing needs is set by `dessin` itself,
// between a save and a restore.
//
// Exact for plain colours, radial gradients and pictures, measured so: the engine works out a
// linear gradient from the device's own coordinates, and one drawn elsewhere than where it lies
// differs by a level on some rows. Linear gradients are drawn directly.
void peindre_calque(QPainter& p, const CleCalque& cle, const QRectF& etendue, const std::function<void(QPainter&)>& dessin);

// Whether peindre_calque would lay a kept picture on `p` rather than draw there. A painter that
// splits a drawing in two for its pictures (a fill and its outline) keeps it whole otherwise.
bool calques_possibles(const QPainter& p);

// The kept pixels of a part of the device that a painter paints opaque and paints again alike (a
// playing tile under its progress ring): `zone` in the painter's coordinates, `cle` telling what
// lies there apart from where it lies on the device (the device's place is added).
// garder_pixels keeps the device's pixels of `zone` once this pass has painted all of it: call it
// after the layers that make them. poser_pixels lays them back when everything this pass paints
// lies within `zone` and they are kept for `cle` there, and says whether it did: the layers that
// made them are then not drawn. Both do nothing where peindre_calque draws directly.
void garder_pixels(QPainter& p, const CleCalque& cle, const QRectF& zone);
bool poser_pixels(QPainter& p, const CleCalque& cle, const QRectF& zone);

// The bytes that the kept pictures may take; the least recently used go first.
inline constexpr std::size_t OCTETS_CALQUES = 48u << 20;

// For tests: false draws every picture directly (as with a painter that allows none), and
// _vider_calques forgets the kept pictures; _octets_calques is what they take now, and
// _pixels_poses how many times poser_pixels laid kept pixels.
extern bool _calques_actifs;
void _vider_calques();
std::size_t _octets_calques();
std::size_t _pixels_poses();

} // namespace tam_widgets
