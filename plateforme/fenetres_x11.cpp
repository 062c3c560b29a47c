// Windows, monitors and cursor on X11 (see fenetres.h): EWMH properties of the root window,
// WM_CLASS and the process of a window, XRandR monitors, XQueryPointer and XWarpPointer. The calls
// come from the GUI thread and share one connection of their own.
#include "plateforme/fenetres.h"

#include "config/texte.h"
#include "plateforme/x11_commun.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

namespace tam_plateforme {

namespace {

std::mutex verrou_connexion;
Display* connexion = nullptr;  // under verrou_connexion

template <class R, class F>
R avec_affichage(R sans_affichage, F&& f) {
    std::lock_guard<std::mutex> v(verrou_connexion);
    if (connexion == nullptr) connexion = x11::ouvrir_affichage();
    if (connexion == nullptr || x11::perdue(connexion)) return sans_affichage;
    R resultat = f(connexion);
    // Xlib answers a request on a lost connection with made-up values.
    return x11::perdue(connexion) ? sans_affichage : resultat;
}

// The first 32-bit item of a window property of type `type`.
std::optional<unsigned long> propriete(Display* d, Window w, const char* nom, Atom type) {
    Atom type_lu = None;
    int format = 0;
    unsigned long n = 0, reste = 0;
    unsigned char* donnees = nullptr;
    x11::PiegeErreurs piege(d);
    const Atom atome = XInternAtom(d, nom, False);
    const int r = XGetWindowProperty(d, w, atome, 0, 1, False, type, &type_lu, &format, &n, &reste, &donnees);
    std::optional<unsigned long> valeur;
    // Xlib hands 32-bit items as longs.
    if (r == Success && donnees != nullptr && format == 32 && n >= 1) valeur = *reinterpret_cast<unsigned long*>(donnees);
    if (donnees != nullptr) XFree(donnees);
    if (piege.echec()) return std::nullopt;
    return valeur;
}

bool finit_par_exe(const std::string& nom) {
    return nom.size() > 4 && tam_texte::minuscules(nom.substr(nom.size() - 4)) == ".exe";
}

// The image name of a process: a Windows image at the start of its command line (Wine puts the
// Windows path of the program there), else the file name of its executable. /proc/PID/comm is
// never read: it is cut at 15 characters.
std::optional<std::string> programme_processus(unsigned long pid) {
    const std::filesystem::path dossier = std::filesystem::path("/proc") / std::to_string(pid);
    std::ifstream cmdline(dossier / "cmdline", std::ios::binary);
    std::string premier;
    if (cmdline && std::getline(cmdline, premier, '\0')) {
        const std::size_t coupe = premier.find_last_of("/\\");
        const std::string nom = coupe == std::string::npos ? premier : premier.substr(coupe + 1);
        if (finit_par_exe(nom)) return nom;
    }
    std::error_code err;
    std::string exe = std::filesystem::read_symlink(dossier / "exe", err).filename().string();
    if (err || exe.empty()) return std::nullopt;
    const std::string efface = " (deleted)";
    if (exe.size() > efface.size() && exe.ends_with(efface)) exe.resize(exe.size() - efface.size());
    return exe;
}

std::vector<Moniteur> moniteurs(Display* d) {
    std::vector<Moniteur> liste;
    const Window racine = DefaultRootWindow(d);
    int evenement = 0, erreur = 0, majeure = 0, mineure = 0;
    const bool randr_15 = XRRQueryExtension(d, &evenement, &erreur) && XRRQueryVersion(d, &majeure, &mineure) &&
                          (majeure > 1 || (majeure == 1 && mineure >= 5));
    if (randr_15) {
        x11::PiegeErreurs piege(d);
        int n = 0;
        XRRMonitorInfo* infos = XRRGetMonitors(d, racine, True, &n);
        for (int i = 0; infos != nullptr && i < n; ++i) {
            char* nom = XGetAtomName(d, infos[i].name);
            liste.push_back({nom != nullptr ? nom : "", infos[i].x, infos[i].y, infos[i].x + infos[i].width,
                             infos[i].y + infos[i].height});
            if (nom != nullptr) XFree(nom);
        }
        if (infos != nullptr) XRRFreeMonitors(infos);
        if (piege.echec()) liste.clear();
    }
    // A server without monitors in RandR shows its one screen.
    if (liste.empty()) {
        const int ecran = DefaultScreen(d);
        liste.push_back({"", 0, 0, DisplayWidth(d, ecran), DisplayHeight(d, ecran)});
    }
    return liste;
}

long long aire(const Moniteur& m) {
    return static_cast<long long>(m.droite - m.gauche) * (m.bas - m.haut);
}

// The square of the distance between two rectangles (0 when they touch or overlap).
long long ecart(const Moniteur& m, int g, int h, int d, int b) {
    const long long dx = std::max({0, m.gauche - d + 1, g - m.droite + 1});
    const long long dy = std::max({0, m.haut - b + 1, h - m.bas + 1});
    return dx * dx + dy * dy;
}

// The monitor that shares the largest area with the rectangle, the smaller monitor on a tie (RandR
// monitors may overlap); when none shares any, the nearest one.
Moniteur choisir(const std::vector<Moniteur>& liste, int g, int h, int d, int b) {
    const Moniteur* meilleur = nullptr;
    long long commun_max = 0;
    for (const Moniteur& m : liste) {
        const long long l = std::min(d, m.droite) - std::max(g, m.gauche);
        const long long t = std::min(b, m.bas) - std::max(h, m.haut);
        const long long commun = l > 0 && t > 0 ? l * t : 0;
        if (commun > commun_max || (commun > 0 && commun == commun_max && aire(m) < aire(*meilleur))) {
            meilleur = &m;
            commun_max = commun;
        }
    }
    if (meilleur != nullptr) return *meilleur;
    long long ecart_min = LLONG_MAX;
    for (const Moniteur& m : liste) {
        if (const long long e = ecart(m, g, h, d, b); e < ecart_min) {
            ecart_min = e;
            meilleur = &m;
        }
    }
    return *meilleur;
}

// The ancestor of the window that is a child of the root: the frame that a window manager puts
// around it, or the window itself.
Window sommet(Display* d, Window w) {
    for (;;) {
        Window racine = None, parent = None;
        Window* enfants = nullptr;
        unsigned n = 0;
        if (!XQueryTree(d, w, &racine, &parent, &enfants, &n)) return w;
        if (enfants != nullptr) XFree(enfants);
        if (parent == None || parent == racine) return w;
        w = parent;
    }
}

} // namespace

std::pair<int, int> Moniteur::centre() const {
    return {static_cast<int>(tam_texte::division_entiere(gauche + droite, 2)),
            static_cast<int>(tam_texte::division_entiere(haut + bas, 2))};
}

std::optional<IdFenetre> fenetre_premier_plan() {
    return avec_affichage(std::optional<IdFenetre>(), [](Display* d) -> std::optional<IdFenetre> {
        const auto w = propriete(d, DefaultRootWindow(d), "_NET_ACTIVE_WINDOW", XA_WINDOW);
        if (!w || *w == 0) return std::nullopt;
        return static_cast<IdFenetre>(*w);
    });
}

std::optional<std::string> programme_fenetre(IdFenetre fenetre) {
    if (fenetre == 0) return std::nullopt;
    return avec_affichage(std::optional<std::string>(), [&](Display* d) -> std::optional<std::string> {
        const auto w = static_cast<Window>(fenetre);
        std::string nom;
        {
            x11::PiegeErreurs piege(d);
            XClassHint classe{};
            if (XGetClassHint(d, w, &classe)) {
                if (classe.res_name != nullptr && *classe.res_name != '\0') nom = classe.res_name;
                else if (classe.res_class != nullptr) nom = classe.res_class;
                if (classe.res_name != nullptr) XFree(classe.res_name);
                if (classe.res_class != nullptr) XFree(classe.res_class);
            }
            if (piege.echec()) return std::nullopt;
        }
        if (!nom.empty()) return nom;
        const auto pid = propriete(d, w, "_NET_WM_PID", XA_CARDINAL);
        if (!pid || *pid == 0) return std::nullopt;
        return programme_processus(*pid);
    });
}

std::optional<Moniteur> moniteur_fenetre(IdFenetre fenetre) {
    if (fenetre == 0) return std::nullopt;
    return avec_affichage(std::optional<Moniteur>(), [&](Display* d) -> std::optional<Moniteur> {
        const auto w = static_cast<Window>(fenetre);
        x11::PiegeErreurs piege(d);
        XWindowAttributes attributs{};
        if (!XGetWindowAttributes(d, w, &attributs)) return std::nullopt;
        int x = 0, y = 0;
        Window enfant = None;
        if (!XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &enfant)) return std::nullopt;
        if (piege.echec()) return std::nullopt;
        return choisir(moniteurs(d), x, y, x + attributs.width, y + attributs.height);
    });
}

std::optional<Moniteur> moniteur_point(int x, int y) {
    return avec_affichage(std::optional<Moniteur>(), [&](Display* d) -> std::optional<Moniteur> {
        return choisir(moniteurs(d), x, y, x + 1, y + 1);
    });
}

std::optional<std::pair<int, int>> position_curseur() {
    return avec_affichage(std::optional<std::pair<int, int>>(), [](Display* d) -> std::optional<std::pair<int, int>> {
        Window racine = None, enfant = None;
        int x = 0, y = 0, xf = 0, yf = 0;
        unsigned masque = 0;
        x11::PiegeErreurs piege(d);
        if (!XQueryPointer(d, DefaultRootWindow(d), &racine, &enfant, &x, &y, &xf, &yf, &masque)) return std::nullopt;
        return std::pair{x, y};
    });
}

bool deplacer_curseur(int x, int y) {
    return avec_affichage(false, [&](Display* d) {
        x11::PiegeErreurs piege(d);
        XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, x, y);
        return !piege.echec();
    });
}

bool garder_au_dessus(IdFenetre fenetre) {
    if (fenetre == 0) return false;
    return avec_affichage(false, [&](Display* d) {
        const auto w = static_cast<Window>(fenetre);
        const Window racine = DefaultRootWindow(d);
        x11::PiegeErreurs piege(d);
        XWindowAttributes attributs{};
        if (!XGetWindowAttributes(d, w, &attributs)) return false;
        XEvent message{};
        message.xclient.type = ClientMessage;
        message.xclient.window = w;
        message.xclient.message_type = XInternAtom(d, "_NET_WM_STATE", False);
        message.xclient.format = 32;
        message.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
        message.xclient.data.l[1] = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_ABOVE", False));
        message.xclient.data.l[3] = 1;  // asked by an application
        XSendEvent(d, racine, False, SubstructureRedirectMask | SubstructureNotifyMask, &message);
        // Raising never activates: the program in front keeps the keyboard.
        XRaiseWindow(d, sommet(d, w));
        return !piege.echec();
    });
}

bool composition_active() {
    return avec_affichage(false, [](Display* d) {
        const std::string selection = "_NET_WM_CM_S" + std::to_string(DefaultScreen(d));
        x11::PiegeErreurs piege(d);
        const Window proprietaire = XGetSelectionOwner(d, XInternAtom(d, selection.c_str(), False));
        return !piege.echec() && proprietaire != None;
    });
}

} // namespace tam_plateforme
