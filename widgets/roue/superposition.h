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

// Cuts the overlay to `forme` (its own coordinates) when transparency does not show, and removes
// any cut when it does. Asks the display afresh at each call (a compositor may start or stop).
void mouler_superposition(QWidget& fenetre, const QRegion& forme);

} // namespace tam_widgets
