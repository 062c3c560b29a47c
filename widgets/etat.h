// What the whole interface unit shares: the capture flag, the wheel slot names, the for-whom tag's
// colours and glyphs, the tile and logo sizes, and the handle of the logo picture look-up. Fixed
// values only; nothing here touches Qt, a file or a setting before it is used.
#pragma once

#include "library/constantes.h"

#include <QColor>
#include <QPixmap>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace tam_widgets {

// True while a global key capture runs anywhere in the program, so that the key typed for it does
// not also act as a hotkey. Set and cleared by whoever starts a capture, on the GUI thread only
// (hotkeys reach the GUI thread through queued signals), so a plain boolean is enough.
struct Etat {
    bool capture = false;
};
inline Etat ETAT;

// The slots of one wheel page, from the top, clockwise; slot i is shown by the text "case_" + name.
inline constexpr std::array<std::string_view, 8> NOMS_CASES = {
    "haut", "haut_droite", "droite", "bas_droite", "bas", "bas_gauche", "gauche", "haut_gauche"};

using Rgb = tam_library::Couleur;

// A colour of an RGB triple, with an alpha from 0 to 255.
inline QColor qcouleur(const Rgb& c, int alpha = 255) { return QColor(c.r, c.g, c.b, alpha); }

// The for-whom tag: its colour and its glyph for each gender code; a common sound has neither.
inline constexpr Rgb ROSE = {244, 114, 182};
inline constexpr Rgb BLEU = {96, 165, 250};
inline constexpr std::array<std::pair<std::string_view, Rgb>, 2> COULEUR_GENRE = {{
    {tam_library::FEMME, ROSE},
    {tam_library::HOMME, BLEU},
}};
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 2> GLYPHE_GENRE = {{
    {tam_library::FEMME, "femme"},
    {tam_library::HOMME, "homme"},
}};
// The entries of the two tables for a code; none for any other code ("X", "f", "").
std::optional<Rgb> couleur_genre(std::string_view code);
std::optional<QString> glyphe_genre(std::string_view code);

// Tile cells of the sound grid, in logical pixels: normal and compact (the wheel view's grid), each
// plain and large, with the side of the logo picture drawn on them.
inline constexpr int TW = 132;
inline constexpr int TH = 160;
inline constexpr int TW_GRAND = 166;
inline constexpr int TH_GRAND = 222;
inline constexpr int TW_COMPACT = 104;
inline constexpr int TH_COMPACT = 118;
inline constexpr int TW_COMPACT_GRAND = 140;
inline constexpr int TH_COMPACT_GRAND = 162;
inline constexpr int LOGO_TUILE = 84;
inline constexpr int LOGO_GRAND = 140;
inline constexpr int LOGO_COMPACT = 58;
inline constexpr int LOGO_COMPACT_GRAND = 100;
// Viewport widths from which a grid shows its large tiles (the width itself included).
inline constexpr int LARGEUR_GRANDES_TUILES = 1150;
inline constexpr int LARGEUR_ROUE_GRANDES_TUILES = 560;
// Space between neighbouring tiles.
inline constexpr int GAP = 12;

// Whether a grid of that kind, whose viewport is `largeur` pixels wide, shows large tiles.
bool grandes_tuiles(int largeur, bool compact);

// The logo picture look-up that the painters use: the icon set's cached loader, or none when the
// program runs without it (then every logo counts as missing). A logo path without "img:".
using ChargeurLogo = std::optional<QPixmap> (*)(const QString& fichier);
extern ChargeurLogo _pixmap_logo;

} // namespace tam_widgets
