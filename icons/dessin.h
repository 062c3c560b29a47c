// Painting of an icon identifier into a rectangle: a logo image ("img:" + logo path), an SVG icon
// rendered through a cached renderer, or the legacy primitives when SVG rendering is unavailable
// or the name is outside the table; and the pixmaps and icons made from them. GUI thread only.
#pragma once

#include "icons/table.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QRectF>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <tuple>

class QPainter;
class QSvgRenderer;

namespace tam_icons {

// Paints `nom` into `rect`. An SVG icon has one colour: `blanc`, else `accent`, else white; a
// legacy glyph paints its "W" parts in `blanc` (else white) and its "A" parts in `accent` (else
// _DEFAUT_A). `epaisseur` is the stroke width of SVG icons in grid units. The painter's pen,
// brush, transform and render hints are the same afterwards.
void dessiner_glyphe(QPainter& p, const NomIcone& nom, const QRectF& rect,
                     const std::optional<QColor>& accent = std::nullopt,
                     const std::optional<QColor>& blanc = std::nullopt, double epaisseur = EPAISSEUR);

// A transparent pixmap of 2 × taille device pixels at device pixel ratio 2, the icon painted on it;
// a logo image covers the whole pixmap.
QPixmap pixmap_glyphe(const NomIcone& nom, int taille = 20, const std::optional<QColor>& accent = std::nullopt,
                      const std::optional<QColor>& blanc = std::nullopt);
// A Qt icon holding that one pixmap.
QIcon icone_glyphe(const NomIcone& nom, int taille = 20, const std::optional<QColor>& accent = std::nullopt,
                   const std::optional<QColor>& blanc = std::nullopt);
// taille × taille, for a widget's icon size.
QSize taille_icone(int taille);

// The legacy drawing of `nom` (its own list, else that of "sfx"), whatever SVG can do: the last
// step of dessiner_glyphe, also used by the contact sheet to show both forms side by side.
void _dessiner_ancien(QPainter& p, const QString& nom, const QRectF& rect, const std::optional<QColor>& accent,
                      const std::optional<QColor>& blanc);

// The SVG document of a fragment in colour `couleur` (its alpha included) and stroke width
// `epaisseur`: the fragment inside the group that carries the stroke, its "DUO" and "FULL"
// surfaces given the colour at 0.24 × alpha and at alpha.
QString _document_svg(const QString& fragment, const QColor& couleur, double epaisseur);

// Renderers by (icon name, ARGB value, stroke width), emptied whole when a new one is about to be
// stored while it holds more than 600.
using CleRendu = std::tuple<QString, QRgb, double>;
std::map<CleRendu, std::shared_ptr<QSvgRenderer>>& _RENDUS_SVG();
inline constexpr std::size_t RENDUS_MAX = 600;

// The cached renderer of the SVG icon `nom` (a key of SVG) in that colour and width.
std::shared_ptr<QSvgRenderer> _rendu_svg(const QString& nom, const QColor& couleur, double epaisseur);

} // namespace tam_icons
