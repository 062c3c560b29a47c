// Connections, error trapping and the wake-up pipe of the X11 files (see x11_commun.h).
#include "plateforme/x11_commun.h"

#include "config/erreur.h"

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <vector>

namespace tam_plateforme::x11 {

namespace {

std::mutex verrou_connexions;
std::vector<Display*> connexions;  // the platform's own, under verrou_connexions
// The handler that was in place before ours, for the errors of other connections.
std::atomic<XErrorHandler> gestionnaire_precedent{nullptr};
thread_local PiegeErreurs* piege_courant = nullptr;

bool est_a_nous(Display* d) {
    std::lock_guard<std::mutex> verrou(verrou_connexions);
    return std::find(connexions.begin(), connexions.end(), d) != connexions.end();
}

// Xlib calls its error handler on the thread that reads the failed request's answer, which is the
// thread that holds the trap.
int recevoir_erreur(Display* d, XErrorEvent* e) {
    if (PiegeErreurs::intercepter(d, e->error_code) || est_a_nous(d)) return 0;
    const XErrorHandler precedent = gestionnaire_precedent.load();
    return precedent != nullptr ? precedent(d, e) : 0;
}

// Puts our handler in place again when another library replaced it since (the toolkit sets its
// own when it opens its display, which happens after the keyboard service started).
void installer_gestionnaire() {
    const XErrorHandler actuel = XSetErrorHandler(recevoir_erreur);
    if (actuel != recevoir_erreur) gestionnaire_precedent.store(actuel);
}

} // namespace

bool PiegeErreurs::intercepter(Display* d, int code) {
    for (PiegeErreurs* p = piege_courant; p != nullptr; p = p->englobant_) {
        if (p->affichage_ == d) {
            if (p->code_ == 0) p->code_ = code;
            return true;
        }
    }
    return false;
}

Display* ouvrir_affichage() {
    installer_gestionnaire();
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return nullptr;
    std::lock_guard<std::mutex> verrou(verrou_connexions);
    connexions.push_back(d);
    return d;
}

void fermer_affichage(Display* d) {
    if (d == nullptr) return;
    XCloseDisplay(d);
    std::lock_guard<std::mutex> verrou(verrou_connexions);
    connexions.erase(std::remove(connexions.begin(), connexions.end(), d), connexions.end());
}

PiegeErreurs::PiegeErreurs(Display* affichage) : affichage_(affichage), englobant_(piege_courant) {
    installer_gestionnaire();
    piege_courant = this;
}

PiegeErreurs::~PiegeErreurs() {
    piege_courant = englobant_;
}

bool PiegeErreurs::echec() {
    XSync(affichage_, False);
    return code_ != 0;
}

Reveil::Reveil() {
    if (pipe2(fd_, O_CLOEXEC | O_NONBLOCK) != 0) throw tam_config::Erreur("tube de réveil impossible");
}

Reveil::~Reveil() {
    close(fd_[0]);
    close(fd_[1]);
}

void Reveil::sonner() {
    const char octet = 1;
    // A full pipe already wakes the reader: a failed write loses nothing.
    [[maybe_unused]] const ssize_t n = write(fd_[1], &octet, 1);
}

void Reveil::vider() {
    char tampon[64];
    while (read(fd_[0], tampon, sizeof tampon) > 0) {
    }
}

bool attendre_evenements(Display* affichage, const Reveil& reveil) {
    for (;;) {
        // The wake-up first: a connection that never runs dry (a mouse in motion) must not keep
        // the thread from stopping.
        pollfd sonnerie{reveil.lecture(), POLLIN, 0};
        if (poll(&sonnerie, 1, 0) > 0) return false;
        if (XPending(affichage) > 0) return true;
        pollfd fds[2] = {{ConnectionNumber(affichage), POLLIN, 0}, {reveil.lecture(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (fds[1].revents != 0) return false;
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return false;
    }
}

} // namespace tam_plateforme::x11
