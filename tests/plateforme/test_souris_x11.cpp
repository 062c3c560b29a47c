// The mouse block on the test display: moves and presses injected by xdotool reach the block's
// callback and no other program, and the cursor stays where it was.
#include "plateforme/souris.h"
#include "tests/harness/x11_outils.h"

#include "tests/harness/fixture_pointeur.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) would otherwise break its headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>

using namespace tam_plateforme;
using tam_harnais::attendre;
using tam_harnais::xdotool;
using namespace std::chrono_literals;

namespace {

// Exercises a mouse capture from both sides: what its callback receives and what the rest of the
// display still sees. Input is injected with xdotool or XTest, the callback adds it up in a Releve
// under a mutex, and the tests poll that record through attendre because events arrive
// asynchronously. Further cases cover a pointer held by another client, release by destruction,
// and stopping under constant motion.
struct Releve {
    std::mutex verrou;
    int dx = 0;
    int dy = 0;
    std::vector<int> boutons;

    // The lambda keeps a pointer to this record, so the record must outlive the capture; the tests
    // declare it first for that reason.
    SaisieSouris::Rappel rappel() {
        return [this](const EvenementSouris& e) {
            std::lock_guard<std::mutex> v(verrou);
            if (e.genre == EvenementSouris::Genre::mouvement) {
                dx += e.dx;
                dy += e.dy;
            } else {
                boutons.push_back(e.bouton);
            }
        };
    }
    // Both sums are read under one lock, so the pair cannot mix the dx of one event with the dy of
    // another.
    std::pair<int, int> mouvement() {
        std::lock_guard<std::mutex> v(verrou);
        return {dx, dy};
    }
    std::vector<int> presses() {
        std::lock_guard<std::mutex> v(verrou);
        return boutons;
    }
};

class SourisX11 : public tam_harnais::FixturePointeur {
protected:
    SourisX11() : FixturePointeur(500, 400) {}

};

} // namespace

TEST_F(SourisX11, LeBlocageRapporteMouvementsEtPressionsEtGardeLeCurseur) {
    Releve releve;
    SaisieSouris saisie(releve.rappel());
    ASSERT_TRUE(saisie.demarrer());
    EXPECT_TRUE(saisie.demarrer());
    EXPECT_TRUE(saisie.active());
    xdotool({"mousemove_relative", "--", "5", "-3"});
    xdotool({"mousemove_relative", "--", "-20", "10"});
    xdotool({"click", "1", "click", "3", "click", "4", "click", "5"});
    EXPECT_TRUE(attendre([&] { return releve.presses().size() == 4; }));
    // The moves were sent before the clicks, so the sums are complete once four presses are in: 5
    // - 20 = -15 and -3 + 10 = 7.
    EXPECT_EQ(releve.mouvement(), (std::pair{-15, 7}));
    EXPECT_EQ(releve.presses(), (std::vector<int>{1, 3, 4, 5}));
    EXPECT_EQ(curseur(), (std::pair{500, 400}));

    saisie.arreter();
    EXPECT_FALSE(saisie.active());
    xdotool({"mousemove_relative", "10", "10"});
    xdotool({"click", "1"});
    EXPECT_TRUE(attendre([&] { return curseur() == std::pair{510, 410}; }));
    // The cursor has moved, so the input went through; this pause leaves time for a stray callback
    // before the counts are compared.
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(releve.mouvement(), (std::pair{-15, 7}));
    EXPECT_EQ(releve.presses().size(), 4u);
}

TEST_F(SourisX11, AucunAutreProgrammeNeVoitLesClicsPendantLeBlocage) {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1920, 1080, 0, 0, 0);
    XSelectInput(d, w, ButtonPressMask);
    XMapWindow(d, w);
    XSync(d, False);
    const auto clics_recus = [&] {
        int n = 0;
        // XSync brings in the events the server has already sent, and the check below removes them
        // without blocking, so each call counts only the clicks since the last one.
        XSync(d, False);
        XEvent e;
        while (XCheckTypedWindowEvent(d, w, ButtonPress, &e)) ++n;
        return n;
    };

    Releve releve;
    SaisieSouris saisie(releve.rappel());
    ASSERT_TRUE(saisie.demarrer());
    xdotool({"click", "1"});
    ASSERT_TRUE(attendre([&] { return releve.presses().size() == 1; }));
    EXPECT_EQ(clics_recus(), 0);

    saisie.arreter();
    xdotool({"click", "1"});
    EXPECT_TRUE(attendre([&] { return clics_recus() == 1; }));
}

TEST_F(SourisX11, LeBlocageEchoueQuandUnAutreProgrammeTientLePointeur) {
    // The test's own connection plays the other program: only one client at a time can hold an
    // active pointer grab.
    ASSERT_EQ(XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess);
    XSync(d, False);
    Releve releve;
    SaisieSouris saisie(releve.rappel());
    EXPECT_FALSE(saisie.demarrer());
    EXPECT_FALSE(saisie.active());

    XUngrabPointer(d, CurrentTime);
    XSync(d, False);
    EXPECT_TRUE(saisie.demarrer());
}

TEST_F(SourisX11, DetruireLeBlocageRendLaSouris) {
    {
        Releve releve;
        SaisieSouris saisie(releve.rappel());
        ASSERT_TRUE(saisie.demarrer());
    }
    // This grab succeeds only if no other client still holds the pointer, which makes it the probe
    // for the release.
    EXPECT_EQ(XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess);
}

TEST_F(SourisX11, LeBlocageSArreteMemeQuandLaSourisNeCessePasDeBouger) {
    Releve releve;
    SaisieSouris saisie(releve.rappel());
    ASSERT_TRUE(saisie.demarrer());
    std::atomic<bool> fin{false};
    std::thread agitateur([&] {
        Display* autre = XOpenDisplay(nullptr);
        for (int i = 0; !fin; ++i) {
            // Steps of +3 and -3 alternate, so the motion goes on without drifting towards a
            // screen edge.
            XTestFakeRelativeMotionEvent(autre, i % 2 == 0 ? 3 : -3, 0, CurrentTime);
            XFlush(autre);
        }
        XCloseDisplay(autre);
    });
    ASSERT_TRUE(attendre([&] { return releve.mouvement() != std::pair{0, 0}; }));
    // Stopping runs on its own thread so that a hang shows as a 5 s timeout. The future waits in
    // its destructor, hence the motion is ended before the result is checked.
    auto arret = std::async(std::launch::async, [&] { saisie.arreter(); });
    const bool arrete = arret.wait_for(5s) == std::future_status::ready;
    fin = true;
    agitateur.join();
    EXPECT_TRUE(arrete);
}
