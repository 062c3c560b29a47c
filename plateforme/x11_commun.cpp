// Connections, error trapping, lost connections and the wake-up pipe of the X11 files (see
// x11_commun.h and affichage.h).
#include "plateforme/x11_commun.h"

#include "config/erreur.h"
#include "plateforme/affichage.h"

#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

namespace tam_plateforme::x11 {

namespace {

std::mutex verrou_connexions;
std::vector<Display*> connexions;  // the platform's own, under verrou_connexions
std::set<Display*> perdues;        // those of them that are lost, under verrou_connexions
// The handlers that were in place before ours, for the errors and losses of other connections.
std::atomic<XErrorHandler> gestionnaire_precedent{nullptr};
std::atomic<XIOErrorHandler> gestionnaire_perte_precedent{nullptr};
thread_local PiegeErreurs* piege_courant = nullptr;

// The program's callbacks for the loss of the display, and whether it happened.
std::mutex verrou_rappels;
std::vector<std::function<void()>> rappels_perte;  // under verrou_rappels
std::atomic<bool> perte{false};

bool est_a_nous(Display* d) {
    std::lock_guard<std::mutex> verrou(verrou_connexions);
    return std::find(connexions.begin(), connexions.end(), d) != connexions.end();
}

// Xlib's first word on a lost connection, for every connection of the process: ours are left to
// fin_connexion; another's (the toolkit's) goes to the handler in place before, which ends the
// process as Xlib's own does.
int recevoir_perte(Display* d) {
    if (est_a_nous(d)) return 0;
    const XIOErrorHandler precedent = gestionnaire_perte_precedent.load();
    return precedent != nullptr ? precedent(d) : 0;
}

// Xlib's last word on one of our lost connections, in place of its exit. Xlib took the display's
// user lock for an exit that does not come: released here, so that another thread's call on the
// connection (closing it included) returns at once instead of waiting for ever.
void fin_connexion(Display* d, void*) {
    XUnlockDisplay(d);
    {
        std::lock_guard<std::mutex> verrou(verrou_connexions);
        perdues.insert(d);
    }
    std::vector<std::function<void()>> a_appeler;
    {
        std::lock_guard<std::mutex> verrou(verrou_rappels);
        if (perte.exchange(true)) return;
        a_appeler.swap(rappels_perte);
    }
    for (const auto& rappel : a_appeler) rappel();
}

// Xlib calls its error handler on the thread that reads the failed request's answer, which is the
// thread that holds the trap.
int recevoir_erreur(Display* d, XErrorEvent* e) {
    if (PiegeErreurs::intercepter(d, e->error_code) || est_a_nous(d)) return 0;
    const XErrorHandler precedent = gestionnaire_precedent.load();
    return precedent != nullptr ? precedent(d, e) : 0;
}

// Puts our handlers in place again when another library replaced them since (the toolkit sets its
// own when it opens its display, which may happen after the keyboard service started).
void installer_gestionnaire() {
    const XErrorHandler actuel = XSetErrorHandler(recevoir_erreur);
    if (actuel != recevoir_erreur) gestionnaire_precedent.store(actuel);
    const XIOErrorHandler perte_actuelle = XSetIOErrorHandler(recevoir_perte);
    if (perte_actuelle != recevoir_perte) gestionnaire_perte_precedent.store(perte_actuelle);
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
    // A new server on the same display would be another desktop for a program about to quit.
    if (perte.load()) return nullptr;
    installer_gestionnaire();
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return nullptr;
    XSetIOErrorExitHandler(d, fin_connexion, nullptr);
    std::lock_guard<std::mutex> verrou(verrou_connexions);
    connexions.push_back(d);
    return d;
}

void fermer_affichage(Display* d) {
    if (d == nullptr) return;
    XCloseDisplay(d);
    std::lock_guard<std::mutex> verrou(verrou_connexions);
    connexions.erase(std::remove(connexions.begin(), connexions.end(), d), connexions.end());
    perdues.erase(d);
}

bool perdue(Display* d) {
    std::lock_guard<std::mutex> verrou(verrou_connexions);
    return perdues.count(d) != 0;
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
    return code_ != 0 || perdue(affichage_);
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
        // The read below is where a lost server shows: our handlers must be the ones in place.
        installer_gestionnaire();
        if (XPending(affichage) > 0) return true;
        if (perdue(affichage)) return false;
        pollfd fds[2] = {{ConnectionNumber(affichage), POLLIN, 0}, {reveil.lecture(), POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (fds[1].revents != 0) return false;
        // A hung-up connection: reading it lets Xlib see the end, which marks it lost and tells
        // the program; the events that came before the end are still handed out.
        if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return XPending(affichage) > 0;
    }
}

} // namespace tam_plateforme::x11

namespace tam_plateforme {

bool affichage_perdu() {
    return x11::perte.load();
}

void sur_perte_affichage(std::function<void()> rappel) {
    x11::installer_gestionnaire();
    {
        std::lock_guard<std::mutex> verrou(x11::verrou_rappels);
        if (!x11::perte.load()) {
            x11::rappels_perte.push_back(std::move(rappel));
            return;
        }
    }
    rappel();
}

} // namespace tam_plateforme
