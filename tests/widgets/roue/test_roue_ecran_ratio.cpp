// The overlay on a screen whose pixel ratio is not 1 (set for the whole program by its test
// entry): the mouse's motion in physical pixels moves the pointer by logical pixels, and a ratio
// below 1 leaves the motion as it is.
#include "sons_roue.h"

#include "widgets/roue/roue_ecran.h"

#include <gtest/gtest.h>

using namespace tam_widgets;

TEST(OverlayRapport, LaMotionPhysiqueEstRameneeEnPixelsLogiques) {
    RoueEcran roue;
    auto pages = tam_tests::trois_pages();
    pages[0][2] = tam_tests::son_roue("droite");
    roue.ouvrir(pages);
    ASSERT_NEAR(roue.devicePixelRatioF(), RAPPORT, 1e-9);
    EXPECT_FALSE(roue.viser(30, 0));
    EXPECT_NEAR(roue.vx(), ATTENDU_VX, 1e-9);
    EXPECT_EQ(roue.vy(), 0.0);
    roue.hide();
}
