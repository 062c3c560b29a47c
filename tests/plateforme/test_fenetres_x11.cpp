// Windows, monitors and cursor on the test display. There is no window manager: the tests set the
// root window's _NET_ACTIVE_WINDOW themselves, as a window manager would.
#include "plateforme/fenetres.h"
#include "tests/harness/x11_outils.h"

#include "tests/harness/fixture_fenetres.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

// After GoogleTest: Xlib's macros (None, Bool) would otherwise break its headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration of environ to the program; posix_spawn needs it below to hand the
// child the test's own environment.
extern char** environ;

using namespace tam_plateforme;

namespace {

// Adds one optional child process to the window fixture, so that a test can tie a window to a real
// PID whose command line it chose. The child ends in TearDown, which runs even when an assertion
// stopped the test early.
class FenetresX11 : public tam_harnais::FixtureFenetres {
protected:
    void TearDown() override {
        FixtureFenetres::TearDown();
        // Zero means that no child was started. Without this check, kill(0, SIGKILL) would hit the
        // whole process group, the test program included.
        if (enfant > 0) {
            kill(enfant, SIGKILL);
            // Reaps the child, which would otherwise stay a zombie until the test program ends.
            waitpid(enfant, nullptr, 0);
        }
    }

    // Xlib reads properties of format 32 as an array of long, even where long has 64 bits, so the
    // PID must be passed as an unsigned long and not as a pid_t. The XSync makes sure the server
    // has the property before the code under test asks for it.
    void pid_de(Window w, unsigned long pid) {
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&pid), 1);
        XSync(d, False);
    }

    pid_t enfant = 0;
};

using MoniteursX11 = tam_harnais::AvecDeuxEcrans<FenetresX11>;

} // namespace

// The halves go to the lower integer, also below zero, where C++ division would go towards zero:
// (-999 + 0) / 2 is -499.5 and must give -500, not -499; -5 / 2 must give -3, not -2. On the
// positive side, (1920 + 3841) / 2 = 2880.5 gives 2880.
TEST(Moniteur, LeCentreEstArrondiVersLeBas) {
    EXPECT_EQ((Moniteur{"", 0, 0, 1920, 1080}.centre()), (std::pair{960, 540}));
    EXPECT_EQ((Moniteur{"", -999, -5, 0, 0}.centre()), (std::pair{-500, -3}));
    EXPECT_EQ((Moniteur{"", 1920, 0, 3841, 1081}.centre()), (std::pair{2880, 540}));
}

// Two cases must give the same empty answer: the property missing from the root window, then
// activer called with 0 as the window.
TEST_F(FenetresX11, SansFenetreActiveIlNYARienAuPremierPlan) {
    XDeleteProperty(d, racine, XInternAtom(d, "_NET_ACTIVE_WINDOW", False));
    XSync(d, False);
    EXPECT_EQ(fenetre_premier_plan(), std::nullopt);
    activer(0);
    EXPECT_EQ(fenetre_premier_plan(), std::nullopt);
}

TEST_F(FenetresX11, LeProgrammeDuJeuSousWineSeLitDansWmClass) {
    const Window w = fenetre(10, 10, 200, 100);
    // XClassHint wants non-const pointers, but XSetClassHint only reads the strings. Instance and
    // class hold the same name, so the test doesn't fix which of the two is returned.
    XClassHint classe{const_cast<char*>("fivem_b3095_gtaprocess.exe"), const_cast<char*>("fivem_b3095_gtaprocess.exe")};
    XSetClassHint(d, w, &classe);
    activer(w);
    ASSERT_EQ(fenetre_premier_plan(), std::optional<IdFenetre>(w));
    EXPECT_EQ(programme_fenetre(w), "fivem_b3095_gtaprocess.exe");
}

TEST_F(FenetresX11, SansWmClassLImageWindowsVientDeLaLigneDeCommande) {
    // Wine puts the Windows path of the program first on its command line.
    std::string argv0 = "C:\\Games\\FiveM\\FiveM.exe";
    // The executed file is /bin/sleep whatever argv[0] says, so argv[0] is free to carry the
    // Windows path; this is the sleep's duration in seconds, long enough for the child to outlive
    // the checks.
    std::string duree = "30";
    char* argv[] = {argv0.data(), duree.data(), nullptr};
    ASSERT_EQ(posix_spawn(&enfant, "/bin/sleep", nullptr, nullptr, argv, environ), 0);
    const Window w = fenetre(10, 10, 200, 100);
    pid_de(w, static_cast<unsigned long>(enfant));
    // Polled rather than read once, as POSIX doesn't promise that the child's new command line is
    // in place when posix_spawn returns. Only the part after the last backslash is expected.
    EXPECT_TRUE(tam_harnais::attendre([&] { return programme_fenetre(w) == "FiveM.exe"; }));
}

TEST_F(FenetresX11, SinonCEstLeNomEntierDeLExecutable) {
    const Window w = fenetre(10, 10, 200, 100);
    pid_de(w, static_cast<unsigned long>(getpid()));
    // Longer than the 15 characters that /proc/PID/comm keeps.
    EXPECT_EQ(programme_fenetre(w), "test_fenetres_x11");
    // The root window was given neither a class nor a PID here, so no source is left for a name.
    EXPECT_EQ(programme_fenetre(racine), std::nullopt);
}

TEST_F(FenetresX11, UneFenetreDisparueNaRienARepondre) {
    const Window w = fenetre(10, 10, 200, 100);
    XDestroyWindow(d, w);
    // The destruction must have reached the server before the queries, which then ask about an id
    // that names no window.
    XSync(d, False);
    EXPECT_EQ(programme_fenetre(w), std::nullopt);
    EXPECT_EQ(moniteur_fenetre(w), std::nullopt);
    EXPECT_FALSE(garder_au_dessus(w));
    EXPECT_FALSE(garder_au_dessus(0));
}

TEST_F(FenetresX11, UnSeulEcranEstUnSeulMoniteur) {
    const auto m = moniteur_point(5, 5);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->nom, "screen");
    // The right and bottom edges are exclusive: the last pixel column is 1919, and the centre is
    // simply 1920 / 2 = 960.
    EXPECT_EQ((std::array{m->gauche, m->haut, m->droite, m->bas}), (std::array{0, 0, 1920, 1080}));
    EXPECT_EQ(m->centre(), (std::pair{960, 540}));
}

TEST_F(MoniteursX11, LeMoniteurDUnPointEstCeluiQuiLeContientSinonLePlusProche) {
    struct Cas {
        int x, y;
        std::string nom;
    };
    // The border is checked on both sides: x = 959 is the last column of GAUCHE and 960 the first
    // of DROITE. The last two points lie outside both monitors, and the nearest one must answer.
    const Cas cas[] = {
        {100, 100, "GAUCHE"}, {959, 1079, "GAUCHE"}, {960, 0, "DROITE"}, {1500, 500, "DROITE"},
        {-50, 2000, "GAUCHE"}, {5000, 10, "DROITE"},
    };
    for (const Cas& c : cas) {
        const auto m = moniteur_point(c.x, c.y);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->nom, c.nom) << c.x << "," << c.y;
    }
    const auto droite = moniteur_point(1500, 500);
    EXPECT_EQ((std::array{droite->gauche, droite->haut, droite->droite, droite->bas}), (std::array{960, 0, 1920, 1080}));
    EXPECT_EQ(droite->centre(), (std::pair{1440, 540}));
}

TEST_F(MoniteursX11, UneFenetreEstSurLeMoniteurQuiEnPorteLePlus) {
    EXPECT_EQ(moniteur_fenetre(fenetre(1200, 100, 300, 200))->nom, "DROITE");
    EXPECT_EQ(moniteur_fenetre(fenetre(800, 100, 300, 200))->nom, "GAUCHE");  // 160 pixels left, 140 right
    // Covers x from 900 to 1200: 60 pixels left, 240 right. The window's corner is on GAUCHE, so
    // the corner alone can't decide.
    EXPECT_EQ(moniteur_fenetre(fenetre(900, 100, 300, 200))->nom, "DROITE");
}

TEST_F(FenetresX11, LeCurseurSeLitEtSeDeplace) {
    EXPECT_TRUE(deplacer_curseur(300, 200));
    EXPECT_EQ(position_curseur(), (std::pair{300, 200}));
    // A second place, so that a cursor already standing at the first one can't make the test pass.
    EXPECT_TRUE(deplacer_curseur(1000, 700));
    EXPECT_EQ(position_curseur(), (std::pair{1000, 700}));
}

TEST_F(FenetresX11, UneFenetreGardeeAuDessusPasseEnHautSansPrendreLeClavier) {
    const Window dessous = fenetre(0, 0, 400, 300);
    // Created after the other one, hence stacked above it at first; it also gets the focus, which
    // the raise must leave alone.
    const Window jeu = fenetre(0, 0, 800, 600);
    XSetInputFocus(d, jeu, RevertToParent, CurrentTime);
    XSync(d, False);

    EXPECT_TRUE(garder_au_dessus(dessous));

    Window r = 0, parent = 0;
    Window* enfants = nullptr;
    unsigned n = 0;
    ASSERT_TRUE(XQueryTree(d, racine, &r, &parent, &enfants, &n));
    ASSERT_GT(n, 0u);
    // XQueryTree lists the children from bottom to top, so the last one is the topmost.
    EXPECT_EQ(enfants[n - 1], dessous);
    XFree(enfants);
    Window focus = 0;
    int retour = 0;
    XGetInputFocus(d, &focus, &retour);
    EXPECT_EQ(focus, jeu);
}

TEST_F(FenetresX11, LaCompositionSeLitAuProprietaireDeSaSelection) {
    // The display has no compositing manager; the test plays one by taking its selection.
    EXPECT_FALSE(composition_active());
    const Window gestionnaire = fenetre(0, 0, 1, 1);
    // The selection's name ends with the screen number, for instance _NET_WM_CM_S0 for screen 0.
    const Atom selection = XInternAtom(d, ("_NET_WM_CM_S" + std::to_string(DefaultScreen(d))).c_str(), False);
    XSetSelectionOwner(d, selection, gestionnaire, CurrentTime);
    XSync(d, False);
    EXPECT_TRUE(composition_active());
    // The server drops a selection when its owner window is destroyed, which is how the manager's
    // departure is played.
    XDestroyWindow(d, gestionnaire);
    XSync(d, False);
    EXPECT_FALSE(composition_active());
}

namespace {

int erreurs_etrangeres = 0;

// Counts instead of ending the process, as Xlib's default handler would. Xlib has one handler for
// all connections and ignores the value returned.
int compter_erreur(Display*, XErrorEvent*) {
    ++erreurs_etrangeres;
    return 0;
}

} // namespace

TEST_F(FenetresX11, LesErreursDesAutresConnexionsRestentAuGestionnaireDuProgramme) {
    // As the toolkit does when it opens its own display after the platform layer.
    XSetErrorHandler(compter_erreur);
    const Window w = fenetre(10, 10, 200, 100);
    XDestroyWindow(d, w);
    XSync(d, False);

    EXPECT_FALSE(garder_au_dessus(w));
    EXPECT_EQ(programme_fenetre(w), std::nullopt);
    // The calls above ran into a window that no longer exists, yet none of their errors may reach
    // the program's handler.
    EXPECT_EQ(erreurs_etrangeres, 0);

    // The same dead window used on the test's own connection: this error must reach the handler,
    // once. XSync waits for it before the count is read.
    XRaiseWindow(d, w);
    XSync(d, False);
    EXPECT_EQ(erreurs_etrangeres, 1);
}
