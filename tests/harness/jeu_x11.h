// A window that stands for the game on the test display: over the whole 1920 × 1080 screen, in
// front (the desktop's active window) and listening for clicks; with the pointer's position and
// the clicks that reached it read back. Include after Qt and GoogleTest: Xlib's macros (None,
// Bool, Status) would otherwise break their headers.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <utility>

namespace tam_harnais {

// The game's window, mapped, raised and named the active window.
inline Window creer_jeu(Display* d) {
    const Window racine = DefaultRootWindow(d);
    XSetWindowAttributes a{};
    a.background_pixel = 0x206020;
    a.event_mask = ButtonPressMask | ButtonReleaseMask;
    const Window jeu = XCreateWindow(d, racine, 0, 0, 1920, 1080, 0, CopyFromParent, InputOutput, CopyFromParent,
                                     CWBackPixel | CWEventMask, &a);
    XMapRaised(d, jeu);
    const unsigned long actif = jeu;
    XChangeProperty(d, racine, XInternAtom(d, "_NET_ACTIVE_WINDOW", False), XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&actif), 1);
    XSync(d, False);
    return jeu;
}

// Where the pointer is on the screen.
inline std::pair<int, int> position_curseur(Display* d) {
    Window r = 0, e = 0;
    int x = 0, y = 0, xf = 0, yf = 0;
    unsigned m = 0;
    XQueryPointer(d, DefaultRootWindow(d), &r, &e, &x, &y, &xf, &yf, &m);
    return {x, y};
}

// Whether the game received a button press or release since the last call.
inline bool clic_recu(Display* d, Window jeu) {
    XSync(d, False);
    XEvent e;
    bool vu = false;
    while (XCheckWindowEvent(d, jeu, ButtonPressMask | ButtonReleaseMask, &e)) vu = true;
    return vu;
}

} // namespace tam_harnais
