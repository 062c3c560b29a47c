// Name simplification and the stable hash of the icon set. `_simplifier` feeds the logo keys and the
// keyword matching of the automatic icon; `_stable` picks a category's default icon and, in the
// sound library, its colour, so that both stay the same from one run to the next.
#pragma once

#include <QString>

#include <cstdint>
#include <string_view>

namespace tam_icons {

// Case-folded, NFKD, combining marks dropped, "_" and "-" made blanks, white space collapsed to
// single blanks, one blank appended: "  Clé_de-Voiture " gives "cle de voiture ", "" gives " ".
QString _simplifier(const QString& texte);

// The logo key: the simplified text without its end blanks, blanks made "_" ("Clé Voiture" gives
// "cle_voiture", "_categorie" and "Catégorie" give "categorie").
QString _cle_logo(const QString& texte);

// Every run of equal consecutive characters becomes one ("sifflet" gives "siflet", "100" gives "10").
QString _sans_doubles(const QString& cle);

// h = h × 31 + c modulo 2^32 over the code points of the case-folded text; accents are kept.
std::uint32_t _stable(const QString& texte);
std::uint32_t _stable(std::string_view texte_utf8);

} // namespace tam_icons
