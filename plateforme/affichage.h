// The end of the desktop's display as the platform's connections see it: the X server went away
// (XWayland restarted, the session ended) or the link to it broke. Xlib would end the process on
// the spot, from whichever thread read the connection; here the platform's services stop in order
// instead (the keyboard and mouse readers end, hooks and key presses report failure, pending reads
// end with nothing, no key is left held since the server that held it is gone) and the program is
// told, so that it can save what it keeps and quit.
#pragma once

#include <functional>

namespace tam_plateforme {

// Whether one of the platform's connections to the display was lost since the program started. A
// lost display never comes back for this process.
bool affichage_perdu();

// `rappel` runs once, when the first connection is lost, on the thread that notices it (the
// keyboard or mouse reader, or the caller of a platform function), inside that platform call: it
// must only hand the news on (a flag, a queued signal). It runs at once, on the calling thread,
// when the display is already lost. The call also puts the platform's handling of lost
// connections back in front of one that a toolkit set since, which would end the process (Qt's
// does): call it once the application object exists.
void sur_perte_affichage(std::function<void()> rappel);

} // namespace tam_plateforme
