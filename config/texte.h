// Text and number semantics that the whole program relies on, written once: full Unicode case
// folding, the white space of strip and split, lengths and cuts in code points, rounding half to even
// on the exact binary value, floor division and the modulo whose sign follows the divisor.
// Texts are UTF-8 std::string; the QString forms serve the Qt-facing code.
#pragma once

#include <QCollator>
#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tam_texte {

// A character of general category Zs, or of bidirectional class WS, B or S: this takes in
// U+001C..U+001F, U+0085 and U+00A0, which the narrow C notion of space leaves out.
bool est_blanc(char32_t c);

// The text on one line, as a list row or a tile shows a name: each run of control characters
// (line breaks, tabs, escapes) and of line or paragraph separators becomes one blank; everything
// else, ordinary blanks included, stays as it is.
QString sur_une_ligne(const QString& texte);

// Full case folding ("Straße" folds to "strasse", "ﬁ" to "fi").
std::string plier(std::string_view texte);
QString plier(const QString& texte);
inline std::string plier(const char* texte) { return plier(std::string_view(texte)); }

// The text as a search compares it: fully case-folded, without accents (the marks that canonical
// decomposition parts from their letters are dropped), "œ" and "æ" written "oe" and "ae", and
// composed again. "Sirène", "SIRENE" and "Sire\u0300ne" all give "sirene", "Straße" "strasse".
std::string plier_recherche(std::string_view texte);

// The order of names in one language's collation (ICU, through QCollator), over their case-folded
// text: an accented letter sorts with its base letter ("Écho" before "Zèbre"), and names that
// differ only in case or in the way their accents are written compare equal.
class Collation {
public:
    explicit Collation(std::string_view langue);
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    // The key of `nom`: keys compare (QCollatorSortKey::compare) as their names sort.
    QCollatorSortKey cle(std::string_view nom) const;

private:
    QCollator collateur_;
};

// The collation of the language `langue` ("fr", "en"), made on its first use and kept for the
// program's life (its address does not change).
const Collation& collation(std::string_view langue);

// Full lower- and upper-case mapping, independent of the locale.
std::string minuscules(std::string_view texte);
std::string majuscules(std::string_view texte);
QString minuscules(const QString& texte);
inline std::string minuscules(const char* texte) { return minuscules(std::string_view(texte)); }

// Strip white space (in the sense of est_blanc) at both ends, at the start, at the end.
std::string strip(std::string_view texte);
std::string lstrip(std::string_view texte);
std::string rstrip(std::string_view texte);
QString strip(const QString& texte);
inline std::string strip(const char* texte) { return strip(std::string_view(texte)); }

// Split on runs of white space, dropping empty pieces.
std::vector<std::string> split(std::string_view texte);

// True when `morceau` occurs in `texte` (byte for byte; the empty piece occurs everywhere).
inline bool contient(std::string_view texte, std::string_view morceau) {
    return texte.find(morceau) != std::string_view::npos;
}

// True when the text holds nothing but white space (or nothing at all).
bool est_vide_ou_blanc(std::string_view texte);

// Lengths and cuts counted in code points. Invalid UTF-8 bytes count as one code point each.
std::size_t longueur(std::string_view texte);
// The code points [debut, debut + n) of the text, clamped to its length.
std::string sous_texte(std::string_view texte, std::size_t debut, std::size_t n = std::string_view::npos);
std::u32string en_points(std::string_view texte);
std::string en_utf8(std::u32string_view points);
bool est_utf8_valide(std::string_view texte);

// Rounding to `decimales` decimals, half to even on the exact binary value of x:
// 1.0005 gives 1.0 (it is stored as 1.000499…), 1.2345 gives 1.234, 0.125 gives 0.12 at 2 decimals.
double arrondir(double x, int decimales);
// Rounding to an integer, half to even (2.5 gives 2, 3.5 gives 4).
double arrondir(double x);

// Floor division and the modulo that takes the sign of the divisor (-1 mod 8 is 7).
std::int64_t division_entiere(std::int64_t a, std::int64_t b);
std::int64_t modulo(std::int64_t a, std::int64_t b);
double modulo_reel(double a, double b);

} // namespace tam_texte
