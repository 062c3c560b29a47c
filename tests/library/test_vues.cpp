// Views, sorting and search: every sort is stable in both directions (ties keep discovery order),
// pinned sounds come first, the recent list is capped, the gender filter keeps common sounds.
#include "library/vues.h"
#include "outils_bibliotheque.h"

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
