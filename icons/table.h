// The icon table, the picture vocabulary of the whole interface: 72 named icons, each as an SVG
// fragment on a 24 × 24 grid (rounded strokes in one colour, "DUO" tinted and "FULL" filled
// surfaces) and as a list of simple painting primitives (the older drawn form, used when SVG
// rendering is not available). Both tables are built once, on first use, and never change.
#pragma once

#include <QColor>
#include <QHash>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

namespace tam_icons {

// An icon identifier: a glyph name of the table (exact, case-sensitive), or "img:" followed by a
// logo path (see logos.h). Any other text, the empty text and a null text draw "sfx".
using NomIcone = QString;

// Default stroke width of the SVG icons, in grid units (the grid is 24 units wide).
inline constexpr double EPAISSEUR = 1.8;
// Opacity of a "DUO" surface, as a fraction of the icon colour's own alpha.
inline constexpr double TEINTE = 0.24;
// Colours of the legacy roles "A" (accent, when the caller gives none) and "D" (dark cut-outs).
inline constexpr QRgb _DEFAUT_A = qRgb(150, 110, 255);
inline constexpr QRgb _SOMBRE = qRgb(14, 12, 30);

// One legacy painting primitive; coordinates, radii and widths in grid units.
enum class Sorte {
    poly,  // filled polygon through `points`, no outline
    circ,  // filled disc: v = cx, cy, r
    ell,   // filled ellipse: v = cx, cy, rx, ry
    rect,  // filled rounded rectangle: v = x, y, w, h, corner radius
    polyl, // open polyline through `points`
    polyc, // closed outline through `points`, not filled
    ring,  // circle outline: v = cx, cy, r
    line,  // straight line: v = x1, y1, x2, y2
};
// "W" white (or the caller's `blanc`), "A" accent, "D" dark.
enum class Role : char { W = 'W', A = 'A', D = 'D' };

struct Primitive {
    Sorte sorte;
    Role role;
    std::vector<QPointF> points;
    std::array<double, 5> v{};
    double largeur = 0; // pen width of the outlined kinds
};
using ListePrimitives = std::vector<Primitive>;

// A map that remembers the order in which its names were first entered.
template <typename V>
class TableOrdonnee {
public:
    bool contient(const QString& nom) const { return valeurs_.contains(nom); }
    // The value entered under `nom`, or null.
    const V* chercher(const QString& nom) const {
        const auto it = valeurs_.constFind(nom);
        return it == valeurs_.constEnd() ? nullptr : &it.value();
    }
    const QStringList& noms() const { return ordre_; }
    qsizetype taille() const { return ordre_.size(); }
    // Enters or replaces the value; a new name goes to the end of the order.
    void mettre(const QString& nom, V valeur) {
        if (!valeurs_.contains(nom)) ordre_.push_back(nom);
        valeurs_.insert(nom, std::move(valeur));
    }
    // Enters the value only when the name has none yet.
    void mettre_si_absent(const QString& nom, V valeur) {
        if (!valeurs_.contains(nom)) mettre(nom, std::move(valeur));
    }

private:
    QStringList ordre_;
    QHash<QString, V> valeurs_;
};

// Aliased names share one list, so the lists are held through shared pointers.
using TableGlyphes = TableOrdonnee<std::shared_ptr<const ListePrimitives>>;

// Icon name to SVG fragment, in the order of the 72 names.
const TableOrdonnee<QString>& SVG();
// Icon name to legacy primitives: 31 own drawings, then aliases and fallbacks.
const TableGlyphes& GLYPHES();
// The 54 names offered to the user for a sound, in display order.
const QStringList& ICONES_CHOIX();

// Whether glyphs are drawn through the SVG renderer. The program links the Qt SVG module, so this
// is settled when the program is built; the legacy drawing stays reachable for tests and the
// contact sheet through _forcer_svg_disponible.
bool svg_disponible();
void _forcer_svg_disponible(bool disponible);

} // namespace tam_icons
