// The mouse block reads buttons as every program gets them: through the server's button map (a
// left-handed user's swapped buttons, natural scrolling, a button turned off), changed while the
// block lasts included. On a display of the test's own, whose button map it changes.
#include "plateforme/souris.h"
#include "tests/harness/x11_outils.h"
#include "tests/outils/xvfb_prive.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) would otherwise break its headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <mutex>
#include <thread>
#include <vector>

using namespace tam_plateforme;
using tam_harnais::attendre;

TEST(SourisGaucher, LesBoutonsPassentParLaCarteDuServeurEtSuiventSesChangements) {
    tam_tests::XvfbPrive xvfb;
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    unsigned char identite[256];
    const int n = XGetPointerMapping(d, identite, 256);
    ASSERT_GE(n, 5);
    for (int i = 0; i < n; ++i) identite[i] = static_cast<unsigned char>(i + 1);

    std::mutex verrou;
    std::vector<int> boutons;
    SaisieSouris saisie([&](const EvenementSouris& e) {
        std::lock_guard<std::mutex> v(verrou);
        if (e.genre == EvenementSouris::Genre::bouton) boutons.push_back(e.bouton);
    });

    struct Cas {
        const char* nom;
        std::vector<unsigned char> debut;  // the first buttons of the map
        std::vector<int> lus;              // what presses of the device's buttons 1 to 5 give
    };
    const Cas cas[] = {
        {"gaucher", {3, 2, 1}, {3, 2, 1, 4, 5}},
        {"droitier", {1, 2, 3}, {1, 2, 3, 4, 5}},
        {"défilement naturel", {1, 2, 3, 5, 4}, {1, 2, 3, 5, 4}},
        {"milieu coupé", {1, 0, 3}, {1, 3, 4, 5}},
    };
    bool premier = true;
    for (const Cas& c : cas) {
        unsigned char carte[256];
        std::copy(identite, identite + n, carte);
        std::copy(c.debut.begin(), c.debut.end(), carte);
        ASSERT_EQ(XSetPointerMapping(d, carte, n), MappingSuccess) << c.nom;
        XSync(d, False);
        // The first map is in place before the block starts; the others change under it.
        if (premier) {
            ASSERT_TRUE(saisie.demarrer());
        }
        premier = false;
        // A change reaches the reader as an event of its own: a press sent just after it may be
        // read first, so the presses wait until the block reads the new map (a probe of button 1).
        ASSERT_TRUE(attendre([&] {
            {
                std::lock_guard<std::mutex> v(verrou);
                boutons.clear();
            }
            XTestFakeButtonEvent(d, 1, True, CurrentTime);
            XTestFakeButtonEvent(d, 1, False, CurrentTime);
            XSync(d, False);
            return attendre([&] {
                std::lock_guard<std::mutex> v(verrou);
                return !boutons.empty() && boutons.front() == c.lus.front();
            }, std::chrono::milliseconds(200));
        })) << c.nom;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        {
            std::lock_guard<std::mutex> v(verrou);
            boutons.clear();
        }
        for (unsigned b = 1; b <= 5; ++b) {
            XTestFakeButtonEvent(d, b, True, CurrentTime);
            XTestFakeButtonEvent(d, b, False, CurrentTime);
        }
        XSync(d, False);
        EXPECT_TRUE(attendre([&] {
            std::lock_guard<std::mutex> v(verrou);
            return boutons.size() >= c.lus.size();
        })) << c.nom;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard<std::mutex> v(verrou);
        EXPECT_EQ(boutons, c.lus) << c.nom;
    }
    saisie.arreter();
    XCloseDisplay(d);
}
