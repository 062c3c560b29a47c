// The icon table: both forms hold the same 72 names, the aliases and fallbacks of the legacy form,
// the list offered to the user, and the SVG documents built from the fragments.
#include "icons/dessin.h"
#include "icons/geometrie.h"
#include "icons/table.h"

#include <QRegularExpression>
#include <QSvgRenderer>

#include "impression_qt.h"

#include <gtest/gtest.h>

#include <set>

using namespace tam_icons;

namespace {

// Checks the two icon tables against each other and then the SVG text made from one of them. The
// names below are the reference: SVG() must list them in this order, while GLYPHES() must hold the
// same set in its own order. The legacy table is then checked for shared lists and for the
// primitives whose points are computed, and the user's choice is checked against both tables. The
// last tests feed fragments to _document_svg and look at the colours, widths and opacities it
// fills in.
const QStringList NOMS_72 = {
    "police", "officier", "arme", "ems", "gang", "musique", "sfx", "voiture", "radio", "rire", "sirene",
    "explosion", "personne", "cloche", "micro", "etoile", "menottes", "ambulance", "flamme", "argent",
    "telephone", "megaphone", "moto", "cible", "coeur", "eclair", "alerte", "cadenas", "fantome", "spray",
    "couteau", "soundboard", "reglages", "guide", "casque", "clavier", "etoile_pleine", "etoile_vide",
    "epingle", "horloge", "recherche", "dossier", "plus", "corbeille", "actualiser", "image", "crayon",
    "bailler", "boisson", "briquet", "canette", "chicha", "chips", "cle", "eternuer", "tousser", "manger",
    "photo", "sifflet", "bandage", "pilule", "defib", "poumons", "pet", "rot", "munition", "fouille", "sac",
    "ville", "crane", "femme", "homme",
};

// Returns the shared pointer itself, not the list behind it, so comparing two results tells
// whether two names share one list rather than merely hold equal primitives.
const std::shared_ptr<const ListePrimitives>& liste(const char* nom) {
    const auto* trouvee = GLYPHES().chercher(nom);
    EXPECT_NE(trouvee, nullptr) << nom;
    return *trouvee;
}

int occurrences(const QString& texte, const QString& motif) { return static_cast<int>(texte.count(motif)); }

} // namespace

TEST(Table, LesDeuxFormesOntLesMemes72Noms) {
    EXPECT_EQ(SVG().noms(), NOMS_72);
    const QStringList& anciens = GLYPHES().noms();
    EXPECT_EQ(std::set<QString>(anciens.begin(), anciens.end()), std::set<QString>(NOMS_72.begin(), NOMS_72.end()));
    // The set comparison above would hide a name listed twice; the count rules that out.
    EXPECT_EQ(anciens.size(), 72);
}

TEST(Table, LesAliasAnciensPartagentLaMemeListe) {
    // The 31 own drawings come first, in their order, then the aliases and fallbacks.
    EXPECT_EQ(GLYPHES().noms().mid(0, 3), (QStringList{"police", "officier", "arme"}));
    // Indexes 0 to 30 are the 31 own drawings, so the first alias must sit at 31. A drawing added
    // to the legacy table moves this border.
    EXPECT_EQ(GLYPHES().noms()[30], "crayon");
    EXPECT_EQ(GLYPHES().noms()[31], "etoile_pleine");
    EXPECT_EQ(liste("etoile_pleine"), liste("etoile"));
    EXPECT_EQ(liste("femme"), liste("personne"));
    EXPECT_EQ(liste("homme"), liste("personne"));
    for (const char* nom : {"menottes", "eclair", "crane", "pilule", "ville", "bandage"}) {
        EXPECT_EQ(liste(nom), liste("sfx")) << nom;
    }
    // An own drawing is never replaced by a fallback.
    for (const char* nom : {"reglages", "actualiser", "personne", "etoile_vide"}) EXPECT_NE(liste(nom), liste("sfx")) << nom;
    // The SVG form has its own rule for this name: it repeats the text of "gang", whereas the
    // legacy form falls back to "sfx". The pointers are dereferenced so that the text is compared.
    EXPECT_EQ(*SVG().chercher("crane"), *SVG().chercher("gang"));
}

TEST(Table, LesPrimitivesCalculeesSontALeurPlace) {
    // One expected primitive: the glyph's name, the total number of primitives in its list, the
    // index of the one checked, then its contents. The poly rows have width 0, and the polyl and
    // polyc rows carry a stroke width.
    struct Cas {
        const char* nom;
        std::size_t taille, place;
        Sorte sorte;
        Role role;
        double largeur;
        ListePoints points;
    };
    const Cas cas[] = {
        {"police", 2, 1, Sorte::poly, Role::A, 0, etoile_pts(12, 11.8, 5.6, 2.4)},
        {"officier", 6, 4, Sorte::poly, Role::W, 0, etoile_pts(12, 4.9, 1.5, 0.65)},
        {"officier", 6, 5, Sorte::poly, Role::A, 0, etoile_pts(16.2, 18.4, 2.1, 0.95)},
        {"arme", 10, 5, Sorte::polyl, Role::W, 1.4, arc(13.4, 13.4, 2.6, 0, 180, 10)},
        {"sfx", 3, 1, Sorte::polyl, Role::A, 1.9, arc(12.6, 12, 4.4, -50, 50, 10)},
        {"sfx", 3, 2, Sorte::polyl, Role::A, 1.9, arc(12.6, 12, 8.0, -50, 50, 12)},
        {"rire", 5, 3, Sorte::poly, Role::D, 0, arc(12, 12.4, 5.8, 0, 180, 14)},
        {"rire", 5, 4, Sorte::poly, Role::A, 0, arc(12, 15.4, 3.2, 0, 180, 10)},
        {"sirene", 8, 0, Sorte::poly, Role::A, 0, arc(12, 15, 6.6, 180, 360, 18)},
        {"explosion", 2, 0, Sorte::poly, Role::W, 0, etoile_pts(12, 12, 10.6, 5.2, 10)},
        {"explosion", 2, 1, Sorte::poly, Role::A, 0, etoile_pts(12, 12, 6.4, 3.2, 10)},
        {"micro", 6, 3, Sorte::polyl, Role::W, 1.8, arc(12, 11.2, 6.6, 12, 168, 14)},
        {"reglages", 2, 0, Sorte::poly, Role::W, 0, engrenage_pts(12, 12, 10.6, 8.0, 8)},
        {"casque", 3, 0, Sorte::polyl, Role::W, 2.2, arc(12, 13, 8.3, 180, 360, 16)},
        {"etoile", 1, 0, Sorte::poly, Role::W, 0, etoile_pts(12, 12.6, 10, 4.3)},
        {"etoile_vide", 1, 0, Sorte::polyc, Role::W, 1.9, etoile_pts(12, 12.6, 9.6, 4.1)},
        {"actualiser", 2, 0, Sorte::polyl, Role::W, 2.2, arc(12, 12, 7.6, -30, 250, 24)},
        {"actualiser", 2, 1, Sorte::poly, Role::W, 0, _fleche_cercle()},
    };
    for (const Cas& c : cas) {
        const ListePrimitives& prims = *liste(c.nom);
        // Stops the test before the index below can run past a list that is too short, and also
        // catches a primitive added or removed elsewhere in the glyph.
        ASSERT_EQ(prims.size(), c.taille) << c.nom;
        const Primitive& p = prims[c.place];
        EXPECT_EQ(p.sorte, c.sorte) << c.nom << " " << c.place;
        EXPECT_EQ(p.role, c.role) << c.nom << " " << c.place;
        EXPECT_EQ(p.largeur, c.largeur) << c.nom << " " << c.place;
        // The expected points come from the same functions, so this checks the arguments chosen
        // for each glyph; the geometry itself is pinned by numbers in its own tests.
        EXPECT_EQ(p.points, c.points) << c.nom << " " << c.place;
    }
    // The bell's body is the upper arc followed by the four points of its rim.
    ListePoints cloche = arc(12, 10.4, 6.6, 180, 360, 16);
    // The arc ends at (18.6, 10.4), because 12 + 6.6 = 18.6, so the first rim point lies straight
    // below it. The last one, at x = 5.4, lies straight below the arc's start. With 16 steps the
    // arc has 17 points, which makes 21 in all.
    cloche.insert(cloche.end(), {{18.6, 16.6}, {20.6, 18.4}, {3.4, 18.4}, {5.4, 16.6}});
    EXPECT_EQ((*liste("cloche"))[0].points, cloche);
}

TEST(Table, LesNomsOffertsSontDesPictogrammesDesDeuxTables) {
    const QStringList& choix = ICONES_CHOIX();
    EXPECT_EQ(choix.size(), 54);
    EXPECT_EQ(std::set<QString>(choix.begin(), choix.end()).size(), 54u);
    EXPECT_EQ(choix.front(), "police");
    EXPECT_EQ(choix.back(), "etoile");
    // Indexes 31 to 46 run from "soundboard" to "crayon". With the two added names that makes 18
    // excluded, and 72 - 18 = 54, so the choice must be exactly the remaining names. Inserting a
    // name earlier in the reference list shifts this slice.
    const QStringList interface = NOMS_72.mid(31, 16) + QStringList{"femme", "homme"};
    for (const QString& nom : choix) {
        EXPECT_TRUE(SVG().contient(nom)) << nom.toStdString();
        EXPECT_TRUE(GLYPHES().contient(nom)) << nom.toStdString();
        EXPECT_FALSE(interface.contains(nom)) << nom.toStdString();
    }
}

TEST(DocumentSvg, LeGabaritEstExactPourUnFragment) {
    const QString attendu =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24">)"
        R"(<g fill="none" stroke="#a78bfa" stroke-opacity="1.000" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round">)"
        R"(<circle cx="12" cy="9" r="5.6" fill="#a78bfa" fill-opacity="0.240"/><path d="M12 14.6V22M8.8 18.6h6.4"/>)"
        R"(</g></svg>)";
    // The comparison covers the whole text, so attribute order and spacing count too. The colour
    // (167, 139, 250) is written as #a78bfa, and a tinted fill gets 0.24 of the opaque alpha.
    EXPECT_EQ(_document_svg(*SVG().chercher("femme"), QColor(167, 139, 250), EPAISSEUR), attendu);
    // Other widths keep their plain decimal form.
    EXPECT_TRUE(_document_svg("", QColor(0, 0, 0), 1.7).contains(R"(stroke-width="1.7")"));
    // A whole width loses its decimals, unlike the opacities, which keep three.
    EXPECT_TRUE(_document_svg("", QColor(0, 0, 0), 2.0).contains(R"(stroke-width="2")"));
}

TEST(DocumentSvg, LesOpacitesSuiventLAlphaDeLaCouleur) {
    const QColor demi(10, 20, 30, 128);
    const QString pleine = _document_svg(*SVG().chercher("etoile_pleine"), demi, EPAISSEUR);
    // 128 / 255 = 0.50196, written as 0.502.
    EXPECT_TRUE(pleine.contains(R"(stroke="#0a141e" stroke-opacity="0.502")"));
    EXPECT_EQ(occurrences(pleine, "fill-opacity="), 1);
    EXPECT_TRUE(pleine.contains(R"(fill="#0a141e" fill-opacity="0.502")"));

    const QString teintee = _document_svg(*SVG().chercher("etoile"), demi, EPAISSEUR);
    EXPECT_EQ(occurrences(teintee, "fill-opacity="), 1);
    // The tint is scaled by the colour's alpha: 0.24 * 0.50196 = 0.1205, written as 0.120.
    EXPECT_TRUE(teintee.contains(R"(fill="#0a141e" fill-opacity="0.120")"));

    // An outline glyph has no filled part, so the colour's alpha shows in the stroke alone.
    EXPECT_EQ(occurrences(_document_svg(*SVG().chercher("etoile_vide"), demi, EPAISSEUR), "fill-opacity"), 0);
    EXPECT_EQ(occurrences(_document_svg(*SVG().chercher("musique"), demi, EPAISSEUR), R"(fill-opacity="0.120")"), 2);
}

TEST(DocumentSvg, ChaqueFragmentDonneUnDocumentValideSansMarqueRestante) {
    // The pattern itself contains a closing parenthesis followed by a quote, which would end a
    // plain raw string early; the ~ delimiter prevents that.
    const QRegularExpression marque(R"~(fill="(DUO|FULL)")~");
    for (const QString& nom : SVG().noms()) {
        const QString doc = _document_svg(*SVG().chercher(nom), QColor(255, 255, 255), EPAISSEUR);
        EXPECT_FALSE(marque.match(doc).hasMatch()) << nom.toStdString();
        // Parsing with Qt catches broken markup in a fragment, which the search for leftover
        // markers cannot see.
        QSvgRenderer rendu(doc.toUtf8());
        EXPECT_TRUE(rendu.isValid()) << nom.toStdString();
    }
}
