// The window in front and the screens, on the test display. There is no window manager: the tests
// set the root window's _NET_ACTIVE_WINDOW themselves, as a window manager would.
#include "system/premier_plan.h"
#include "tests/harness/x11_outils.h"

#include "tests/harness/fixture_fenetres.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) would otherwise break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace tam_systeme;

namespace {

using PremierPlan = tam_harnais::FixtureFenetres;
using DeuxEcrans = tam_harnais::AvecDeuxEcrans<PremierPlan>;

} // namespace

// Checks how the game is recognised by its executable name, then how the program in front, its
// screen and the mouse's screen are found. The fixture tests create windows with fenetre, put one
// in front with activer and read the result back through the functions under test. XSync follows
// the direct Xlib changes so that the server has handled them before the next check.
TEST(EstFivem, LeJeuEtSonLanceurSeReconnaissentAuNomDeLeurExecutable) {
    struct Cas {
        std::optional<std::string> nom;
        bool fivem;
    };
    // Case does not matter, but the start of the name does: "x_fivem_gtaprocess.exe" is refused.
    // The launcher needs its exact name, so "FiveM" and "fivem.exe.old" fail.
    const Cas cas[] = {
        {"FiveM_b3095_GTAProcess.exe", true}, {"fivem_b2802_gtaprocess.exe", true}, {"FIVEM_GTAPROCESS", true},
        {"FiveM.exe", true},  {"fivem.EXE", true}, {"FiveM_ChromeBrowser", false}, {"fivem.exe.old", false},
        {"FiveM", false}, {"GTAProcess.exe", false}, {"x_fivem_gtaprocess.exe", false}, {"", false}, {std::nullopt, false},
    };
    for (const Cas& c : cas) EXPECT_EQ(est_fivem(c.nom), c.fivem) << c.nom.value_or("(aucun)");
}

TEST_F(PremierPlan, LeProgrammeDuPremierPlanEstLeNomDeFichierEnMinuscules) {
    activer(fenetre(10, 10, 200, 100, "FiveM_b3095_GTAProcess.exe"));
    EXPECT_EQ(programme_premier_plan(), "fivem_b3095_gtaprocess.exe");
    EXPECT_TRUE(fivem_au_premier_plan());

    // A Windows path is cut after its last backslash, then lowered, which leaves "fivem.exe".
    activer(fenetre(10, 10, 200, 100, "C:\\Games\\FiveM\\FiveM.exe"));
    EXPECT_EQ(programme_premier_plan(), "fivem.exe");
    EXPECT_TRUE(fivem_au_premier_plan());

    activer(fenetre(10, 10, 200, 100, "Firefox"));
    EXPECT_EQ(programme_premier_plan(), "firefox");
    EXPECT_FALSE(fivem_au_premier_plan());
}

TEST_F(PremierPlan, SansFenetreAuPremierPlanRienNEstTrouve) {
    XDeleteProperty(d, racine, XInternAtom(d, "_NET_ACTIVE_WINDOW", False));
    XSync(d, False);
    EXPECT_EQ(programme_premier_plan(), std::nullopt);
    EXPECT_FALSE(fivem_au_premier_plan());
    EXPECT_EQ(ecran_premier_plan(), std::nullopt);
}

TEST_F(PremierPlan, UnSeulEcranDonneSaFicheEntiere) {
    XWarpPointer(d, None, racine, 0, 0, 0, 0, 100, 900);
    XSync(d, False);
    // The fields are the name, the centre and the edges: 1920 / 2 = 960 and 1080 / 2 = 540.
    EXPECT_EQ(ecran_souris(), (InfosEcran{"screen", {960, 540}, {0, 0, 1920, 1080}}));
}

TEST_F(DeuxEcrans, LEcranDuPremierPlanEtCeluiDeLaSourisSontDesFichesDEcran) {
    const InfosEcran gauche{"GAUCHE", {480, 540}, {0, 0, 960, 1080}};
    // The last four numbers are left, top, right and bottom, not a size: the centre is (960 +
    // 1920) / 2 = 1440.
    const InfosEcran droite{"DROITE", {1440, 540}, {960, 0, 1920, 1080}};

    // This window lies wholly on the right screen while the pointer goes to the left one, so the
    // two answers cannot be confused.
    activer(fenetre(1200, 100, 300, 200, "jeu"));
    EXPECT_EQ(ecran_premier_plan(), droite);
    XWarpPointer(d, None, racine, 0, 0, 0, 0, 100, 900);
    XSync(d, False);
    EXPECT_EQ(ecran_souris(), gauche);
    // The column x = 960 already belongs to the right screen: a right edge is not part of its
    // screen.
    XWarpPointer(d, None, racine, 0, 0, 0, 0, 960, 0);
    XSync(d, False);
    EXPECT_EQ(ecran_souris(), droite);
}

TEST_F(PremierPlan, ForcerLePremierPlanDemandeUneFenetreQuiExiste) {
    EXPECT_FALSE(forcer_premier_plan(0));
    const Window w = fenetre(0, 0, 100, 100, "surcouche");
    EXPECT_TRUE(forcer_premier_plan(w));
    // The identifier in w outlives the window, which gives a non-zero value that no longer names
    // anything.
    XDestroyWindow(d, w);
    XSync(d, False);
    EXPECT_FALSE(forcer_premier_plan(w));
}
