// The sound record: how a per-sound record is read (a wrong kind never throws), how it is written
// back, and the rules on names, genders and colours that the record stands on.
#include "icons/logos.h"
#include "library/noms.h"
#include "library/son.h"
#include "tests/outils/dossier_temporaire.h"

#include <gtest/gtest.h>

using namespace tam_library;
using tam_config::Reglages;
namespace fs = std::filesystem;

namespace {

// Builds a sound straight from JSON text, touching no disk. The category is the part of the key
// before the first slash, and a key without a slash becomes the category whole, since substr then
// takes everything. The numbers 1234 and 5678 are what vers_meta() later joins into "sig", so
// tests that compare written records depend on them.
PtrSon son(const std::string& record, const std::string& cle = "Police/Femme/Sirene.mp3") {
    return std::make_shared<Son>(cle, "/audio/" + cle, cle.substr(0, cle.find('/')), 1234, 5678,
                                 Reglages::parse(record));
}

} // namespace

TEST(Son, UnRecordVideDonneLesValeursParDefautEtTroisCles) {
    const auto s = son("{}");
    EXPECT_DOUBLE_EQ(s->volume(), 0.8);
    EXPECT_FALSE(s->touche || s->couleur || s->icone || s->roue || s->ordre || s->debut || s->fin);
    EXPECT_FALSE(s->favori);
    EXPECT_FALSE(s->epingle);
    EXPECT_FALSE(s->illisible());
    EXPECT_EQ(s->utilisations, 0);
    EXPECT_EQ(s->dernier, 0.0);
    EXPECT_EQ(s->ajoute, 0.0);
    // The three keys are written even when nothing was set, the default volume included. The
    // comparison is on text, so the order of the keys and the real form 0.0 count too.
    EXPECT_EQ(s->vers_meta().dump(), R"({"sig":"1234:5678","ajoute":0.0,"volume":0.8})");
}

TEST(Son, LesChampsViennentDuCheminEtDeLaCle) {
    const auto s = son("{}", "Police/Femme/Straße.MP3");
    EXPECT_EQ(s->categorie, "Police");
    EXPECT_EQ(s->nom, "Straße");
    // The search text is the name followed by the category, case-folded: ß becomes ss, which plain
    // lower-casing would not give.
    EXPECT_EQ(s->recherche, "strasse police");
    EXPECT_EQ(s->genre, Genre("F"));
    // Dots at the start belong to the name, so "..mp3" has no extension to remove. In the next
    // case a letter comes first, and only the last ".mp3" goes.
    EXPECT_EQ(son("{}", "A/..mp3")->nom, "..mp3");
    EXPECT_EQ(son("{}", "A/a..mp3")->nom, "a.");
    EXPECT_EQ(son("{}", "A/archive.tar.gz")->nom, "archive.tar");
}

TEST(Son, DeuxSonsConstruitsALaSuiteOntDesNumerosQuiSeSuivent) {
    const auto a = son("{}");
    const auto b = son("{}");
    // This holds only if no other Son is built between the two lines above.
    EXPECT_EQ(b->id, a->id + 1);
}

TEST(Son, UnRecordCompletSeRelitEtSeRecritALIdentique) {
    const std::string record =
        R"({"sig":"1234:5678","ajoute":1712345678.5,"volume":1.25,"touche":"ctrl+k","couleur":[1,2,3],)"
        R"("icone":"sirene","favori":true,"epingle":true,"utilisations":7,"dernier":1712349999.25,)"
        R"("roue":23,"ordre":4,"coupe":[0.5,null]})";
    // Compared as text, so the values, the order of the keys and the kind of each number must all
    // survive: the order 4 stays an integer while the volume 1.25 stays a real.
    EXPECT_EQ(son(record)->vers_meta().dump(), record);
    // A real user order stays a real.
    EXPECT_EQ(son(R"({"ordre":2.5})")->vers_meta()["ordre"].dump(), "2.5");
}

TEST(Son, LesReelsSontArrondisATroisDecimalesDemiAuPair) {
    struct Cas {
        double volume;
        const char* ecrit;
    };
    // 1.0005 and 1.2345 are stored just below their halves: the exact value decides.
    for (const Cas& c : {Cas{0.12345, "0.123"}, Cas{1.0005, "1.0"}, Cas{1.2345, "1.234"}, Cas{0.0625, "0.062"},
                         Cas{2.0, "2.0"}}) {
        // 0.0625 is exact in binary, so it is a true tie between 0.062 and 0.063, and the even
        // last digit wins.
        const auto s = son("{}");
        s->definir_volume(c.volume);
        EXPECT_EQ(s->vers_meta()["volume"].dump(), c.ecrit) << c.volume;
    }
    const auto s = son("{}");
    s->debut = 1.23456;
    // The cut is written as soon as one bound is set. The missing one becomes null, so that each
    // bound keeps its place in the pair.
    EXPECT_EQ(s->vers_meta()["coupe"].dump(), "[1.235,null]");
    s->debut.reset();
    s->fin = 3.0;
    EXPECT_EQ(s->vers_meta()["coupe"].dump(), "[null,3.0]");
}

TEST(Son, LesDrapeauxNeSEcriventQueVrais) {
    const auto s = son(R"({"favori":true})");
    EXPECT_EQ(s->vers_meta()["favori"], true);
    s->favori = false;
    s->utilisations = 0;
    EXPECT_FALSE(s->vers_meta().contains("favori"));
    // An empty string is still a set optional, so the writer has to look at the content and not
    // only at whether a value is there.
    s->touche = "";
    s->icone = "";
    EXPECT_FALSE(s->vers_meta().contains("touche"));
    EXPECT_FALSE(s->vers_meta().contains("icone"));
}

TEST(Son, UneCaseDeRoueNEstLueQueDansLaRoue) {
    EXPECT_EQ(son(R"({"roue":23})")->roue, 23);
    // Slot 0 is a real slot and differs from no slot at all, so code using this field must test
    // whether it is set, not whether it is non-zero.
    EXPECT_EQ(son(R"({"roue":0})")->roue, 0);
    for (const char* record : {R"({"roue":24})", R"({"roue":-1})", R"({"roue":5.0})", R"({"roue":"5"})",
                               R"({"roue":true})", R"({"roue":null})"}) {
        // Slots run from 0 to 23 and must be JSON integers: 5.0 is refused although it is whole,
        // and true is not taken as 1.
        EXPECT_FALSE(son(record)->roue) << record;
    }
}

TEST(Son, LaCoupeIllisibleNeDonneAucuneBorne) {
    struct Cas {
        const char* coupe;
        std::optional<double> debut;
        std::optional<double> fin;
    };
    // The first two elements are accepted or refused together. Each must be a number or null, and
    // a list of fewer than two gives nothing, even when its only element is a good number.
    const Cas cas[] = {
        {"[1.25, null]", 1.25, std::nullopt},
        {"[3.0, 1.0]", 3.0, 1.0},        // no order is checked
        {"[null, 2]", std::nullopt, 2.0},
        {"[1, 2, 3]", 1.0, 2.0},         // elements after the second are ignored
        {"[1.25]", std::nullopt, std::nullopt},
        {"\"x\"", std::nullopt, std::nullopt},
        {"[]", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
        {"[1.0, \"2\"]", std::nullopt, std::nullopt},  // the start is dropped too
        {"[true, 1]", std::nullopt, std::nullopt},
        {"{\"a\": 1}", std::nullopt, std::nullopt},
    };
    for (const Cas& c : cas) {
        const auto s = son(std::string(R"({"coupe":)") + c.coupe + "}");
        // Optionals are compared whole: an unset bound equals only std::nullopt, never 0.0.
        EXPECT_EQ(s->debut, c.debut) << c.coupe;
        EXPECT_EQ(s->fin, c.fin) << c.coupe;
    }
}

TEST(Son, UnGenreDeValeurFauxSeLitCommeLaValeurParDefaut) {
    // Each field falls back on its own, without an exception. The empty "favori" and the 0 of
    // "epingle" are not refused as wrong kinds: they simply count as false, by the rule tested
    // further down.
    const auto s = son(R"({"volume":"x","touche":"","couleur":[],"icone":5,"utilisations":"3",)"
                       R"("dernier":[1],"ajoute":{},"ordre":"1","favori":"","epingle":0})");
    EXPECT_DOUBLE_EQ(s->volume(), 0.8);
    EXPECT_FALSE(s->touche);
    EXPECT_FALSE(s->couleur);
    EXPECT_FALSE(s->icone);
    EXPECT_EQ(s->utilisations, 0);
    EXPECT_EQ(s->dernier, 0.0);
    EXPECT_EQ(s->ajoute, 0.0);
    EXPECT_FALSE(s->ordre);
    EXPECT_FALSE(s->favori);
    EXPECT_FALSE(s->epingle);
    // A record that is not an object at all reads as an empty one.
    EXPECT_DOUBLE_EQ(son("[1, 2]")->volume(), 0.8);
    EXPECT_DOUBLE_EQ(son("\"texte\"")->volume(), 0.8);
}

TEST(Son, LesValeursSeLisentCommeElleSontToujoursLues) {
    // Reals are cut toward zero, so 3.9 gives 3 and -2.5 gives -2, not -3.
    EXPECT_EQ(son(R"({"utilisations":3.9})")->utilisations, 3);
    EXPECT_EQ(son(R"({"utilisations":-2.5})")->utilisations, -2);
    // A value too large is held at the maximum. Casting such a double directly to an integer is
    // undefined in C++, so the bound must be checked before the conversion.
    EXPECT_EQ(son(R"({"utilisations":1e300})")->utilisations, std::numeric_limits<std::int64_t>::max());
    EXPECT_DOUBLE_EQ(son(R"({"volume":2})")->volume(), 2.0);
    // Any non-zero number and any non-empty string, list or object counts as true, whatever it
    // contains: "non" is true, and so is [0].
    for (const char* vrai : {"true", "1", "-0.5", "\"non\"", "[0]", "{\"a\":0}"}) {
        EXPECT_TRUE(son(std::string(R"({"favori":)") + vrai + "}")->favori) << vrai;
    }
    for (const char* faux : {"false", "0", "0.0", "\"\"", "[]", "{}", "null"}) {
        EXPECT_FALSE(son(std::string(R"({"favori":)") + faux + "}")->favori) << faux;
    }
    EXPECT_EQ(son(R"({"couleur":[255,0,10]})")->couleur, (Couleur{255, 0, 10}));
    // A colour needs exactly three integers from 0 to 255. One bad component drops the whole
    // colour; nothing is clamped.
    for (const char* couleur : {"[1,2]", "[1,2,3,4]", "[1,2,256]", "[1,2,-1]", "[1.5,2,3]", "\"rouge\""}) {
        EXPECT_FALSE(son(std::string(R"({"couleur":)") + couleur + "}")->couleur) << couleur;
    }
}

TEST(Son, LaCouleurEffectiveEstLaSienneSinonCelleDeSaCategorie) {
    const auto s = son("{}", "Divers/a.mp3");
    // This is the colour couleur_categorie gives for "Divers", checked again in the hashing test
    // below, so a change to the hash or the palette breaks both.
    EXPECT_EQ(s->couleur_effective(), (Couleur{255, 120, 50}));
    s->couleur = Couleur{1, 2, 3};
    EXPECT_EQ(s->couleur_effective(), (Couleur{1, 2, 3}));
    s->icone = "sirene";
    EXPECT_EQ(s->icone_effective(), "sirene");
}

TEST(Son, LIconeAutomatiqueTientCompteDesSousDossiers) {
    tam_tests::DossierTemporaire tmp;
    fs::create_directories(tmp / "programme");
    tam_tests::ecrire_fichier(tmp / "Logos" / "Police" / "femme_sirene.png", "");
    // The clock and the two folders are replaced by functions. Two of them hold tmp by reference,
    // so the sources must be put back before the end of the test, when tmp is destroyed.
    tam_icons::_regler_sources_logos({[] { return 100.0; }, [&] { return tmp / "Logos"; },
                                      [&] { return tmp / "programme"; }});
    // The index is shared by the whole process. Emptying it keeps logos read by an earlier test
    // from answering here.
    tam_icons::_INDEX_LOGOS() = {};
    // The file name femme_sirene.png matches through the folder Femme plus the name, with accents
    // ignored. Without that folder, the next key falls back to the built-in "sirene".
    EXPECT_EQ(son("{}", "Police/Femme/Sirène.mp3")->icone_effective(), "img:@u/Police/femme_sirene.png");
    EXPECT_EQ(son("{}", "Police/Sirène.mp3")->icone_effective(), "sirene");
    EXPECT_EQ(son("{}", "Police/Homme/xyz.mp3")->icone_effective(), "officier");
    tam_icons::_regler_sources_logos({});
    tam_icons::_INDEX_LOGOS() = {};
}

TEST(Son, LIconeAutomatiqueGardeeSuitLeDossierDesLogosEtLIconeChoisie) {
    tam_tests::DossierTemporaire tmp;
    fs::create_directories(tmp / "programme");
    fs::create_directories(tmp / "Logos" / "Police");
    double maintenant = 100.0;
    // The clock reads maintenant by reference, so the test moves time forward by changing the
    // variable, without waiting.
    tam_icons::_regler_sources_logos({[&] { return maintenant; }, [&] { return tmp / "Logos"; },
                                      [&] { return tmp / "programme"; }});
    tam_icons::_INDEX_LOGOS() = {};
    const auto s = son("{}", "Police/Sirène.mp3");
    const auto autre = son("{}", "Police/Radio.mp3");
    EXPECT_EQ(s->icone_effective(), "sirene");
    EXPECT_EQ(autre->icone_effective(), "radio");

    // A logo for the sound: seen once the index reads the folder again.
    tam_tests::ecrire_fichier(tmp / "Logos" / "Police" / "sirene.png", "");
    // The file exists already, but the clock has not moved, so the index still answers from its
    // earlier reading.
    EXPECT_EQ(s->icone_effective(), "sirene");
    // Moving forward by exactly the delay is enough to have the folder read again.
    maintenant += tam_icons::_RELIRE_LOGOS;
    EXPECT_EQ(s->icone_effective(), "img:@u/Police/sirene.png");
    EXPECT_EQ(autre->icone_effective(), "radio");
    // The sound's own icon wins at once, and its removal brings the automatic one back.
    s->icone = "megaphone";
    EXPECT_EQ(s->icone_effective(), "megaphone");
    s->icone.reset();
    EXPECT_EQ(s->icone_effective(), "img:@u/Police/sirene.png");
    // The logo gone, and the index emptied as the soundboard page does after a logo change.
    fs::remove(tmp / "Logos" / "Police" / "sirene.png");
    // Setting the time of the last reading to zero forces a new one although the clock has not
    // moved.
    tam_icons::_INDEX_LOGOS().t = 0.0;
    EXPECT_EQ(s->icone_effective(), "sirene");
    tam_icons::_regler_sources_logos({});
    tam_icons::_INDEX_LOGOS() = {};
}

TEST(Noms, LeGenreVientDuPremierDossierEntreCategorieEtFichier) {
    struct Cas {
        const char* cle;
        Genre genre;
    };
    // Folders are tried from the top down, and the first whose whole name is a known word decides.
    // Case and outer blanks are ignored: "x" is passed over to reach "women", but "Femmes
    // enceintes" is not a known word.
    const Cas cas[] = {
        {"CIVIL/Femme/Tousser.mp3", "F"},
        {"CIVIL/Tousser.mp3", std::nullopt},
        {"Femme/Tousser.mp3", std::nullopt},          // the category never counts
        {"CIVIL/Hommes/Femme/Tousser.mp3", "H"},      // the upper folder decides
        {"CIVIL/GARÇONS/a.mp3", "H"},
        {"CIVIL/ Filles /a.mp3", "F"},
        {"CIVIL/Femmes enceintes/a.mp3", std::nullopt},
        {"CIVIL/x/women/a.mp3", "F"},
        {"CIVIL/Femme.mp3", std::nullopt},            // nor the file name
    };
    for (const Cas& c : cas) EXPECT_EQ(genre_de_cle(c.cle), c.genre) << c.cle;
    // An unknown gender goes with everything; only two known and different ones clash.
    EXPECT_TRUE(genres_compatibles(std::nullopt, "F"));
    EXPECT_TRUE(genres_compatibles("H", std::nullopt));
    EXPECT_TRUE(genres_compatibles("F", "F"));
    EXPECT_FALSE(genres_compatibles("F", "H"));
}

TEST(Noms, LeHachageStableIgnoreLaCasseEtChoisitLaCouleur) {
    EXPECT_EQ(_stable(std::string_view("")), 0u);
    EXPECT_EQ(_stable(std::string_view("a")), 97u);
    // Each step multiplies by 31 and adds the next code: 97 * 31 + 98 = 3105.
    EXPECT_EQ(_stable(std::string_view("ab")), 3105u);
    EXPECT_EQ(_stable(std::string_view("Divers")), 2963500853u);
    EXPECT_EQ(_stable(std::string_view("DIVERS")), 2963500853u);
    // Equality here needs full case folding, since ß has to become two letters before hashing.
    EXPECT_EQ(_stable(std::string_view("Straße")), _stable(std::string_view("STRASSE")));
    EXPECT_EQ(couleur_categorie(""), (Couleur{255, 70, 110}));
    EXPECT_EQ(couleur_categorie("Divers"), (Couleur{255, 120, 50}));
}

TEST(Noms, NettoyerUnNom) {
    struct Cas {
        std::optional<std::string> nom;
        std::string propre;
    };
    // Forbidden and control characters are removed, not replaced. Outer blanks go before the final
    // dots, which is why " . " ends up empty while "a ." keeps its inner blank.
    const Cas cas[] = {
        {std::nullopt, ""},
        {"", ""},
        {" Rires: <fous>?.mp3 ", "Rires fous.mp3"},
        {"Sons...", "Sons"},
        {" . ", ""},
        {"a .", "a "},                     // the dot goes, the blank before it stays
        {std::string("a\tb") + '\0' + "c\x1f", "abc"},
        {"a/b\\c|d\"e*f", "abcdef"},
        {"\xC2\xA0" "nom\xE2\x80\x83", "nom"},  // Unicode white space
        {std::string(100, 'x'), std::string(90, 'x')},
        {std::string(89, 'x') + "éé", std::string(89, 'x') + "é"},  // cut in code points
    };
    // The optional cannot be printed as a plain string, so the failure message puts "(none)" for
    // the missing name.
    for (const Cas& c : cas) EXPECT_EQ(nettoyer_nom(c.nom), c.propre) << c.nom.value_or("(none)");
}

TEST(Noms, UnNomLibreNeRecouvreRien) {
    tam_tests::DossierTemporaire tmp;
    EXPECT_EQ(nom_libre(tmp.chemin(), "son.mp3"), "son.mp3");
    tam_tests::ecrire_fichier(tmp / "son.mp3", "a");
    tam_tests::ecrire_fichier(tmp / "son (2).mp3", "b");
    // Numbering starts at 2 and goes up to the first free number; here (2) is taken.
    EXPECT_EQ(nom_libre(tmp.chemin(), "son.mp3"), "son (3).mp3");
    fs::create_directory(tmp / "dossier.wav");
    EXPECT_EQ(nom_libre(tmp.chemin(), "dossier.wav"), "dossier (2).wav");
    // fs::exists follows links and would call this name free, so the link itself has to be looked
    // at.
    fs::create_symlink(tmp / "nulle-part", tmp / "lien.ogg");  // a dangling link takes its name too
    EXPECT_EQ(nom_libre(tmp.chemin(), "lien.ogg"), "lien (2).ogg");
    tam_tests::ecrire_fichier(tmp / "archive.tar.gz", "c");
    // The number goes before the last extension only, so the file keeps its type.
    EXPECT_EQ(nom_libre(tmp.chemin(), "archive.tar.gz"), "archive.tar (2).gz");
    // Names differ by case on this file system: SON.MP3 is free.
    EXPECT_EQ(nom_libre(tmp.chemin(), "SON.MP3"), "SON.MP3");
}

TEST(Noms, ExtensionEtFichierAudio) {
    EXPECT_EQ(separer_extension("a..mp3"), (std::pair<std::string, std::string>{"a.", ".mp3"}));
    EXPECT_EQ(separer_extension(".mp3"), (std::pair<std::string, std::string>{".mp3", ""}));
    EXPECT_EQ(separer_extension("son."), (std::pair<std::string, std::string>{"son", "."}));
    EXPECT_TRUE(est_audio("Cri.MP3"));
    EXPECT_TRUE(est_audio("a.FlAc"));
    // separer_extension finds no extension in a name such as ".mp3", yet a bare ".ogg" counts as
    // audio. The two rules differ, so one cannot simply stand in for the other.
    EXPECT_TRUE(est_audio(".ogg"));
    EXPECT_FALSE(est_audio("a.txt"));
    EXPECT_FALSE(est_audio("a.mp3.bak"));
    // A byte that is not valid UTF-8 is shown as the four characters \xff, while the valid é after
    // it is left alone.
    EXPECT_EQ(nom_lisible("a\xff" "é"), "a\\xffé");
}
