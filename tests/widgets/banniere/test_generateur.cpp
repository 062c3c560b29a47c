// The scene's seeded generator against the reference Mersenne Twister's numbers: the same seeds
// must give the same draws as the generator the scene was designed with, or the stars, the skyline
// and the drips move.
#include "widgets/banniere/generateur.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

using tam_widgets::Generateur;

TEST(Generateur, LesValeursDeControleDesTroisGraines) {
    Generateur g5(5);
    std::vector<std::int64_t> coulures;
    for (int i = 0; i < 5; ++i) coulures.push_back(g5.randint(8, 26));
    EXPECT_EQ(coulures, (std::vector<std::int64_t>{16, 19, 24, 8, 22}));

    Generateur g7(7);
    EXPECT_NEAR(g7.random(), 0.323833, 5e-7);

    Generateur g21(21);
    EXPECT_EQ(g21.randint(30, 74), 40);
    EXPECT_EQ(g21.randint(34, 92), 60);
}

TEST(Generateur, LaSuiteDesTiragesMelesEstCelleDeReference) {
    // The first five stars of the scene: randint(30, 120), then uniform(0, 1), then uniform(0, 0.5).
    struct Etoile {
        std::int64_t alpha;
        double x, y;
    };
    const std::array<Etoile, 3> attendues = {{
        {71, 0.9478653606090632, 0.19741174821158675},
        {36, 0.07243628666754276, 0.2679410021533446},
        {76, 0.5827880059033551, 0.45485203157155113},
    }};
    Generateur g(7);
    for (const Etoile& e : attendues) {
        EXPECT_EQ(g.randint(30, 120), e.alpha);
        EXPECT_DOUBLE_EQ(g.uniform(0, 1), e.x);
        EXPECT_DOUBLE_EQ(g.uniform(0, 0.5), e.y);
    }
}

TEST(Generateur, LesTiragesRestentDansLeursBornes) {
    Generateur g(1);
    const std::array<int, 3> trois = {10, 20, 30};
    for (int i = 0; i < 2000; ++i) {
        const auto r = g.randint(0, 6);
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 6);
        const int c = g.choice(trois);
        ASSERT_TRUE(c == 10 || c == 20 || c == 30);
        const double u = g.random();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_EQ(g.randint(4, 4), 4);
    EXPECT_EQ(g.below(1), 0u);
    EXPECT_THROW(g.below(0), std::invalid_argument);
    EXPECT_THROW(g.randint(5, 4), std::invalid_argument);
}
