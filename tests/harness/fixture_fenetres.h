// Test fixtures of the window tests on the Xvfb display (which has no window manager): windows
// made by the test, the active window set on the root as a window manager would, and two monitors
// side by side for the screen look-ups.
#pragma once

#include "tests/harness/x11_outils.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tam_harnais {

class FixtureFenetres : public ::testing::Test {
protected:
    void SetUp() override {
        d = XOpenDisplay(nullptr);
        ASSERT_NE(d, nullptr);
        racine = DefaultRootWindow(d);
    }
    void TearDown() override {
        if (d == nullptr) return;
        XDeleteProperty(d, racine, XInternAtom(d, "_NET_ACTIVE_WINDOW", False));
        XCloseDisplay(d);
    }

    // A mapped window, with a WM_CLASS when `classe` is given.
    Window fenetre(int x, int y, unsigned l, unsigned h, const char* classe = nullptr) {
        const Window w = XCreateSimpleWindow(d, racine, x, y, l, h, 0, 0, 0);
        if (classe != nullptr) {
            XClassHint indice{const_cast<char*>(classe), const_cast<char*>(classe)};
            XSetClassHint(d, w, &indice);
        }
        XMapWindow(d, w);
        XSync(d, False);
        return w;
    }

    void activer(Window w) {
        const unsigned long valeur = w;
        XChangeProperty(d, racine, XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&valeur), 1);
        XSync(d, False);
    }

    Display* d = nullptr;
    Window racine = 0;
};

// Two monitors side by side, as xrandr --setmonitor describes them: "GAUCHE" and "DROITE".
template <class Base>
class AvecDeuxEcrans : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        xrandr({"--setmonitor", "GAUCHE", "960/254x1080/286+0+0", "screen"});
        xrandr({"--setmonitor", "DROITE", "960/254x1080/286+960+0", "none"});
    }
    void TearDown() override {
        xrandr({"--delmonitor", "GAUCHE"});
        xrandr({"--delmonitor", "DROITE"});
        Base::TearDown();
    }
};

} // namespace tam_harnais
