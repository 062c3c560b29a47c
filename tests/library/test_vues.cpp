// Views, sorting and search: every sort is stable in both directions (ties keep discovery order),
// pinned sounds come first, the recent list is capped, the gender filter keeps common sounds.
#include "library/vues.h"
#include "outils_bibliotheque.h"

#include "config/i18n.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tam_library;
using tam_config::Reglages;
using tam_tests::Banc;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class Vues : public ::testing::Test, public Banc {
protected:
    // Adds a sound to the library as a scan would, in discovery order.
    PtrSon ajouter(const std::string& cle, const Reglages& record = Reglages::object()) {
        const std::string cat = cle.substr(0, cle.find('/'));
        auto s = std::make_shared<Son>(cle, (audio / cle).string(), cat, 1, 1, record);
        b().sons.ajouter(s);
        b().par_cat[cat].push_back(s);
        return s;
    }
    std::vector<std::string> trie(std::vector<PtrSon> liste, const char* tri) { return cles(trier(liste, tri)); }
};

} // namespace

TEST_F(Vues, ChaqueTriEstStableDansLesDeuxSens) {
    const auto b1 = ajouter("A/Femme/beta.mp3", {{"ajoute", 5.0}, {"utilisations", 2}});
    const auto a = ajouter("A/alpha.mp3", {{"ajoute", 7.0}, {"utilisations", 2}});
    const auto b2 = ajouter("A/Homme/Beta.mp3", {{"ajoute", 5.0}, {"utilisations", 9}});
    const auto g = ajouter("A/gamma.mp3", {{"ajoute", 1.0}});
    const std::vector<PtrSon> l = {b1, a, b2, g};

    EXPECT_THAT(trie(l, "az"), ElementsAre("A/alpha.mp3", "A/Femme/beta.mp3", "A/Homme/Beta.mp3", "A/gamma.mp3"));
    EXPECT_THAT(trie(l, "inconnu"), ElementsAre("A/alpha.mp3", "A/Femme/beta.mp3", "A/Homme/Beta.mp3", "A/gamma.mp3"));
    // Descending, yet "beta" and "Beta" stay in discovery order.
    EXPECT_THAT(trie(l, "za"), ElementsAre("A/gamma.mp3", "A/Femme/beta.mp3", "A/Homme/Beta.mp3", "A/alpha.mp3"));
    EXPECT_THAT(trie(l, "recent"), ElementsAre("A/alpha.mp3", "A/Femme/beta.mp3", "A/Homme/Beta.mp3", "A/gamma.mp3"));
    EXPECT_THAT(trie(l, "ancien"), ElementsAre("A/gamma.mp3", "A/Femme/beta.mp3", "A/Homme/Beta.mp3", "A/alpha.mp3"));
    EXPECT_THAT(trie(l, "utilises"), ElementsAre("A/Homme/Beta.mp3", "A/alpha.mp3", "A/Femme/beta.mp3", "A/gamma.mp3"));
    // Without any user order, "perso" is "az".
    EXPECT_THAT(trie(l, "perso"), ElementsAre("A/alpha.mp3", "A/Femme/beta.mp3", "A/Homme/Beta.mp3", "A/gamma.mp3"));

    // Pinned first, each group in the order of the first sort.
    g->epingle = true;
    b2->epingle = true;
    EXPECT_THAT(trie(l, "az"), ElementsAre("A/Homme/Beta.mp3", "A/gamma.mp3", "A/alpha.mp3", "A/Femme/beta.mp3"));
    EXPECT_THAT(trie(l, "za"), ElementsAre("A/gamma.mp3", "A/Homme/Beta.mp3", "A/Femme/beta.mp3", "A/alpha.mp3"));
}

TEST_F(Vues, LOrdrePersoPasseAvantLeNom) {
    const auto a = ajouter("A/a.mp3");
    const auto b_ = ajouter("A/b.mp3", {{"ordre", 2.5}});
    const auto c = ajouter("A/c.mp3", {{"ordre", 2}});
    const auto d = ajouter("A/d.mp3");
    const auto e = ajouter("A/e.mp3", {{"ordre", -1}});
    EXPECT_THAT(trie({a, b_, c, d, e}, "perso"), ElementsAre("A/e.mp3", "A/c.mp3", "A/b.mp3", "A/a.mp3", "A/d.mp3"));
    d->epingle = true;
    EXPECT_THAT(trie({a, b_, c, d, e}, "perso"), ElementsAre("A/d.mp3", "A/e.mp3", "A/c.mp3", "A/b.mp3", "A/a.mp3"));
    // A 64-bit integer order is compared exactly against a real one.
    const auto f = ajouter("A/f.mp3", {{"ordre", 9007199254740993}});
    const auto g = ajouter("A/g.mp3", {{"ordre", 9007199254740992.0}});
    EXPECT_THAT(trie({f, g}, "perso"), ElementsAre("A/g.mp3", "A/f.mp3"));
}

TEST_F(Vues, LesRecentsSontLesQuaranteDerniersJouesSansEpingle) {
    std::vector<PtrSon> joues;
    for (int i = 0; i < 45; ++i) {
        char nom[32];
        std::snprintf(nom, sizeof nom, "A/s%02d.mp3", i);
        joues.push_back(ajouter(nom, {{"dernier", 1000.0 + i}}));
    }
    ajouter("A/jamais.mp3");
    joues[0]->epingle = true;
    const auto h = ajouter("A/Homme/dernier.mp3", {{"dernier", 5000.0}});
    auto rec = b().vue(REC, "az", "F");
    ASSERT_EQ(rec.size(), MAX_RECENTS);
    EXPECT_EQ(rec.front()->cle, "A/s44.mp3");
    EXPECT_EQ(rec.back()->cle, "A/s05.mp3");
    rec = b().vue(REC);
    EXPECT_EQ(rec.front(), h);
    EXPECT_EQ(rec.size(), MAX_RECENTS);
    // Equal play times keep discovery order.
    joues[44]->dernier = 5000.0;
    rec = b().vue(REC);
    EXPECT_EQ(rec[0], joues[44]);
    EXPECT_EQ(rec[1], h);
}

TEST_F(Vues, FavorisFiltreDeGenreEtComptes) {
    ajouter("A/commun.mp3", {{"favori", true}});
    ajouter("A/Femme/f.mp3", {{"favori", true}});
    ajouter("A/Homme/h.mp3");
    ajouter("B/z.mp3", {{"favori", true}, {"epingle", true}});
    ajouter("B/Homme/a.mp3", {{"favori", true}});

    EXPECT_THAT(cles(b().vue(FAV)), ElementsAre("B/z.mp3", "B/Homme/a.mp3", "A/commun.mp3", "A/Femme/f.mp3"));
    EXPECT_THAT(cles(b().vue(FAV, "az", "F")), ElementsAre("B/z.mp3", "A/commun.mp3", "A/Femme/f.mp3"));
    for (const Genre& g : {Genre{}, Genre{""}, Genre{"F"}, Genre{"H"}}) {
        EXPECT_EQ(b().compter("A", g), static_cast<int>(b().vue("A", "az", g).size())) << g.value_or("-");
    }
    EXPECT_THAT(cles(b().vue("A", "az", "H")), ElementsAre("A/commun.mp3", "A/Homme/h.mp3"));
    EXPECT_EQ(b().compter("A"), 3);
    EXPECT_THAT(b().vue(ROUE), IsEmpty());
    EXPECT_THAT(b().vue("Inconnue"), IsEmpty());
    EXPECT_EQ(b().compter("Inconnue"), 0);
}

TEST_F(Vues, LaRechercheVeutChaqueMotDansLeNomOuLaCategorie) {
    ajouter("Police/Femme/Sirène longue.mp3");
    ajouter("Police/radio.mp3");
    ajouter("EMS/Sirène.mp3");
    EXPECT_THAT(b().rechercher("  \t "), IsEmpty());
    EXPECT_THAT(b().rechercher(""), IsEmpty());
    EXPECT_THAT(cles(b().rechercher("police SIRÈNE")), ElementsAre("Police/Femme/Sirène longue.mp3"));
    EXPECT_THAT(cles(b().rechercher("ène")), ElementsAre("EMS/Sirène.mp3", "Police/Femme/Sirène longue.mp3"));
    EXPECT_THAT(cles(b().rechercher("ène", "za")), ElementsAre("Police/Femme/Sirène longue.mp3", "EMS/Sirène.mp3"));
    EXPECT_THAT(b().rechercher("femme"), IsEmpty());  // a sub-folder's name is not searched
    EXPECT_THAT(cles(b().rechercher("sirène", "az", "H")), ElementsAre("EMS/Sirène.mp3"));
}

// The search finds a word whatever its case, its accents and the way they are written (one
// precomposed letter or a letter and its combining accent), on the name and the category alike.
TEST_F(Vues, LaRechercheIgnoreCasseAccentsEtFormeDesLettres) {
    const std::string nfd = "Divers/Sire\u0300ne.mp3";  // the accent as a combining character
    ajouter("Divers/Téléphone.mp3");
    ajouter("Divers/Sirene.mp3");
    ajouter(nfd);
    ajouter("Cuisine/Cœur de bœuf.mp3");
    ajouter("Rue/Straße.mp3");
    ajouter("Rue/Écho.mp3");
    ajouter("Égouts/goutte.mp3");
    struct Cas {
        const char* texte;
        std::vector<std::string> trouves;
    };
    const std::vector<Cas> cas = {
        {"tele", {"Divers/Téléphone.mp3"}},
        {"TÉLÉ", {"Divers/Téléphone.mp3"}},
        {"tèlé", {"Divers/Téléphone.mp3"}},
        {"sirène", {"Divers/Sirene.mp3", nfd}},
        {"sirene", {"Divers/Sirene.mp3", nfd}},
        {"SIRÈNE", {"Divers/Sirene.mp3", nfd}},
        {"Sire\u0300ne", {"Divers/Sirene.mp3", nfd}},
        {"sirènes", {}},
        {"coeur", {"Cuisine/Cœur de bœuf.mp3"}},
        {"BŒUF", {"Cuisine/Cœur de bœuf.mp3"}},
        {"strasse", {"Rue/Straße.mp3"}},
        {"STRAẞE", {"Rue/Straße.mp3"}},
        {"echo rue", {"Rue/Écho.mp3"}},
        {"rue écho", {"Rue/Écho.mp3"}},
        {"egouts", {"Égouts/goutte.mp3"}},
        {"goutte égout", {"Égouts/goutte.mp3"}},
        {"echo divers", {}},
        {"\u0301", {}},  // an accent alone is no word
    };
    for (const Cas& c : cas) EXPECT_EQ(cles(b().rechercher(c.texte)), c.trouves) << c.texte;
}

// A to Z follows the language's order: an accented letter sorts with its base letter, "œ" with
// "oe"; names that differ only in case or in how their accents are written stay in discovery
// order, in both directions.
TEST_F(Vues, LeTriParNomSuitLOrdreDeLaLangue) {
    const auto zebre = ajouter("A/Zèbre.mp3");
    const auto echo = ajouter("A/Écho.mp3");
    const auto oeil = ajouter("A/Œil.mp3");
    const auto pomme = ajouter("A/pomme.mp3");
    const auto ode = ajouter("A/Ode.mp3");
    const auto sirene = ajouter("A/Sirène.mp3");
    const auto sirene_nfd = ajouter("A/Sire\u0300ne.mp3");
    const auto sirene_maj = ajouter("A/SIRÈNE.mp3");
    const std::vector<PtrSon> l = {zebre, echo, oeil, pomme, ode, sirene, sirene_nfd, sirene_maj};
    const std::vector<std::string> az = {"A/Écho.mp3",  "A/Ode.mp3",          "A/Œil.mp3",   "A/pomme.mp3",
                                         "A/Sirène.mp3", "A/Sire\u0300ne.mp3", "A/SIRÈNE.mp3", "A/Zèbre.mp3"};
    const std::vector<std::string> za = {"A/Zèbre.mp3", "A/Sirène.mp3", "A/Sire\u0300ne.mp3", "A/SIRÈNE.mp3",
                                         "A/pomme.mp3", "A/Œil.mp3",    "A/Ode.mp3",          "A/Écho.mp3"};
    for (const char* langue : {"fr", "en"}) {
        tam_i18n::set_langue(langue);
        EXPECT_EQ(trie(l, "az"), az) << langue;
        EXPECT_EQ(trie(l, "za"), za) << langue;
        // Without any user order "perso" sorts by name; play counts equal, so does "utilises".
        EXPECT_EQ(trie(l, "perso"), az) << langue;
        EXPECT_EQ(trie(l, "utilises"), az) << langue;
    }
    tam_i18n::set_langue("fr");
    // A category and the search sort the same way.
    EXPECT_EQ(cles(b().vue("A")), az);
    EXPECT_EQ(cles(b().rechercher("a")), az);
}

TEST(VueVoisine, AvanceEtReculeEnBouclant) {
    const std::vector<std::string> v = {"A", "B", "C"};
    EXPECT_EQ(vue_voisine(v, "C", 1), "A");
    EXPECT_EQ(vue_voisine(v, "A", -1), "C");
    EXPECT_EQ(vue_voisine(v, "B", 0), "A");
    EXPECT_EQ(vue_voisine(v, "B", 5), "C");
    EXPECT_EQ(vue_voisine(v, "Z", 1), "A");
    EXPECT_EQ(vue_voisine(v, "Z", -1), "C");
    EXPECT_EQ(vue_voisine({}, "A", 1), std::nullopt);
    EXPECT_EQ(vue_voisine({"A", "B", "A"}, "A", -1), "A");  // from the first occurrence
}
