// The notice over a "game" window on the Xvfb display (no window manager, no compositor): it
// shows above the game without taking its keyboard focus, a click on the card reaches the game,
// its window keeps only the card's outline, and it goes away by itself.
#include "tests/harness/x11_outils.h"
#include "widgets/dialogues/notif_ecran.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

// After Qt and GoogleTest: Xlib's macros would otherwise break their headers.
#include "tests/harness/fixture_fenetres.h"

using namespace tam_widgets;

namespace {

class NotifX11 : public tam_harnais::FixtureFenetres {
protected:
    void SetUp() override {
        FixtureFenetres::SetUp();
        tam_harnais::xdotool({"mouseup", "1"});
        jeu = fenetre(0, 0, 1920, 1080, "fivem_b3095_gtaprocess.exe");
        XSelectInput(d, jeu, ButtonPressMask);
        XSetInputFocus(d, jeu, RevertToParent, CurrentTime);
        activer(jeu);
    }
    void TearDown() override {
        XDestroyWindow(d, jeu);
        XSync(d, False);
        FixtureFenetres::TearDown();
    }

    Window focus() {
        Window f = 0;
        int retour = 0;
        XGetInputFocus(d, &f, &retour);
        return f;
    }

    // The top-level window of the root's children that holds the native window `w`.
    Window au_sommet(Window w) {
        for (;;) {
            Window r = 0, parent = 0;
            Window* enfants = nullptr;
            unsigned n = 0;
            if (!XQueryTree(d, w, &r, &parent, &enfants, &n)) return 0;
            if (enfants != nullptr) XFree(enfants);
            if (parent == racine) return w;
            w = parent;
        }
    }

    // The root's children from the bottom up.
    std::vector<Window> pile() {
        Window r = 0, parent = 0;
        Window* enfants = nullptr;
        unsigned n = 0;
        std::vector<Window> v;
        if (XQueryTree(d, racine, &r, &parent, &enfants, &n)) v.assign(enfants, enfants + n);
        if (enfants != nullptr) XFree(enfants);
        return v;
    }

    Window jeu = 0;
};

} // namespace

TEST_F(NotifX11, LaCarteSAfficheAuDessusDuJeuSansLeClavierEtLaisseLesClicsAuJeu) {
    NotifEcran n;
    n.afficher(QStringLiteral("Police"), QStringLiteral("2 / 5  ·  14 sons"), QStringLiteral("F5 · F6"),
               QStringLiteral("sirene"), {80, 140, 255}, 60000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&n));
    const Window carte = au_sommet(static_cast<Window>(n.winId()));
    ASSERT_NE(carte, 0u);

    // Above the game, and the game keeps the keyboard.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const auto p = pile();
        return !p.empty() && p.back() == carte;
    }));
    EXPECT_EQ(focus(), jeu);
    XWindowAttributes attributs{};
    ASSERT_TRUE(XGetWindowAttributes(d, carte, &attributs));
    EXPECT_TRUE(attributs.override_redirect);
    EXPECT_FALSE(n.mask().isEmpty());

    // A click in the middle of the card goes to the game below it.
    const QPoint milieu = n.geometry().center();
    tam_harnais::xdotool({"mousemove", std::to_string(milieu.x()), std::to_string(milieu.y())});
    tam_harnais::xdotool({"click", "1"});
    XEvent e{};
    EXPECT_TRUE(QTest::qWaitFor([&] { return XCheckWindowEvent(d, jeu, ButtonPressMask, &e) == True; }));
    EXPECT_EQ(focus(), jeu);
}

TEST_F(NotifX11, LaCarteSEnVaDElleMeme) {
    NotifEcran n;
    n.afficher(QStringLiteral("Roue vide"), QString(), QString(), QStringLiteral("sfx"), {150, 110, 255}, 200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&n));
    const Window carte = au_sommet(static_cast<Window>(n.winId()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !n.isVisible(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(d, carte, &a) && a.map_state == IsUnmapped;
    }));
    EXPECT_EQ(focus(), jeu);
}
