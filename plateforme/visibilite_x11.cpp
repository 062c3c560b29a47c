// The visibility watch (see visibilite.h): the window's structure, property and visibility events
// selected on a connection of this watch's own, whose socket the event loop watches.
#include "plateforme/visibilite.h"

#include "plateforme/x11_commun.h"

#include <QSocketNotifier>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace tam_plateforme {

namespace {

// How long the window must stay covered whole before it counts as unseen.
constexpr int DELAI_COUVERTE_MS = 500;

} // namespace

struct VeilleVisibilite::Etat {
    Display* affichage = nullptr;
    Window fenetre = 0;
    Atom etat_wm = 0;
    Atom cachee_wm = 0;
    bool mappee = true;
    bool couverte = false;
    bool cachee = false;
    bool visible = true;
    Rappel rappel;
    std::unique_ptr<QSocketNotifier> lecteur;
    QTimer confirmation;  // single shot: a report of the window covered whole that has lasted

    ~Etat() {
        lecteur.reset();
        if (affichage != nullptr) x11::fermer_affichage(affichage);
    }

    // Whether the window manager lists the window as hidden in its _NET_WM_STATE.
    bool lire_cachee() {
        Atom type = 0;
        int format = 0;
        unsigned long n = 0, reste = 0;
        unsigned char* donnees = nullptr;
        x11::PiegeErreurs piege(affichage);
        const int r = XGetWindowProperty(affichage, fenetre, etat_wm, 0, 64, False, XA_ATOM, &type, &format, &n, &reste,
                                         &donnees);
        bool oui = false;
        if (r == Success && donnees != nullptr && format == 32) {
            const auto* atomes = reinterpret_cast<const unsigned long*>(donnees);
            for (unsigned long i = 0; i < n; ++i)
                if (atomes[i] == cachee_wm) oui = true;
        }
        if (donnees != nullptr) XFree(donnees);
        return oui;
    }

    void lire() {
        while (XPending(affichage) > 0) {
            XEvent e;
            XNextEvent(affichage, &e);
            if (e.xany.window != fenetre) continue;
            switch (e.type) {
            case VisibilityNotify:
                // Covered whole only once that has lasted: the server also reports the window
                // covered for moments while the toolkit's own windows come and go over it.
                if (e.xvisibility.state == VisibilityFullyObscured) {
                    if (!confirmation.isActive() && !couverte) confirmation.start();
                } else {
                    confirmation.stop();
                    couverte = false;
                }
                break;
            case MapNotify: mappee = true; break;
            case UnmapNotify:
            case DestroyNotify: mappee = false; break;
            case PropertyNotify:
                if (e.xproperty.atom == etat_wm) cachee = lire_cachee();
                break;
            default: break;
            }
        }
        if (x11::perdue(affichage)) {
            // The display is gone: nothing more will be learnt, the window counts as seen.
            lecteur.reset();
            confirmation.stop();
            mappee = true;
            couverte = cachee = false;
        }
        maj();
    }

    void maj() {
        const bool vu = mappee && !couverte && !cachee;
        if (vu == visible) return;
        visible = vu;
        if (rappel) rappel(vu);
    }
};

VeilleVisibilite::VeilleVisibilite(IdFenetre fenetre, Rappel rappel) : etat_(std::make_unique<Etat>()) {
    Etat& e = *etat_;
    e.affichage = x11::ouvrir_affichage();
    if (e.affichage == nullptr) return;
    e.fenetre = static_cast<Window>(fenetre);
    e.etat_wm = XInternAtom(e.affichage, "_NET_WM_STATE", False);
    e.cachee_wm = XInternAtom(e.affichage, "_NET_WM_STATE_HIDDEN", False);
    {
        x11::PiegeErreurs piege(e.affichage);
        XSelectInput(e.affichage, e.fenetre, VisibilityChangeMask | StructureNotifyMask | PropertyChangeMask);
        XWindowAttributes attributs{};
        const bool connue = XGetWindowAttributes(e.affichage, e.fenetre, &attributs) != 0;
        if (piege.echec() || !connue) {
            x11::fermer_affichage(e.affichage);
            e.affichage = nullptr;
            return;
        }
        e.mappee = attributs.map_state == IsViewable;
    }
    e.cachee = e.lire_cachee();
    e.visible = e.mappee && !e.cachee;
    e.confirmation.setSingleShot(true);
    e.confirmation.setInterval(DELAI_COUVERTE_MS);
    QObject::connect(&e.confirmation, &QTimer::timeout, [&e] {
        e.couverte = true;
        e.maj();
    });
    e.lecteur = std::make_unique<QSocketNotifier>(ConnectionNumber(e.affichage), QSocketNotifier::Read);
    QObject::connect(e.lecteur.get(), &QSocketNotifier::activated, [&e] { e.lire(); });
    // Events that came with the answers above are already queued: the socket will not tell. The
    // state they give is the starting state; only later changes are told.
    e.lire();
    e.rappel = std::move(rappel);
}

VeilleVisibilite::~VeilleVisibilite() = default;

bool VeilleVisibilite::visible() const { return etat_->visible; }

bool VeilleVisibilite::montree() const { return etat_->mappee && !etat_->cachee; }

bool VeilleVisibilite::couverte() const { return etat_->couverte; }

bool VeilleVisibilite::active() const { return etat_->lecteur != nullptr; }

} // namespace tam_plateforme
