// Test fixture of the pointer tests on the Xvfb display: a connection of the test's own, the
// pointer put at a known place before each test, and any grab the test took released after it.
#pragma once

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <utility>

namespace tam_harnais {

class FixturePointeur : public ::testing::Test {
protected:
    explicit FixturePointeur(int x = 500, int y = 400) : depart_(x, y) {}

    void SetUp() override {
        d = XOpenDisplay(nullptr);
        ASSERT_NE(d, nullptr);
        XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, depart_.first, depart_.second);
        XSync(d, False);
    }
    void TearDown() override {
        if (d == nullptr) return;
        XUngrabPointer(d, CurrentTime);
        XCloseDisplay(d);
    }

    // Where the pointer is now, in root-window pixels.
    std::pair<int, int> curseur() {
        Window r = 0, e = 0;
        int x = 0, y = 0, xf = 0, yf = 0;
        unsigned m = 0;
        XQueryPointer(d, DefaultRootWindow(d), &r, &e, &x, &y, &xf, &yf, &m);
        return {x, y};
    }

    Display* d = nullptr;

private:
    std::pair<int, int> depart_;
};

} // namespace tam_harnais
