// The desktop's windows, screens and cursor as the overlays need them: the window in front and the
// program that owns it, the monitor of a window or of a point, the cursor position, and keeping a
// window above all others without activating it. Windows are opaque ids (the native id that Qt's
// winId gives); every call asks the display afresh and answers "nothing" when it cannot.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tam_plateforme {

using IdFenetre = std::uint64_t;

// One monitor: its name (the output's name, as Qt names the screen), and its whole rectangle in
// the desktop's physical pixels, right and bottom exclusive.
struct Moniteur {
    std::string nom;
    int gauche = 0;
    int haut = 0;
    int droite = 0;
    int bas = 0;

    // The middle, each coordinate rounded down: (left + right) / 2 and (top + bottom) / 2.
    std::pair<int, int> centre() const;
};

// The window that the window manager reports as active (_NET_ACTIVE_WINDOW); none when there is
// none or no display.
std::optional<IdFenetre> fenetre_premier_plan();

// The image name of the program that owns the window: its WM_CLASS instance name, else the Windows
// image name at the start of its process's command line (a program run through Wine), else the
// file name of its process's executable. None when none of them can be read.
std::optional<std::string> programme_fenetre(IdFenetre fenetre);

// The monitor that holds most of the window (the nearest one when it lies outside all); none when
// the window does not exist.
std::optional<Moniteur> moniteur_fenetre(IdFenetre fenetre);

// The monitor that holds the point (the nearest one when it lies outside all).
std::optional<Moniteur> moniteur_point(int x, int y);

// The cursor's position on the desktop, and moving it; false when the display refuses.
std::optional<std::pair<int, int>> position_curseur();
bool deplacer_curseur(int x, int y);

// Puts the window at the top of the stack and asks the window manager to keep it above the others
// (_NET_WM_STATE_ABOVE), without giving it the focus. False for a window that no longer exists.
bool garder_au_dessus(IdFenetre fenetre);

// Whether a compositing manager runs on the display (it owns the _NET_WM_CM_S selection of the
// default screen): only then do the transparent parts of a translucent window show what lies
// below; without one they show black. False without a display.
bool composition_active();

} // namespace tam_plateforme
