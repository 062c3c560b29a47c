// The in-process mouse block over a block of the test's own (slow, refusing, or fed by the test),
// and the wheel notch rule it shares with the filter. No display: the cursor is never touched.
#include "system/crochet_local.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace tam_systeme;
using tam_plateforme::EvenementSouris;
using namespace std::chrono_literals;

namespace {

// Runs the mouse block without a real mouse: the factory from fabrique leaves the event callback
// in Controle and returns a FaussePrise, and the test then plays the mouse through bouton and
// bouger. FaussePrise takes its delay and outcome from that same Controle and counts its starts
// and stops there. The callback is set only once the factory has run, so events come after
// demarrer. The shared values are atomic because a slow start goes on after the caller has stopped
// waiting. Each test declares its Controle before the _CrochetLocal, since FaussePrise keeps a
// reference to it.
struct Controle {
    std::atomic<int> delai_ms{0};
    std::atomic<bool> reussite{true};
    std::atomic<bool> active{false};
    std::atomic<int> demarrages{0};
    std::atomic<int> arrets{0};
    tam_plateforme::SaisieSouris::Rappel rappel;

    void bouton(int b) { rappel({EvenementSouris::Genre::bouton, 0, 0, b}); }
    void bouger(int dx, int dy) { rappel({EvenementSouris::Genre::mouvement, dx, dy, 0}); }
};

class FaussePrise final : public PriseSouris {
public:
    explicit FaussePrise(Controle& c) : c_(c) {}
    bool demarrer() override {
        // Counted before the sleep, so that a test can see a start that is still under way.
        ++c_.demarrages;
        std::this_thread::sleep_for(std::chrono::milliseconds(c_.delai_ms.load()));
        c_.active = c_.reussite.load();
        return c_.active;
    }
    void arreter() override {
        ++c_.arrets;
        c_.active = false;
    }

private:
    Controle& c_;
};

FabriquePrise fabrique(Controle& c) {
    return [&c](tam_plateforme::SaisieSouris::Rappel r) {
        c.rappel = std::move(r);
        return std::make_unique<FaussePrise>(c);
    };
}

using Clics = std::vector<ClicSouris>;

} // namespace

TEST(CompterCrans, LeResteDeMoletteDevientDesCransEntiers) {
    struct Cas {
        std::vector<int> deltas;
        std::vector<int> crans;
    };
    // The remainder carries over from one delta to the next: 100 gives no notch, then -250 brings
    // the sum to -150, which is one notch down with -30 left.
    const Cas cas[] = {
        {{120}, {1}}, {{60, 60}, {0, 1}}, {{240}, {2}}, {{-360}, {-3}}, {{60, -60}, {0, 0}},
        {{-60, -70}, {0, -1}}, {{119, 1, -1}, {0, 1, 0}}, {{100, -250}, {0, -1}},
    };
    for (const Cas& c : cas) {
        int reste = 0;
        std::vector<int> crans;
        for (const int d : c.deltas) {
            crans.push_back(compter_crans(reste, d));
            // Whole notches are cut toward zero, so the remainder may have either sign but stays
            // under one notch: -60 then -70 gives -1 and leaves -10, not -2.
            EXPECT_LT(std::abs(reste), CRAN_MOLETTE);
        }
        EXPECT_EQ(crans, c.crans) << ::testing::PrintToString(c.deltas);
    }
    EXPECT_EQ(delta_molette(4), CRAN_MOLETTE);
    EXPECT_EQ(delta_molette(5), -CRAN_MOLETTE);
    for (const int b : {1, 2, 3, 6, 7, 8}) EXPECT_EQ(delta_molette(b), 0) << b;
}

TEST(CrochetLocal, LesClicsGardentLOrdreDesEvenementsEtLeMouvementSAdditionne) {
    Controle c;
    _CrochetLocal crochet(fabrique(c));
    ASSERT_TRUE(crochet.demarrer());
    EXPECT_TRUE(crochet.actif());
    c.bouton(3);
    c.bouton(4);
    c.bouger(5, -3);
    c.bouton(1);
    c.bouton(2);
    c.bouton(6);
    c.bouger(-1, 1);
    c.bouton(5);
    c.bouton(5);
    // Buttons 2 and 6 leave no click, and the moves between the clicks do not disturb their order.
    EXPECT_EQ(crochet.clics(), (Clics{ClicSouris::droit, ClicSouris::molette_haut, ClicSouris::gauche,
                                      ClicSouris::molette_bas, ClicSouris::molette_bas}));
    EXPECT_EQ(crochet.mouvement(), (std::pair<std::int64_t, std::int64_t>{4, -2}));
    // Reading empties both the click list and the movement sum.
    EXPECT_EQ(crochet.clics(), Clics{});
    EXPECT_EQ(crochet.mouvement(), (std::pair<std::int64_t, std::int64_t>{0, 0}));

    // A new blocking starts from nothing.
    c.bouger(7, 7);
    // Neither this click nor the move before it is read before the stop, so the next start has
    // something to discard.
    c.bouton(1);
    crochet.arreter();
    EXPECT_FALSE(c.active);
    ASSERT_TRUE(crochet.demarrer());
    EXPECT_EQ(crochet.mouvement(), (std::pair<std::int64_t, std::int64_t>{0, 0}));
    EXPECT_EQ(crochet.clics(), Clics{});
}

TEST(CrochetLocal, DemarrerPendantLeBlocageNeBloquePasUneSecondeFois) {
    Controle c;
    _CrochetLocal crochet(fabrique(c));
    ASSERT_TRUE(crochet.demarrer());
    EXPECT_TRUE(crochet.demarrer());
    EXPECT_EQ(c.demarrages, 1);
    crochet.arreter();
    crochet.arreter();
    EXPECT_EQ(c.arrets, 1);
    EXPECT_FALSE(crochet.actif());
}

TEST(CrochetLocal, UnBlocageRefuseLaisseLaSourisLibre) {
    Controle c;
    c.reussite = false;
    _CrochetLocal crochet(fabrique(c));
    EXPECT_FALSE(crochet.demarrer());
    EXPECT_FALSE(crochet.actif());
    crochet.arreter();
    // A refused start leaves nothing to release, so arreter must not reach the block.
    EXPECT_EQ(c.arrets, 0);
}

TEST(CrochetLocal, UnBlocageQuiArriveApresLAttenteRendLaSourisAussitot) {
    Controle c;
    // Longer than the upper bound checked below, so demarrer has to give up while the block is
    // still being made.
    c.delai_ms = 1400;
    _CrochetLocal crochet(fabrique(c));
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_FALSE(crochet.demarrer());
    const auto attente = std::chrono::steady_clock::now() - debut;
    EXPECT_GE(attente, 950ms);
    EXPECT_LT(attente, 1300ms);
    EXPECT_FALSE(crochet.actif());
    // While that block is still being made, no second one is started.
    EXPECT_FALSE(crochet.demarrer());
    EXPECT_EQ(c.demarrages, 1);

    // At least 950 ms have already gone by, so this passes the 1400 ms mark and the late block has
    // been made and released.
    std::this_thread::sleep_for(700ms);
    EXPECT_EQ(c.arrets, 1);
    EXPECT_FALSE(c.active);
    c.delai_ms = 0;
    EXPECT_TRUE(crochet.demarrer());
    EXPECT_EQ(c.demarrages, 2);
}
