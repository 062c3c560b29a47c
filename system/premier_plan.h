// The window in front and the screens, for the overlays shown over the game: which program owns the
// foreground window and whether it is the game, the screen of that window or of the cursor, and
// putting an overlay at the top of the stack without taking the focus. Every call asks the desktop
// afresh and answers "nothing found" when it cannot; none of them fails.
#pragma once

#include "plateforme/fenetres.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace tam_systeme {

using IdFenetre = tam_plateforme::IdFenetre;

// One screen in the desktop's physical pixels (negative left of or above the primary screen):
// the monitor's name (as Qt names the screen), its centre rounded down, and its whole rectangle
// (left, top, right, bottom; right and bottom exclusive).
struct InfosEcran {
    std::string nom;
    std::pair<int, int> centre;
    std::array<int, 4> rect{};

    bool operator==(const InfosEcran&) const = default;
};

// Whether the desktop's display answers. Without it every operation of this unit answers "nothing
// found", the mouse blocker blocks nothing and the mouse filter ends at once.
bool bureau_disponible();

// The file name of the program that owns the foreground window, in lower case
// ("fivem_b3095_gtaprocess.exe"), or none.
std::optional<std::string> programme_premier_plan();

// True for the game ("FiveM_b3095_GTAProcess.exe") and its launcher ("FiveM.exe"), in any case.
bool est_fivem(const std::optional<std::string>& nom_exe);

// True while the game or its launcher owns the foreground window.
bool fivem_au_premier_plan();

// The screen that holds the foreground window, or none.
std::optional<InfosEcran> ecran_premier_plan();

// The screen under the mouse cursor, or none; a cursor that cannot be read counts as (0, 0), a
// point of the primary screen.
std::optional<InfosEcran> ecran_souris();

// Puts the overlay window `hwnd` (Qt's winId, the window already shown) at the top of the stack
// and keeps it above the others, without taking the focus from the game. False for 0 and for a
// window that no longer exists.
bool forcer_premier_plan(IdFenetre hwnd);

} // namespace tam_systeme
