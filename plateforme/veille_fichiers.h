// Whether the kernel's folder watch (inotify) can serve this process now. Qt's file-system watcher
// silently falls back to listing every watched folder once a second when it cannot get an inotify
// instance (the per-user limit of instances is reached); the soundboard then relies on its own poll.
#pragma once

namespace tam_plateforme {

// True when an inotify instance can be made (it is closed again at once).
bool veille_noyau_disponible();

} // namespace tam_plateforme
