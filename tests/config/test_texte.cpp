// Text and number semantics: case folding, white space, code points, rounding, floor division.
#include "config/texte.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tam_texte;

// Pins the exact results of the text and number helpers against literal inputs, with tables where
// one rule has many cases. The tests share no state and can run in any order. Text is compared as
// UTF-8 bytes, so a change of normalization alone fails a test. Full case folding may lengthen a
// text (one ß becomes two letters) but keeps accents, unlike the search folding tested next.
TEST(Texte, LePliageEstCompletEtNonSimple) {
    EXPECT_EQ(plier("Straße"), "strasse");
    EXPECT_EQ(plier("POLICE"), "police");
    EXPECT_EQ(plier("ﬁCHE"), "fiche");
    EXPECT_EQ(plier("Éléphant"), "éléphant");
    EXPECT_EQ(plier(QString::fromUtf8("Straße")), QString("strasse"));
    EXPECT_EQ(plier(""), "");
}

// Precomposed and combining accents must fold alike, so both spellings of "Sirène" match, and a
// lone combining mark folds to nothing. ø and ł stay because Unicode gives them no decomposition
// into letter and accent.
TEST(Texte, LePliageDeRechercheOteCasseEtAccentsSansToucherAuxAutresLettres) {
    struct Cas {
        const char* texte;
        const char* plie;
    };
    const Cas cas[] = {
        {"Sirène", "sirene"},        {"Sire\u0300ne", "sirene"}, {"SIRÈNE", "sirene"},    {"Straße", "strasse"},
        {"Œuvre", "oeuvre"},         {"ÆTHER", "aether"},         {"İstanbul", "istanbul"}, {"ﬁlm", "film"},
        {"Ελλάδα", "ελλαδα"},        {"한국어", "한국어"},        {"ø ł", "ø ł"},          {"\u0301", ""},
        {"a\u00a0b", "a\u00a0b"},
    };
    for (const Cas& c : cas) EXPECT_EQ(plier_recherche(c.texte), c.plie) << c.texte;
}

TEST(Texte, MinusculesEtMajusculesSuiventUnicode) {
    EXPECT_EQ(minuscules("CÂBLE Input"), "câble input");
    EXPECT_EQ(majuscules("erreur dans le fil MiseAJour"), "ERREUR DANS LE FIL MISEAJOUR");
    EXPECT_EQ(majuscules("straße"), "STRASSE");
}

TEST(Texte, LesBlancsSontCeuxDuModeleOriginal) {
    struct Cas {
        char32_t c;
        bool blanc;
    };
    // U+200B and U+FEFF are invisible yet must not count as blanks, while the control characters
    // 0x1C to 0x1F must.
    const Cas cas[] = {
        {U' ', true},     {U'\t', true},    {U'\n', true},    {U'\r', true},    {U'\v', true},
        {U'\f', true},    {0x1C, true},     {0x1D, true},     {0x1E, true},     {0x1F, true},
        {0x85, true},     {0xA0, true},     {0x2003, true},   {0x2028, true},   {0x2029, true},
        {0x3000, true},   {0x200B, false},  {U'a', false},    {0xFEFF, false},  {U'_', false},
    };
    for (const Cas& c : cas) EXPECT_EQ(est_blanc(c.c), c.blanc) << std::hex << static_cast<unsigned>(c.c);
}

TEST(Texte, StripEtSplitSurLesBlancsUnicode) {
    EXPECT_EQ(strip("\u00a0 a b\x1f\n"), "a b");
    EXPECT_EQ(lstrip("  x "), "x ");
    EXPECT_EQ(rstrip("  x \r\n"), "  x");
    EXPECT_EQ(strip(" \t "), "");
    // A run of blanks separates once, and blanks at the ends yield no empty words.
    EXPECT_EQ(split("  un\u2003deux\x1ctrois  "), (std::vector<std::string>{"un", "deux", "trois"}));
    EXPECT_TRUE(split(" \n ").empty());
    EXPECT_TRUE(est_vide_ou_blanc(" \u00a0\t"));
    EXPECT_FALSE(est_vide_ou_blanc(" x"));
    // an invalid byte is not white space and is kept as it is
    EXPECT_EQ(strip(" \xff "), "\xff");
}

TEST(Texte, LongueursEtCoupesEnPointsDeCode) {
    // These four code points take 2 + 2 + 3 + 4 = 11 bytes, so a byte count would fail.
    EXPECT_EQ(longueur("é²€😀"), 4u);
    // The last argument is a count, not an end index: from point 1, two points.
    EXPECT_EQ(sous_texte("é²€😀x", 1, 2), "²€");
    EXPECT_EQ(sous_texte("abc", 2), "c");
    EXPECT_EQ(sous_texte("abc", 5, 2), "");
    EXPECT_EQ(longueur("a\xffz"), 3u);
    EXPECT_TRUE(est_utf8_valide("é²"));
    EXPECT_FALSE(est_utf8_valide("\xc3"));
    EXPECT_FALSE(est_utf8_valide("\xed\xa0\x80")); // a surrogate
    // The invalid byte must survive the round trip unchanged.
    EXPECT_EQ(en_utf8(en_points("a\xff😀")), "a\xff😀");
}

TEST(Texte, ArrondiAuPairSurLaValeurBinaireExacte) {
    struct Cas {
        double x;
        int n;
        double attendu;
    };
    // 1.0005 is stored slightly below the tie, so it rounds down; 0.125 and 0.375 are exact ties
    // and go to the even digit, 0.12 and 0.38.
    const Cas cas[] = {
        {1.0005, 3, 1.0},  {1.2345, 3, 1.234}, {0.125, 2, 0.12},  {0.375, 2, 0.38},
        {2.5, 0, 2.0},     {3.5, 0, 4.0},      {-0.125, 2, -0.12}, {0.7, 2, 0.7},
        {1e300, 2, 1e300}, {123.456, 1, 123.5},
    };
    for (const Cas& c : cas) EXPECT_EQ(arrondir(c.x, c.n), c.attendu) << c.x << " à " << c.n;
    EXPECT_EQ(arrondir(2.5), 2.0);
    EXPECT_EQ(arrondir(-1.5), -2.0);
    EXPECT_TRUE(std::isnan(arrondir(std::nan(""), 2)));
}

TEST(Texte, DivisionEntiereEtModuloDuDiviseur) {
    EXPECT_EQ(division_entiere(7, 2), 3);
    // C++'s own division would truncate -3.5 to -3.
    EXPECT_EQ(division_entiere(-7, 2), -4);
    EXPECT_EQ(division_entiere(7, -2), -4);
    EXPECT_EQ(modulo(-1, 8), 7);
    EXPECT_EQ(modulo(17, 8), 1);
    // The remainder takes the divisor's sign: 1 = (-1) × (-8) + (-7).
    EXPECT_EQ(modulo(1, -8), -7);
    EXPECT_DOUBLE_EQ(modulo_reel(-0.5, 3.0), 2.5);
    EXPECT_THROW(division_entiere(1, 0), std::domain_error);
}
