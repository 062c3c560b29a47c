// The probe of the kernel's folder watch (see veille_fichiers.h).
#include "plateforme/veille_fichiers.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace tam_plateforme {

bool veille_noyau_disponible() {
    const int fd = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

} // namespace tam_plateforme
