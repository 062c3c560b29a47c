// The in-process mouse block on the test display: xdotool's moves and clicks reach it in their
// order, the cursor waits where it was put and comes back at the end.
#include "system/crochet_local.h"
#include "tests/harness/x11_outils.h"

#include "tests/harness/fixture_pointeur.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) would otherwise break its headers.
#include <X11/Xlib.h>

using namespace tam_systeme;
using tam_harnais::attendre;
using tam_harnais::xdotool;

namespace {

class CrochetLocalX11 : public tam_harnais::FixturePointeur {
protected:
    CrochetLocalX11() : FixturePointeur(300, 250) {}

};

using Clics = std::vector<ClicSouris>;

} // namespace

TEST_F(CrochetLocalX11, LaSourisBloqueeEstLueDansLOrdreEtLeCurseurRevient) {
    _CrochetLocal crochet;
    ASSERT_TRUE(crochet.demarrer(std::pair{800, 600}));
    EXPECT_EQ(curseur(), (std::pair{800, 600}));
    xdotool({"mousemove_relative", "--", "6", "-4"});
    xdotool({"click", "3", "click", "4", "click", "1", "click", "5"});
    Clics clics;
    EXPECT_TRUE(attendre([&] {
        for (ClicSouris c : crochet.clics()) clics.push_back(c);
        return clics.size() >= 4;
    }));
    EXPECT_EQ(clics, (Clics{ClicSouris::droit, ClicSouris::molette_haut, ClicSouris::gauche, ClicSouris::molette_bas}));
    EXPECT_EQ(crochet.mouvement(), (std::pair<std::int64_t, std::int64_t>{6, -4}));
    EXPECT_EQ(curseur(), (std::pair{800, 600}));

    crochet.arreter();
    EXPECT_FALSE(crochet.actif());
    EXPECT_EQ(curseur(), (std::pair{300, 250}));
}

TEST_F(CrochetLocalX11, SansCentreLeCurseurResteOuIlEtait) {
    _CrochetLocal crochet;
    ASSERT_TRUE(crochet.demarrer());
    EXPECT_EQ(curseur(), (std::pair{300, 250}));
    xdotool({"mousemove_relative", "50", "50"});
    crochet.arreter();
    EXPECT_EQ(curseur(), (std::pair{300, 250}));
}

TEST_F(CrochetLocalX11, UnPointeurTenuParUnAutreProgrammeNeSeBloquePas) {
    ASSERT_EQ(XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess);
    XSync(d, False);
    _CrochetLocal crochet;
    EXPECT_FALSE(crochet.demarrer());
    EXPECT_FALSE(crochet.actif());
    crochet.arreter();
    EXPECT_EQ(curseur(), (std::pair{300, 250}));
}
