// Text and number semantics shared by every unit (see texte.h).
#include "config/texte.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace tam_texte {

namespace {

// Decodes UTF-8 one code point at a time through lire_point, on which the blank tests, strips,
// splits, lengths and cuts here are built, so they agree on where a character ends and on how a
// malformed byte counts. Case mapping and folding take another road: the text becomes UTF-16 in a
// QString, ICU maps it, and it comes back as UTF-8. Collation keys are made from folded text, by
// collators kept in one map behind a mutex, the only state shared between calls. The rounding and
// division functions at the end stand apart from the text code.
constexpr char32_t INVALIDE = 0xFFFFFFFF;

// Decodes the code point at `i` and moves `i` past it. A byte that does not start a well-formed
// sequence stands for itself (INVALIDE) and moves `i` by one.
char32_t lire_point(std::string_view s, std::size_t& i) {
    // Where char is signed, a byte such as 0xC3 would be negative and pass the ASCII test below;
    // the cast prevents that.
    const auto octet = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = octet(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    std::size_t n = 0;
    char32_t cp = 0;
    // The smallest code point that needs this many bytes; anything below it was written in too
    // long a form.
    char32_t minimum = 0;
    if ((c & 0xE0) == 0xC0) {
        n = 1; cp = c & 0x1F; minimum = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 2; cp = c & 0x0F; minimum = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 3; cp = c & 0x07; minimum = 0x10000;
    } else {
        // A stray continuation byte (0x80..0xBF) or a lead byte of 0xF8 and above.
        ++i;
        return INVALIDE;
    }
    for (std::size_t k = 1; k <= n; ++k) {
        // The bound is tested before the byte is read. On failure only the lead byte is consumed,
        // so 0xC3 0x41 gives INVALIDE and then "A".
        if (i + k >= s.size() || (octet(i + k) & 0xC0) != 0x80) {
            ++i;
            return INVALIDE;
        }
        // For "é" (0xC3 0xA9), cp starts at 3 and becomes (3 << 6) | 0x29 = 0xE9.
        cp = (cp << 6) | (octet(i + k) & 0x3F);
    }
    // Refuses overlong forms (0xC0 0x80 decodes to 0, below 0x80), values past the Unicode range
    // and surrogates. en_points relies on surrogates never coming out of here.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return INVALIDE;
    }
    i += n + 1;
    return cp;
}

// The inverse of lire_point, without checks: the caller keeps cp at or below 0x10FFFF. U+0153
// gives 0xC0 | 5 and 0x80 | 0x13, that is 0xC5 0x93.
void ajouter_utf8(std::string& sortie, char32_t cp) {
    if (cp < 0x80) {
        sortie += static_cast<char>(cp);
    } else if (cp < 0x800) {
        sortie += static_cast<char>(0xC0 | (cp >> 6));
        sortie += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        sortie += static_cast<char>(0xE0 | (cp >> 12));
        sortie += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        sortie += static_cast<char>(0xF0 | (cp >> 18));
        sortie += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        sortie += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        sortie += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Needs i < s.size(). `suivant` is set whatever the answer, so callers can step over the
// character; a malformed byte is never blank.
bool blanc_a(std::string_view s, std::size_t i, std::size_t& suivant) {
    suivant = i;
    const char32_t cp = lire_point(s, suivant);
    return cp != INVALIDE && est_blanc(cp);
}

// Position of the first byte after the leading white space.
std::size_t debut_utile(std::string_view s) {
    std::size_t i = 0;
    std::size_t suivant = 0;
    while (i < s.size() && blanc_a(s, i, suivant)) i = suivant;
    return i;
}

// Position just after the last character that is not white space.
std::size_t fin_utile(std::string_view s) {
    // UTF-8 is decoded forwards, so the whole text is walked and the end of the latest non-blank
    // character remembered: " a b " gives 2, then 4. Zero means empty or all blank.
    std::size_t fin = 0;
    std::size_t i = 0;
    std::size_t suivant = 0;
    while (i < s.size()) {
        const bool blanc = blanc_a(s, i, suivant);
        if (!blanc) fin = suivant;
        i = suivant;
    }
    return fin;
}

using Conversion = int32_t (*)(UChar*, int32_t, const UChar*, int32_t, const char*, UErrorCode*);

// With `pliage` true, `conversion` is not used and may be null; otherwise it must be a function.
// An ICU failure gives the text back unchanged.
QString convertir(const QString& texte, bool pliage, Conversion conversion) {
    if (texte.isEmpty()) return texte;
    const auto* source = reinterpret_cast<const UChar*>(texte.utf16());
    const auto n = static_cast<int32_t>(texte.size());
    // Full mappings can lengthen a text, up to three UTF-16 units for one; `taille` later cuts the
    // buffer to what was written.
    std::u16string sortie(static_cast<std::size_t>(n) * 3 + 4, u'\0');
    UErrorCode err = U_ZERO_ERROR;
    int32_t taille = 0;
    if (pliage) {
        taille = u_strFoldCase(reinterpret_cast<UChar*>(sortie.data()), static_cast<int32_t>(sortie.size()),
                               source, n, U_FOLD_CASE_DEFAULT, &err);
    } else {
        taille = conversion(reinterpret_cast<UChar*>(sortie.data()), static_cast<int32_t>(sortie.size()),
                            source, n, "", &err);
    }
    if (U_FAILURE(err)) return texte;
    return QString(reinterpret_cast<const QChar*>(sortie.data()), taille);
}

// Malformed bytes become U+FFFD in fromUtf8, so they do not survive this route, whereas strip and
// split keep them.
std::string via_qstring(std::string_view texte, bool pliage, Conversion conversion) {
    const QString q = QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
    return convertir(q, pliage, conversion).toStdString();
}

} // namespace

bool est_blanc(char32_t c) {
    // Must precede the cast, which would turn INVALIDE into -1.
    if (c > 0x10FFFF) return false;
    const auto cp = static_cast<UChar32>(c);
    // Both tests are needed: U+00A0 is found only by its category, tab and line feed only by their
    // direction.
    if (u_charType(cp) == U_SPACE_SEPARATOR) return true;
    const UCharDirection d = u_charDirection(cp);
    return d == U_WHITE_SPACE_NEUTRAL || d == U_BLOCK_SEPARATOR || d == U_SEGMENT_SEPARATOR;
}

QString sur_une_ligne(const QString& texte) {
    QString ligne;
    ligne.reserve(texte.size());
    // True while inside a run, so that "a\r\n\tb" gives "a b" with a single blank. An ordinary
    // blank beside a break is kept as well: "a \nb" ends up with two.
    bool dans_coupure = false;
    // Every such character lies in the first plane: a surrogate half is none of them.
    for (const QChar c : texte) {
        const QChar::Category type = c.category();
        const bool coupure =
            type == QChar::Other_Control || type == QChar::Separator_Line || type == QChar::Separator_Paragraph;
        if (!coupure) ligne += c;
        else if (!dans_coupure) ligne += u' ';
        dans_coupure = coupure;
    }
    return ligne;
}

std::string plier(std::string_view texte) { return via_qstring(texte, true, nullptr); }
QString plier(const QString& texte) { return convertir(texte, true, nullptr); }

std::string plier_recherche(std::string_view texte) {
    UErrorCode err = U_ZERO_ERROR;
    // ICU owns both normalizers, so they are not deleted. If the first call fails, the second sees
    // the error in `err` and does nothing.
    const icu::Normalizer2* decomposition = icu::Normalizer2::getNFDInstance(err);
    const icu::Normalizer2* composition = icu::Normalizer2::getNFCInstance(err);
    if (U_FAILURE(err)) return plier(texte);
    icu::UnicodeString plie =
        icu::UnicodeString::fromUTF8(icu::StringPiece(texte.data(), static_cast<int32_t>(texte.size())));
    // Folding comes first, so the loop below need only know the small forms of "œ" and "æ".
    plie.foldCase(U_FOLD_CASE_DEFAULT);
    const icu::UnicodeString decompose = decomposition->normalize(plie, err);
    if (U_FAILURE(err)) return plier(texte);
    icu::UnicodeString lettres;
    for (int32_t i = 0; i < decompose.length();) {
        const UChar32 c = decompose.char32At(i);
        // Advances by two units for a character beyond U+FFFF, and before the `continue`, without
        // which a dropped mark would loop for ever.
        i += U16_LENGTH(c);
        if (u_charType(c) == U_NON_SPACING_MARK) continue;
        // Canonical decomposition leaves these two letters whole, hence the explicit spelling; "ǽ"
        // has already lost its accent and gives "ae".
        if (c == 0x0153) {
            lettres.append(u"oe", 2);
        } else if (c == 0x00E6) {
            lettres.append(u"ae", 2);
        } else {
            lettres.append(c);
        }
    }
    // Rejoins what decomposition split without being a dropped mark, such as Korean syllables.
    const icu::UnicodeString compose = composition->normalize(lettres, err);
    if (U_FAILURE(err)) return plier(texte);
    std::string sortie;
    compose.toUTF8String(sortie);
    return sortie;
}

Collation::Collation(std::string_view langue)
    : collateur_(QLocale(QString::fromUtf8(langue.data(), static_cast<qsizetype>(langue.size())))) {
    // QCollator opens its ICU collator on first use; opened here, later keys only read it.
    (void)collateur_.compare(QString(), QString());
}

// Keys may be compared only with keys from the same Collation.
QCollatorSortKey Collation::cle(std::string_view nom) const {
    return collateur_.sortKey(plier(QString::fromUtf8(nom.data(), static_cast<qsizetype>(nom.size()))));
}

const Collation& collation(std::string_view langue) {
    static std::mutex verrou;
    static std::map<std::string, std::unique_ptr<Collation>, std::less<>> collations;
    // Held over both search and insertion, so two threads cannot make the same collation twice.
    // The returned reference outlives the lock because entries are never removed.
    std::lock_guard<std::mutex> garde(verrou);
    auto it = collations.find(langue);
    if (it == collations.end()) it = collations.emplace(std::string(langue), std::make_unique<Collation>(langue)).first;
    return *it->second;
}

// Not a substitute for plier in comparisons: a capital sigma ending a word lowers to "ς", but
// folds to "σ".
std::string minuscules(std::string_view texte) { return via_qstring(texte, false, u_strToLower); }
std::string majuscules(std::string_view texte) { return via_qstring(texte, false, u_strToUpper); }
QString minuscules(const QString& texte) { return convertir(texte, false, u_strToLower); }

std::string strip(std::string_view texte) {
    const std::size_t fin = fin_utile(texte);
    // Past this test some character is not blank, so debut < fin and the subtraction cannot wrap.
    if (fin == 0) return {};
    const std::size_t debut = debut_utile(texte);
    return std::string(texte.substr(debut, fin - debut));
}

std::string lstrip(std::string_view texte) { return std::string(texte.substr(debut_utile(texte))); }
std::string rstrip(std::string_view texte) { return std::string(texte.substr(0, fin_utile(texte))); }

QString strip(const QString& texte) {
    return QString::fromStdString(strip(std::string_view(texte.toStdString())));
}

std::vector<std::string> split(std::string_view texte) {
    std::vector<std::string> morceaux;
    std::size_t i = 0;
    // npos means that no piece is open. In " ab c" a piece opens at 1 and closes at 3; the one
    // opened at 4 is added after the loop.
    std::size_t debut = std::string_view::npos;
    std::size_t suivant = 0;
    while (i < texte.size()) {
        const bool blanc = blanc_a(texte, i, suivant);
        if (blanc && debut != std::string_view::npos) {
            morceaux.emplace_back(texte.substr(debut, i - debut));
            debut = std::string_view::npos;
        } else if (!blanc && debut == std::string_view::npos) {
            debut = i;
        }
        i = suivant;
    }
    if (debut != std::string_view::npos) morceaux.emplace_back(texte.substr(debut));
    return morceaux;
}

bool est_vide_ou_blanc(std::string_view texte) { return fin_utile(texte) == 0; }

std::size_t longueur(std::string_view texte) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < texte.size(); ++n) lire_point(texte, i);
    return n;
}

// Both walks stop at the end of the text, which makes the default n mean "to the end". From
// "héllo", debut 1 and n 2 give bytes 1 to 4, "él".
std::string sous_texte(std::string_view texte, std::size_t debut, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < debut && i < texte.size(); ++k) lire_point(texte, i);
    std::size_t j = i;
    for (std::size_t k = 0; k < n && j < texte.size(); ++k) lire_point(texte, j);
    return std::string(texte.substr(i, j - i));
}

std::u32string en_points(std::string_view texte) {
    std::u32string points;
    for (std::size_t i = 0; i < texte.size();) {
        const std::size_t avant = i;
        const char32_t cp = lire_point(texte, i);
        // A malformed byte is at least 0x80, so it lands in 0xDC80..0xDCFF, where no decoded
        // character can be: 0xFF becomes 0xDCFF. en_utf8 can thus restore the exact bytes.
        points += cp == INVALIDE ? static_cast<char32_t>(0xDC00 + static_cast<unsigned char>(texte[avant])) : cp;
    }
    return points;
}

std::string en_utf8(std::u32string_view points) {
    std::string sortie;
    sortie.reserve(points.size());
    for (const char32_t cp : points) {
        if (cp >= 0xDC80 && cp <= 0xDCFF) {
            sortie += static_cast<char>(cp - 0xDC00); // an invalid byte kept by en_points
        } else if (cp <= 0x10FFFF) {
            // Reached only after the kept bytes are dealt with; a value above 0x10FFFF is dropped.
            ajouter_utf8(sortie, cp);
        }
    }
    return sortie;
}

bool est_utf8_valide(std::string_view texte) {
    for (std::size_t i = 0; i < texte.size();) {
        if (lire_point(texte, i) == INVALIDE) return false;
    }
    return true;
}

double arrondir(double x, int decimales) {
    if (!std::isfinite(x)) return x;
    if (decimales < 0) {
        const double p = std::pow(10.0, -decimales);
        // Rounds to tens, hundreds and so on: 1250 with -2 gives 12.5, then 12, then 1200.
        // nearbyint rounds half to even in the default rounding mode.
        return std::nearbyint(x / p) * p;
    }
    // printf rounds the exact binary value to the nearest decimal, ties to even, which is the
    // rounding wanted here; reading the text back gives the nearest double.
    const int n = std::snprintf(nullptr, 0, "%.*f", decimales, x);
    if (n <= 0) return x;
    // n leaves out the terminator, which snprintf also writes.
    std::string texte(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(texte.data(), texte.size(), "%.*f", decimales, x);
    // strtod and snprintf follow the same C locale, so the decimal mark written is the one read.
    return std::strtod(texte.c_str(), nullptr);
}

double arrondir(double x) { return std::nearbyint(x); }

std::int64_t division_entiere(std::int64_t a, std::int64_t b) {
    if (b == 0) throw std::domain_error("division par zéro");
    std::int64_t q = a / b;
    // C++ division truncates towards zero: -7 / 2 gives -3 with a remainder, and the differing
    // signs bring it down to -4.
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t modulo(std::int64_t a, std::int64_t b) {
    if (b == 0) throw std::domain_error("modulo par zéro");
    std::int64_t r = a % b;
    // The remainder has the sign of a; adding b once moves it to b's side: 1 modulo -8 gives -7.
    if (r != 0 && ((r < 0) != (b < 0))) r += b;
    return r;
}

double modulo_reel(double a, double b) {
    if (b == 0.0) throw std::domain_error("modulo par zéro");
    double r = std::fmod(a, b);
    if (r != 0.0 && ((r < 0) != (b < 0))) r += b;
    // A zero result takes the divisor's sign too: fmod(-4.0, 2.0) is -0.0 and becomes 0.0.
    if (r == 0.0) r = std::copysign(0.0, b);
    return r;
}

} // namespace tam_texte
