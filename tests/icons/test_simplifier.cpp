// Name simplification, logo keys, collapsed keys, the stable hash and the gender folders.
#include "icons/genres.h"
#include "icons/simplifier.h"

#include "impression_qt.h"

#include <gtest/gtest.h>

using namespace tam_icons;

namespace {

// Pins the text rules that icon and logo look-ups rest on, from raw name to comparable form.
// _simplifier folds a name to plain words, _cle_logo gives the underscore form used as a key, and
// _sans_doubles collapses repeated characters so that misspelt names can still meet. _stable turns
// text into a repeatable number, and the gender functions map folder names to a gender and back.
// The tests share no state, and this helper keeps accented literals in UTF-8.
QString u8(const char* texte) { return QString::fromUtf8(texte); }

} // namespace

TEST(Simplifier, PlieDecomposeEtRetireLesAccents) {
    const struct {
        const char* entree;
        const char* sortie;
    } cas[] = {
        {"  Clé_de-Voiture ", "cle de voiture "},
        {"", " "},
        {" \t\n", " "},
        {"Straße", "strasse "},
        {"CŒUR", "cœur "},
        {"ÉLÈVE", "eleve "},
        {"ﬁche", "fiche "},           // compatibility decomposition
        {"x\u00a0\u2003y", "x y "},  // Unicode white space collapses
        {"2sirène", "2sirene "},
    };
    // The result ends in one blank even for empty input, which lets a keyword such as "bande "
    // match at the end of a name.
    for (const auto& c : cas) EXPECT_EQ(_simplifier(u8(c.entree)), u8(c.sortie)) << c.entree;
}

TEST(Simplifier, CleDeLogoEtFormeSansDoubles) {
    EXPECT_EQ(_cle_logo(u8("Clé Voiture")), "cle_voiture");
    EXPECT_EQ(_cle_logo(u8("_categorie")), "categorie");
    EXPECT_EQ(_cle_logo(u8("Catégorie")), "categorie");
    EXPECT_EQ(_cle_logo(u8("Menottes-2")), "menottes_2");
    EXPECT_EQ(_cle_logo(u8("Straße")), "strasse");
    EXPECT_EQ(_cle_logo(u8("")), "");
    EXPECT_EQ(_sans_doubles("sifflet"), "siflet");
    EXPECT_EQ(_sans_doubles("menottes_2"), "menotes_2");
    EXPECT_EQ(_sans_doubles("femme"), "feme");
    // Digits collapse like letters, so "100" and "10" share one collapsed key.
    EXPECT_EQ(_sans_doubles("100"), "10");
    EXPECT_EQ(_sans_doubles("a__b"), "a_b");
}

TEST(Stable, HacheLesPointsDeCodeDuTextePlie) {
    EXPECT_EQ(_stable(QString()), 0u);
    EXPECT_EQ(_stable(u8("a")), 97u);
    // Each step multiplies by 31 and adds the code point: 97 * 31 + 98 = 3105.
    EXPECT_EQ(_stable(u8("ab")), 3105u);
    EXPECT_EQ(_stable(u8("Police")), _stable(u8("police")));
    // Folding changes the length here, and the hash still agrees.
    EXPECT_EQ(_stable(u8("Straße")), _stable(u8("STRASSE")));
    // Accents are kept: é is one code point, 233.
    EXPECT_EQ(_stable(u8("é")), 233u);
    EXPECT_EQ(_stable(std::string_view("Divers")), _stable(u8("divers")));
}

TEST(Genres, LePremierDossierDeGenreDecide) {
    EXPECT_EQ(genre_de_dossiers({"Femme"}), QString(FEMME));
    EXPECT_EQ(genre_de_dossiers({" WOMEN "}), QString(FEMME));
    EXPECT_EQ(genre_de_dossiers({"Sous", u8("Garçons")}), QString(HOMME));
    EXPECT_EQ(genre_de_dossiers({"Homme", "Femme"}), QString(HOMME));
    // The whole folder name must match once case and outer blanks are ignored; a name that merely
    // starts with a gender word does not count.
    EXPECT_EQ(genre_de_dossiers({"Femmes enceintes"}), std::nullopt);
    EXPECT_EQ(genre_de_dossiers({}), std::nullopt);
    EXPECT_EQ(dossier_genre(FEMME), "Femme");
    EXPECT_EQ(dossier_genre(HOMME), "Homme");
    EXPECT_EQ(dossier_genre("X"), std::nullopt);
}
