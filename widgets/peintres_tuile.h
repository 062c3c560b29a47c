// What a tile shows of a sound's name and its small badges: the display name, the name laid out on
// at most two lines, the key cap of a hotkey and the round glyph badge. The painters draw with the
// caller's painter and font, set the pen and brush they need and restore neither.
#pragma once

#include "icons/table.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QPainter;

namespace tam_widgets {

// The name shown for a sound (a file name without extension): underscores and control characters
// shown as blanks (tam_texte::sur_une_ligne, as the activity log shows names), runs of white space
// made one blank, the ends trimmed; a name of nothing but those comes back unchanged.
QString nom_affiche(const QString& nom);

// `texte` on at most two lines no wider than `largeur` in the metrics `fm`: the whole text when it
// fits, untouched; else a first line of whole pieces (cut after blanks and hyphens), or cut inside
// the first word by characters when that word alone is too wide, and the rest elided with "…".
QStringList _deux_lignes(const QFontMetrics& fm, const QString& texte, double largeur);

// The key cap of a hotkey: shadow, face and accent border, `txt` centred in the painter's font.
// On return the pen is the text colour and the brush the face gradient.
void dessiner_touche(QPainter& p, const QRectF& zone, const QString& txt, const QColor& accent);

// The round badge: a glow of `accent` that `intensite` (0 at rest … 1) brightens, a tinted disc of
// radius `rayon` with a thin ring, and the line glyph `glyphe` in the lightened accent. On return
// the pen is the ring's and the brush the disc's gradient.
void dessiner_pastille(QPainter& p, const QPointF& centre, double rayon, const QColor& accent,
                       const tam_icons::NomIcone& glyphe, double intensite = 0.0);

} // namespace tam_widgets
