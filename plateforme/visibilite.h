// Whether anything of a top-level window can be seen on the desktop: the window is mapped, the
// window manager does not keep it hidden (_NET_WM_STATE_HIDDEN: minimised, on another desktop),
// and other windows do not cover it whole (the X server's visibility notices, once the window has
// stayed covered for half a second; under a compositing manager the server never reports a window
// covered). Watched on an X connection of its own, read
// by the GUI thread's event loop.
#pragma once

#include "plateforme/fenetres.h"

#include <functional>
#include <memory>

namespace tam_plateforme {

class VeilleVisibilite {
public:
    using Rappel = std::function<void(bool visible)>;

    // Watches `fenetre` (the native id that Qt's winId gives) from now on; `rappel` runs on the
    // thread that made the watch, from its event loop, at each change. Without a display, or for
    // a window that the display does not know, it watches nothing and the window counts as seen.
    VeilleVisibilite(IdFenetre fenetre, Rappel rappel);
    ~VeilleVisibilite();
    VeilleVisibilite(const VeilleVisibilite&) = delete;
    VeilleVisibilite& operator=(const VeilleVisibilite&) = delete;

    // Whether something of the window can be seen now; true until the display says otherwise.
    bool visible() const;
    // Its two parts: mapped and not hidden by the window manager; covered whole by other windows.
    bool montree() const;
    bool couverte() const;
    // Whether the display is watched.
    bool active() const;

private:
    struct Etat;
    std::unique_ptr<Etat> etat_;
};

} // namespace tam_plateforme
