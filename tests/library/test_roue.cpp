// Wheel slots: the slot table derived from the sounds' claims, the first key by code point shown
// among several claimants, and placing, swapping and emptying slots with hidden claimants.
#include "outils_bibliotheque.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tam_library;
using tam_config::Reglages;
using tam_tests::Banc;
using ::testing::Each;
using ::testing::IsNull;
using ::testing::SizeIs;

namespace {

class Roue : public ::testing::Test, public Banc {
protected:
    PtrSon ajouter(const std::string& cle, std::optional<int> roue = std::nullopt) {
        Reglages record = Reglages::object();
        if (roue) record["roue"] = *roue;
        auto s = std::make_shared<Son>(cle, (audio / cle).string(), cle.substr(0, cle.find('/')), 1, 1, record);
        b().sons.ajouter(s);
        return s;
    }
};

} // namespace

TEST_F(Roue, SansSonLaRoueEstVide) {
    EXPECT_THAT(b().roue(), SizeIs(24));
    EXPECT_THAT(b().roue(), Each(IsNull()));
    const auto pages = b().pages_roue();
    ASSERT_THAT(pages, SizeIs(3));
    for (const auto& p : pages) EXPECT_THAT(p, SizeIs(8));
}

TEST_F(Roue, LaPremiereCleParPointDeCodeEstMontree) {
    const auto minuscule = ajouter("a/y.mp3", 5);
    const auto majuscule = ajouter("B/x.mp3", 5);
    ajouter("é/z.mp3", 6);   // "é" comes after every ASCII letter
    ajouter("e/z.mp3x", 6);
    const auto prefixe = ajouter("e/z.mp3", 6);  // a key sorts before every longer key it begins
    const auto table = b().roue();
    EXPECT_EQ(table[5], majuscule);
    EXPECT_EQ(table[6], prefixe);
    EXPECT_EQ(minuscule->roue, 5);  // hidden, its claim kept
}

TEST_F(Roue, UnePageEtLesPagesSuiventLOrdreDesCases) {
    const auto s8 = ajouter("A/huit.mp3", 8);
    const auto s15 = ajouter("A/quinze.mp3", 15);
    const auto s23 = ajouter("A/vingt-trois.mp3", 23);
    const auto page = b().roue(1);
    ASSERT_THAT(page, SizeIs(8));
    EXPECT_EQ(page[0], s8);
    EXPECT_EQ(page[7], s15);
    EXPECT_EQ(b().pages_roue()[2][7], s23);
    EXPECT_THAT(b().roue(3), SizeIs(0));
    EXPECT_THAT(b().roue(-1), SizeIs(0));
}

TEST_F(Roue, PlacerChasseToutOccupantDeLaCase) {
    const auto s = ajouter("A/s.mp3", 2);
    const auto t = ajouter("A/t.mp3", 7);
    const auto u = ajouter("A/u.mp3", 7);  // hidden behind t
    b().placer_roue(s, 7);
    EXPECT_EQ(s->roue, 7);
    EXPECT_FALSE(t->roue);
    EXPECT_FALSE(u->roue);
    EXPECT_EQ(b().roue()[7], s);
    EXPECT_FALSE(b().roue()[2]);

    // Placing in the slot already held still clears the hidden claimants.
    const auto v = ajouter("A/v.mp3", 7);
    b().placer_roue(s, 7);
    EXPECT_EQ(s->roue, 7);
    EXPECT_FALSE(v->roue);

    // No slot: only this sound leaves the wheel.
    const auto w = ajouter("A/w.mp3", 7);
    b().placer_roue(s, std::nullopt);
    EXPECT_FALSE(s->roue);
    EXPECT_EQ(w->roue, 7);

    // A slot outside the wheel is ignored.
    b().placer_roue(w, 24);
    b().placer_roue(w, -1);
    EXPECT_EQ(w->roue, 7);
}

TEST_F(Roue, EchangerNeBougeQueLesSonsMontres) {
    const auto s = ajouter("A/s.mp3", 2);
    const auto cache = ajouter("B/cache.mp3", 2);
    b().echanger_roue(3, 3);
    EXPECT_EQ(s->roue, 2);
    b().echanger_roue(2, 10);
    EXPECT_EQ(s->roue, 10);
    // The hidden claimant now shows in slot 2.
    EXPECT_EQ(cache->roue, 2);
    EXPECT_EQ(b().roue()[2], cache);
    EXPECT_EQ(b().roue()[10], s);
    b().echanger_roue(10, 2);
    EXPECT_EQ(s->roue, 2);
    EXPECT_EQ(cache->roue, 10);
    b().echanger_roue(2, 30);
    EXPECT_EQ(s->roue, 2);
}

TEST_F(Roue, ViderUneCaseLibereTousSesPretendants) {
    const auto a = ajouter("A/a.mp3", 4);
    const auto c = ajouter("A/c.mp3", 4);
    const auto autre = ajouter("A/autre.mp3", 5);
    b().vider_case(4);
    EXPECT_FALSE(a->roue);
    EXPECT_FALSE(c->roue);
    EXPECT_EQ(autre->roue, 5);
    // Nothing reaches the records before the save.
    EXPECT_FALSE(meta().contains("A/a.mp3"));
    b().sauver_meta();
    EXPECT_FALSE(meta()["A/a.mp3"].contains("roue"));
    EXPECT_EQ(meta()["A/autre.mp3"]["roue"], 5);
}
