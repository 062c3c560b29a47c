// A small X client of the test display that stands for a chat box or a text field: a window that
// holds the keyboard focus and counts the presses and releases of one key that reach it, auto-repeats
// included. Include after Qt and GoogleTest: Xlib's macros (None, Bool, Status) would otherwise
// break their headers.
#pragma once

#include <X11/Xlib.h>

#include <stdexcept>
#include <string>

namespace tam_harnais {

class FenetreFrappe {
public:
    // `keysym`: the X keysym name of the key counted ("n").
    explicit FenetreFrappe(const std::string& keysym) : d_(XOpenDisplay(nullptr)) {
        if (d_ == nullptr) throw std::runtime_error("pas d'affichage");
        code_ = XKeysymToKeycode(d_, XStringToKeysym(keysym.c_str()));
        XSetWindowAttributes a{};
        a.event_mask = KeyPressMask | KeyReleaseMask;
        a.override_redirect = True;
        fenetre_ = XCreateWindow(d_, DefaultRootWindow(d_), 0, 0, 200, 100, 0, CopyFromParent, InputOutput,
                                 CopyFromParent, CWEventMask | CWOverrideRedirect, &a);
        XMapRaised(d_, fenetre_);
        XSync(d_, False);
        prendre_focus();
    }
    // Takes the focus back (from a window shown since).
    void prendre_focus() {
        XRaiseWindow(d_, fenetre_);
        XSetInputFocus(d_, fenetre_, RevertToPointerRoot, CurrentTime);
        XSync(d_, False);
    }
    ~FenetreFrappe() {
        XDestroyWindow(d_, fenetre_);
        XCloseDisplay(d_);
    }
    FenetreFrappe(const FenetreFrappe&) = delete;
    FenetreFrappe& operator=(const FenetreFrappe&) = delete;

    // The presses (repeats included) and releases of the key received so far.
    int appuis() {
        lire();
        return appuis_;
    }
    int relaches() {
        lire();
        return relaches_;
    }

private:
    void lire() {
        XSync(d_, False);
        XEvent e;
        while (XCheckWindowEvent(d_, fenetre_, KeyPressMask | KeyReleaseMask, &e)) {
            if (e.xkey.keycode != code_) continue;
            if (e.type == KeyPress) ++appuis_;
            else ++relaches_;
        }
    }

    Display* d_;
    Window fenetre_ = 0;
    unsigned code_ = 0;
    int appuis_ = 0;
    int relaches_ = 0;
};

} // namespace tam_harnais
