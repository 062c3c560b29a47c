// The pieces from which table.cpp assembles the icon tables, in their building order.
#pragma once

#include "icons/table.h"

namespace tam_icons::interne {

// The 31 own legacy drawings, in their table order.
void glyphes_propres(TableGlyphes& table);
// The 47 fragments the SVG table starts with (icons 1 to 47).
void svg_premier_groupe(TableOrdonnee<QString>& table);
// The 22 fragments merged in afterwards (icons 48 to 69).
void svg_second_groupe(TableOrdonnee<QString>& table);
// The fragments of "femme" and "homme", entered last.
QString svg_femme();
QString svg_homme();

} // namespace tam_icons::interne
