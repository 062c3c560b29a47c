// The window set-up of an overlay shown over the game: frameless, above every other window, out
// of the taskbar, never focused nor activated when shown, letting every mouse event through, and
// bypassing the window manager (which would keep a full-screen game above a managed window). What
// it leaves unpainted is transparent; where no compositing manager shows that transparency (X11
// without one), the overlay is cut to the shape of its drawing, so it never hides the game behind
// a dark rectangle.
#pragma once

class QRegion;
class QWidget;

namespace tam_widgets {

// Window flags and attributes of an overlay; before its first show.
void preparer_superposition(QWidget& fenetre);

// True when the unpainted parts of a translucent window show what lies below: on X11 only while a
// compositing manager runs; other platforms compose by themselves.
bool transparence_visible();

// Gives the overlay a translucent window where transparency shows and an opaque one where it
// does not (the cut then gives its outline): an X server without a compositor copies a
// translucent window's every frame a second time, through a window of its own, and shows its
// colours over black all the same. The paint must cover all it repaints. Returns true when the
// overlay's native window exists with the other kind: the caller destroys it while the overlay
// is hidden, and the next show makes it anew (the visual is chosen when it is made).
bool accorder_fond(QWidget& fenetre, bool transparence);

// Cuts the overlay to `forme` (its own coordinates) when transparency does not show, and removes
// any cut when it does: `transparence` is what transparence_visible said, asked afresh by the
// caller when its overlay shows (a compositor may start or stop; asking waits for the display).
void mouler_superposition(QWidget& fenetre, const QRegion& forme, bool transparence);

} // namespace tam_widgets
