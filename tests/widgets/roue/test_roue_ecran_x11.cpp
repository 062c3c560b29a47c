// The overlay on the Xvfb display (no window manager, no compositor), over a window of the test
// that stands for the game: it opens above it without taking its focus and without a frame
// (override-redirect); without a compositor it is cut to its drawing, so the game stays visible
// around the wheel; with one it is left whole. Then the whole road with the real mouse blocker and
// its filter process: the mouse moved through XTEST aims the slot, the game sees no click, and the
// cursor is back where it was once the mouse is given back.
#include "sons_roue.h"

#include "system/bloqueur_souris.h"
#include "tests/harness/x11_outils.h"
#include "widgets/roue/ecrans.h"
#include "widgets/roue/roue_ecran.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

// After Qt and GoogleTest: Xlib's macros (None, Bool, Status) would otherwise break their headers.
#include "tests/harness/fixture_pointeur.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <functional>

using namespace tam_widgets;
using tam_harnais::xdotool;
using tam_library::PtrSon;

namespace {

constexpr unsigned long VERT = 0x00c000;

// Waits for `condition` while the Qt event loop runs.
bool attendre_qt(const std::function<bool()>& condition, int delai_ms = 5000) {
    QElapsedTimer horloge;
    horloge.start();
    while (!condition()) {
        if (horloge.elapsed() > delai_ms) return false;
        QTest::qWait(15);
    }
    return true;
}

class OverlayX11 : public tam_harnais::FixturePointeur {
protected:
    OverlayX11() : FixturePointeur(300, 250) {}

    void SetUp() override {
        FixturePointeur::SetUp();
        if (HasFatalFailure()) return;
        racine = DefaultRootWindow(d);
        // The game: a green window over the whole screen, which has the keyboard focus and
        // listens for clicks.
        XSetWindowAttributes a{};
        a.background_pixel = VERT;
        a.event_mask = ButtonPressMask | ButtonReleaseMask;
        jeu = XCreateWindow(d, racine, 0, 0, 1920, 1080, 0, CopyFromParent, InputOutput, CopyFromParent,
                            CWBackPixel | CWEventMask, &a);
        XMapRaised(d, jeu);
        XSync(d, False);
        ASSERT_TRUE(attendre_qt([&] { return pixel(5, 5) == VERT; }));
        XSetInputFocus(d, jeu, RevertToParent, CurrentTime);
        XSync(d, False);

        pages = tam_tests::trois_pages();
        haut = tam_tests::son_roue("haut");
        droite = tam_tests::son_roue("droite");
        pages[0][0] = haut;
        pages[0][2] = droite;
    }

    void TearDown() override {
        roue.hide();
        QApplication::processEvents();
        if (proprietaire_cm != 0) XDestroyWindow(d, proprietaire_cm);
        if (jeu != 0) XDestroyWindow(d, jeu);
        if (d != nullptr) XSync(d, False);
        FixturePointeur::TearDown();
    }

    unsigned long pixel(int x, int y) {
        XImage* image = XGetImage(d, racine, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return ~0ul;
        const unsigned long p = XGetPixel(image, 0, 0) & 0xffffff;
        XDestroyImage(image);
        return p;
    }

    // Opens the overlay on the screen and waits until it is drawn over the game.
    void ouvrir() {
        roue.ouvrir(pages, QGuiApplication::primaryScreen(), QStringLiteral("²"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&roue));
        const QPoint c = roue.mapToGlobal(roue.centre().toPoint());
        ASSERT_TRUE(attendre_qt([&] { return pixel(c.x(), c.y()) != VERT; }));
    }

    // The root's children from the bottom of the stack to its top.
    std::vector<Window> pile() {
        Window r = 0, parent = 0;
        Window* enfants = nullptr;
        unsigned n = 0;
        XQueryTree(d, racine, &r, &parent, &enfants, &n);
        std::vector<Window> liste(enfants, enfants + n);
        if (enfants != nullptr) XFree(enfants);
        return liste;
    }
    std::ptrdiff_t rang(Window w) {
        const auto p = pile();
        return std::find(p.begin(), p.end(), w) - p.begin();
    }

    Window racine = 0;
    Window jeu = 0;
    Window proprietaire_cm = 0;
    std::vector<RoueEcran::Page> pages;
    PtrSon haut, droite;
    RoueEcran roue;
};

} // namespace

TEST_F(OverlayX11, LaRoueSOuvreAuDessusDuJeuSansLuiPrendreLeFocus) {
    ouvrir();
    const auto id = static_cast<Window>(roue.winId());
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(d, id, &a));
    EXPECT_TRUE(a.override_redirect);
    EXPECT_EQ(a.map_state, IsViewable);
    EXPECT_GT(rang(id), rang(jeu));
    Window focus = 0;
    int retour = 0;
    XGetInputFocus(d, &focus, &retour);
    EXPECT_EQ(focus, jeu);
    EXPECT_EQ(QApplication::activeWindow(), nullptr);

    // The game comes back on top (as a full-screen game may): lifting the overlay again puts it
    // above, still without the focus.
    XRaiseWindow(d, jeu);
    XSync(d, False);
    ASSERT_LT(rang(id), rang(jeu));
    au_dessus_du_jeu(&roue);
    XSync(d, False);
    EXPECT_GT(rang(id), rang(jeu));
    XGetInputFocus(d, &focus, &retour);
    EXPECT_EQ(focus, jeu);
}

TEST_F(OverlayX11, SansCompositeurLeJeuResteVisibleAutourDeLaRoue) {
    ouvrir();
    EXPECT_FALSE(roue.mask().isEmpty());
    const QPoint o = roue.mapToGlobal(QPoint(0, 0));
    const QPoint c = roue.mapToGlobal(roue.centre().toPoint());
    // The window's corners and the sides of the band show the game, not a dark square.
    for (const QPoint& p : {QPoint(3, 3), QPoint(646, 3), QPoint(3, 676), QPoint(646, 676), QPoint(60, 51)})
        EXPECT_EQ(pixel(o.x() + p.x(), o.y() + p.y()), VERT) << p.x() << "," << p.y();
    // The wheel, its rim and the band's middle are the overlay's.
    for (const QPoint& p : {QPoint(0, 0), QPoint(0, -260), QPoint(260, 0), QPoint(0, -303)})
        EXPECT_NE(pixel(c.x() + p.x(), c.y() + p.y()), VERT) << p.x() << "," << p.y();
}

TEST_F(OverlayX11, ApresChaqueMouvementLEcranMontreLaRoueDuMoment) {
    // The window paints only what changed (around the pointer, the slots whose aim changed, the
    // centre): what the display shows must still be a fresh paint of the wheel.
    ouvrir();
    const QPoint o = roue.mapToGlobal(QPoint(0, 0));
    const auto aller = [&](double x, double y) { roue.viser(x - roue.vx(), y - roue.vy()); };
    const std::pair<double, double> chemin[] = {{20, 30},  {0, -150},  {10, -200}, {150, 150}, {0, 150},
                                                {-5, 160}, {-150, 0},  {-20, 10},  {200, -20}, {210, -10}};
    for (const auto& [x, y] : chemin) {
        aller(x, y);
        QTest::qWait(40);
        XSync(d, False);
        QImage attendue(roue.size(), QImage::Format_ARGB32_Premultiplied);
        attendue.fill(Qt::transparent);
        {
            QPainter p(&attendue);
            roue.dessiner(p);
        }
        XImage* vue = XGetImage(d, racine, o.x(), o.y(), static_cast<unsigned>(roue.width()),
                                static_cast<unsigned>(roue.height()), AllPlanes, ZPixmap);
        ASSERT_NE(vue, nullptr);
        // Without a compositor the display shows the window's colours as they are (over black).
        int differents = 0;
        const QRegion forme = roue.mask();
        for (int py = 0; py < roue.height(); py += 2)
            for (int px = 0; px < roue.width(); px += 2) {
                if (!forme.contains(QPoint(px, py))) continue;
                const unsigned long v = XGetPixel(vue, px, py);
                const QRgb a = attendue.pixel(px, py);
                const int ecart = std::max({std::abs(int((v >> 16) & 0xff) - qRed(a)),
                                            std::abs(int((v >> 8) & 0xff) - qGreen(a)), std::abs(int(v & 0xff) - qBlue(a))});
                if (ecart > 4) ++differents;
            }
        XDestroyImage(vue);
        EXPECT_EQ(differents, 0) << x << ", " << y;
    }
}

// With a compositor the overlay is a translucent window, left whole; without one it is an opaque
// window of the screen's depth, cut to its drawing (the server would otherwise copy a translucent
// window's every frame once more). The next opening after a compositor starts or stops makes its
// window again with the other kind, and the display shows the wheel with the game around it.
TEST_F(OverlayX11, AvecUnCompositeurLaFenetreNEstPasDecoupee) {
    const auto profondeur = [&] {
        XWindowAttributes a{};
        XGetWindowAttributes(d, static_cast<Window>(roue.winId()), &a);
        return a.depth;
    };
    const int ecran = DefaultDepth(d, DefaultScreen(d));
    ouvrir();
    EXPECT_EQ(profondeur(), ecran);
    roue.hide();
    // A compositing manager announces itself by owning this selection.
    proprietaire_cm = XCreateSimpleWindow(d, racine, 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(d, XInternAtom(d, "_NET_WM_CM_S0", False), proprietaire_cm, CurrentTime);
    XSync(d, False);
    ouvrir();
    EXPECT_TRUE(roue.mask().isEmpty());
    EXPECT_EQ(profondeur(), 32);
    EXPECT_TRUE(roue.testAttribute(Qt::WA_TranslucentBackground));
    roue.hide();
    // It stops: the next opening is cut again.
    XDestroyWindow(d, proprietaire_cm);
    proprietaire_cm = 0;
    XSync(d, False);
    ouvrir();
    EXPECT_FALSE(roue.mask().isEmpty());
    EXPECT_EQ(profondeur(), ecran);
    const QPoint o = roue.mapToGlobal(QPoint(0, 0));
    const QPoint c = roue.mapToGlobal(roue.centre().toPoint());
    for (const QPoint& p : {QPoint(3, 3), QPoint(646, 676), QPoint(60, 51)})
        EXPECT_EQ(pixel(o.x() + p.x(), o.y() + p.y()), VERT) << p.x() << "," << p.y();
    for (const QPoint& p : {QPoint(0, -260), QPoint(260, 0), QPoint(0, -303)})
        EXPECT_NE(pixel(c.x() + p.x(), c.y() + p.y()), VERT) << p.x() << "," << p.y();
}

TEST_F(OverlayX11, LaSourisBloqueeViseLaCaseEtLeCurseurRevient) {
    tam_systeme::BloqueurSouris bloqueur(TAMBREL);
    bloqueur.prechauffer();
    ouvrir();
    // What the main window does at each tick of the open wheel, every 15 ms.
    const auto suivre_jusqua = [&](std::optional<int> attendue) {
        return attendre_qt([&] {
            const auto [dx, dy] = bloqueur.mouvement();
            roue.viser(static_cast<double>(dx), static_cast<double>(dy));
            return roue.selection() == attendue;
        });
    };
    ASSERT_TRUE(bloqueur.demarrer(std::pair{960, 540}));
    EXPECT_EQ(bloqueur.mode(), "separe");
    EXPECT_EQ(curseur(), (std::pair{960, 540}));

    xdotool({"mousemove_relative", "--", "0", "-150"});
    ASSERT_TRUE(suivre_jusqua(0));
    EXPECT_EQ(roue.son_vise(), haut);
    EXPECT_NEAR(roue.vy(), -150, 1e-9);

    xdotool({"mousemove_relative", "--", "150", "150"});
    ASSERT_TRUE(suivre_jusqua(2));
    EXPECT_EQ(roue.son_vise(), droite);
    EXPECT_NEAR(roue.vx(), 150, 1e-9);
    EXPECT_NEAR(roue.vy(), 0, 1e-9);

    // The click goes to the wheel, not to the game.
    xdotool({"click", "1"});
    std::vector<tam_systeme::ClicSouris> clics;
    ASSERT_TRUE(attendre_qt([&] {
        for (auto c : bloqueur.clics()) clics.push_back(c);
        return !clics.empty();
    }));
    EXPECT_EQ(clics, std::vector<tam_systeme::ClicSouris>{tam_systeme::ClicSouris::gauche});

    bloqueur.arreter();
    roue.hide();
    EXPECT_EQ(curseur(), (std::pair{300, 250}));
    XSync(d, False);
    XEvent e;
    EXPECT_FALSE(XCheckWindowEvent(d, jeu, ButtonPressMask | ButtonReleaseMask, &e));
    bloqueur.fermer();
}
