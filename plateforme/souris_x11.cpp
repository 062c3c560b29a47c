// The mouse block on X11 (see souris.h). One connection grabs the pointer, confined to an invisible
// one-pixel window under the cursor so that the cursor stays put; a second connection, which
// announced XInput 2.2, reads the raw motion and button events: the server sends no raw events to
// the client that holds a core grab, and sends them to every other 2.1+ client even during grabs.
// Raw buttons are the device's own numbers: they go through the server's button map, as every
// program's buttons do, so that a left-handed user's main button is button 1 here too.
#include "plateforme/souris.h"

#include "config/garde.h"
#include "plateforme/affichage.h"
#include "plateforme/x11_commun.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <thread>
#include <vector>

namespace tam_plateforme {

namespace {

// What the reader needs to know of one axis of a pointing device.
struct Axe {
    bool absolu = false;
    int defilement = 0;  // XIScrollTypeVertical or XIScrollTypeHorizontal, 0 for a move axis
    double pas = 1.0;    // the amount of one notch on a scrolling axis
    double dernier = 0.0;
    bool dernier_connu = false;
    double reste = 0.0;  // the part of a notch not yet handed out
};

void selectionner_brut(Display* d, bool oui) {
    unsigned char masque[XIMaskLen(XI_LASTEVENT)] = {};
    if (oui) {
        XISetMask(masque, XI_RawMotion);
        XISetMask(masque, XI_RawButtonPress);
    }
    XIEventMask em{XIAllMasterDevices, static_cast<int>(sizeof masque), masque};
    x11::PiegeErreurs piege(d);
    XISelectEvents(d, DefaultRootWindow(d), &em, 1);
    piege.echec();
}

} // namespace

struct SaisieSouris::Etat {
    Rappel rappel;
    Display* prise = nullptr;  // holds the grab; used by the owner's thread only
    Display* brut = nullptr;   // reads the raw events; the reader's while it runs
    int opcode_xi = 0;
    Window confinement = None;
    x11::Reveil reveil;
    std::thread lecteur;
    bool active = false;

    // The reader's own state.
    std::map<int, std::map<int, Axe>> axes;  // by source device, then by valuator number
    // The server's button map: the device's button n is button boutons[n - 1] for every program,
    // 0 for a button turned off. Read before each block and again at each change.
    std::vector<unsigned char> boutons;
    double reste_x = 0.0;
    double reste_y = 0.0;

    bool ouvrir();
    void lire_boutons();
    int bouton(int brut) const;
    void lire();
    void traiter(const XIRawEvent& brut);
    std::map<int, Axe>& axes_de(int source);
};

bool SaisieSouris::Etat::ouvrir() {
    if (prise == nullptr) prise = x11::ouvrir_affichage();
    if (brut == nullptr) {
        brut = x11::ouvrir_affichage();
        int ev = 0, err = 0;
        int majeure = 2, mineure = 2;
        const bool xi = brut != nullptr && XQueryExtension(brut, "XInputExtension", &opcode_xi, &ev, &err) &&
                        XIQueryVersion(brut, &majeure, &mineure) == Success &&
                        (majeure > 2 || (majeure == 2 && mineure >= 1));
        if (!xi) {
            x11::fermer_affichage(brut);
            brut = nullptr;
        }
    }
    return prise != nullptr && brut != nullptr;
}

void SaisieSouris::Etat::lire_boutons() {
    unsigned char carte[256] = {};
    const int n = XGetPointerMapping(brut, carte, static_cast<int>(sizeof carte));
    boutons.assign(carte, carte + std::clamp(n, 0, static_cast<int>(sizeof carte)));
}

int SaisieSouris::Etat::bouton(int brut_) const {
    if (brut_ < 1 || static_cast<std::size_t>(brut_) > boutons.size()) return brut_;
    return boutons[static_cast<std::size_t>(brut_ - 1)];
}

std::map<int, Axe>& SaisieSouris::Etat::axes_de(int source) {
    if (const auto it = axes.find(source); it != axes.end()) return it->second;
    std::map<int, Axe>& liste = axes[source];
    int n = 0;
    x11::PiegeErreurs piege(brut);
    XIDeviceInfo* infos = XIQueryDevice(brut, source, &n);
    for (int i = 0; infos != nullptr && i < n; ++i) {
        for (int c = 0; c < infos[i].num_classes; ++c) {
            const XIAnyClassInfo* classe = infos[i].classes[c];
            if (classe->type == XIValuatorClass) {
                const auto* v = reinterpret_cast<const XIValuatorClassInfo*>(classe);
                liste[v->number].absolu = v->mode == XIModeAbsolute;
            } else if (classe->type == XIScrollClass) {
                const auto* s = reinterpret_cast<const XIScrollClassInfo*>(classe);
                Axe& a = liste[s->number];
                a.defilement = s->scroll_type;
                if (s->increment != 0.0) a.pas = s->increment;
            }
        }
    }
    if (infos != nullptr) XIFreeDeviceInfo(infos);
    piege.echec();
    return liste;
}

void SaisieSouris::Etat::traiter(const XIRawEvent& ev) {
    std::map<int, Axe>& liste = axes_de(ev.sourceid);
    std::vector<EvenementSouris> sortie;
    if (ev.evtype == XI_RawButtonPress) {
        // A device that scrolls through axes already reports its notches there.
        const bool bouton_de_defilement = ev.detail >= 4 && ev.detail <= 7;
        const bool axe_de_defilement = std::any_of(liste.begin(), liste.end(), [](const auto& a) { return a.second.defilement != 0; });
        const int b = bouton(ev.detail);
        if (!(bouton_de_defilement && axe_de_defilement) && b != 0) {
            sortie.push_back({EvenementSouris::Genre::bouton, 0, 0, b});
        }
    } else if (ev.evtype == XI_RawMotion) {
        double dx = 0.0, dy = 0.0;
        const double* valeur = ev.valuators.values;
        for (int i = 0; i < ev.valuators.mask_len * 8; ++i) {
            if (!XIMaskIsSet(ev.valuators.mask, i)) continue;
            Axe& a = liste[i];
            double delta = *valeur++;
            if (a.absolu) {
                const double v = delta;
                delta = a.dernier_connu ? v - a.dernier : 0.0;
                a.dernier = v;
                a.dernier_connu = true;
            }
            if (a.defilement != 0) {
                a.reste += delta / a.pas;
                const bool vertical = a.defilement == XIScrollTypeVertical;
                for (; a.reste >= 1.0; a.reste -= 1.0) sortie.push_back({EvenementSouris::Genre::bouton, 0, 0, vertical ? 5 : 7});
                for (; a.reste <= -1.0; a.reste += 1.0) sortie.push_back({EvenementSouris::Genre::bouton, 0, 0, vertical ? 4 : 6});
            } else if (i == 0) {
                dx += delta;
            } else if (i == 1) {
                dy += delta;
            }
        }
        // Accelerated moves come in fractions of a pixel: the fractions add up over the events.
        reste_x += dx;
        reste_y += dy;
        const double px = std::trunc(reste_x);
        const double py = std::trunc(reste_y);
        reste_x -= px;
        reste_y -= py;
        if (px != 0.0 || py != 0.0) {
            sortie.push_back({EvenementSouris::Genre::mouvement, static_cast<int>(px), static_cast<int>(py), 0});
        }
    }
    for (const EvenementSouris& e : sortie) tam_journal::garder([&] { rappel(e); });
}

void SaisieSouris::Etat::lire() {
    tam_journal::nommer_fil("souris");
    while (x11::attendre_evenements(brut, reveil)) {
        // Only the events already there: the wake-up is looked at between two batches.
        for (int n = XPending(brut); n > 0; --n) {
            XEvent e;
            XNextEvent(brut, &e);
            // Every client hears of a new button map, without asking.
            if (e.type == MappingNotify) {
                if (e.xmapping.request == MappingPointer) lire_boutons();
                continue;
            }
            if (e.type != GenericEvent || e.xcookie.extension != opcode_xi || !XGetEventData(brut, &e.xcookie)) continue;
            tam_journal::garder([&] { traiter(*static_cast<const XIRawEvent*>(e.xcookie.data)); });
            XFreeEventData(brut, &e.xcookie);
        }
    }
}

SaisieSouris::SaisieSouris(Rappel rappel) : etat_(std::make_unique<Etat>()) {
    etat_->rappel = std::move(rappel);
}

SaisieSouris::~SaisieSouris() {
    arreter();
    x11::fermer_affichage(etat_->prise);
    x11::fermer_affichage(etat_->brut);
}

bool SaisieSouris::demarrer() {
    Etat& e = *etat_;
    if (e.active) return true;
    if (affichage_perdu() || !e.ouvrir()) return false;
    // Raw events are selected before the grab, so that no move between the two is lost; the
    // button map is read after them, so that a change between the two is heard.
    selectionner_brut(e.brut, true);
    XSync(e.brut, False);
    e.lire_boutons();

    const Window racine = DefaultRootWindow(e.prise);
    Window r = None, enfant = None;
    int x = 0, y = 0, xf = 0, yf = 0;
    unsigned masque = 0;
    x11::PiegeErreurs piege(e.prise);
    XQueryPointer(e.prise, racine, &r, &enfant, &x, &y, &xf, &yf, &masque);
    XSetWindowAttributes attributs{};
    attributs.override_redirect = True;
    e.confinement = XCreateWindow(e.prise, racine, x, y, 1, 1, 0, 0, InputOnly, CopyFromParent, CWOverrideRedirect, &attributs);
    XMapWindow(e.prise, e.confinement);
    XSync(e.prise, False);
    const int prise = XGrabPointer(e.prise, racine, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                                   GrabModeAsync, GrabModeAsync, e.confinement, None, CurrentTime);
    if (piege.echec() || prise != GrabSuccess) {
        XDestroyWindow(e.prise, e.confinement);
        e.confinement = None;
        XSync(e.prise, False);
        selectionner_brut(e.brut, false);
        return false;
    }
    e.reste_x = e.reste_y = 0.0;
    e.reveil.vider();
    e.lecteur = std::thread([&e] { e.lire(); });
    e.active = true;
    return true;
}

void SaisieSouris::arreter() {
    Etat& e = *etat_;
    if (!e.active) return;
    {
        x11::PiegeErreurs piege(e.prise);
        XUngrabPointer(e.prise, CurrentTime);
        XDestroyWindow(e.prise, e.confinement);
        piege.echec();
    }
    e.confinement = None;
    e.reveil.sonner();
    if (e.lecteur.joinable()) e.lecteur.join();
    selectionner_brut(e.brut, false);
    // Events that came in after the reader stopped belong to this blocking only.
    while (XPending(e.brut) > 0) {
        XEvent ev;
        XNextEvent(e.brut, &ev);
    }
    e.axes.clear();
    e.active = false;
}

bool SaisieSouris::active() const {
    return etat_->active;
}

} // namespace tam_plateforme
