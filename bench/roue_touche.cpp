// Speed of the wheel key: from the key's press (injected through XTEST, as a keyboard would send it)
// to the overlay mapped, and to the overlay painted on the display, with the real program (the
// application role, its keyboard service and its mouse blocker with the filter process started
// ahead of time) over a stand-in game window. A thread with a connection of its own watches the
// overlay's map state and the display's pixel at the wheel's centre, so that the measure does not
// wait for the program's event loop. The first opening (no layer of the wheel painted yet) is
// shown apart; then the median, 95th percentile and worst of the following openings.
#include "bench/roue_touche.h"

#include "app/application.h"
#include "app/fenetre/dialogues_assistant.h"
#include "app/fenetre/fenetre.h"
#include "app/unite.h"
#include "audio/decodage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using horloge = std::chrono::steady_clock;

constexpr unsigned long FOND_JEU = 0x204060;

std::int64_t ns_depuis(horloge::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(horloge::now() - t).count();
}

void laisser_tourner(int ms) {
    QElapsedTimer chrono;
    chrono.start();
    while (chrono.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
}

template <class F>
bool tourner_jusqu_a(F condition, int ms) {
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// What the watcher's connection asks about a window that is gone (BadWindow) is no failure: the
// window is simply not shown.
int ignorer_erreur(Display*, XErrorEvent*) { return 0; }

bool visible_a_l_ecran(Display* d, Window w) {
    XWindowAttributes a{};
    return w != 0 && XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// The overlay's window on the display now: a window of this process that is shown, bypasses the
// window manager and covers (x, y), the topmost one; 0 when there is none. The overlay makes its
// window anew when it changes its kind (opaque without a compositor, translucent with one), so the
// window shown is looked for on the display, never taken from before an opening.
Window superposition_montree(Display* d, Window racine, int x, int y) {
    Window r = 0, parent = 0;
    Window* enfants = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, racine, &r, &parent, &enfants, &n)) return 0;
    const Atom atome_pid = XInternAtom(d, "_NET_WM_PID", True);
    Window trouvee = 0;
    for (unsigned i = n; i-- > 0 && trouvee == 0;) {  // from the top of the stack
        XWindowAttributes a{};
        if (!XGetWindowAttributes(d, enfants[i], &a) || a.map_state != IsViewable || !a.override_redirect) continue;
        if (x < a.x || y < a.y || x >= a.x + a.width || y >= a.y + a.height) continue;
        Atom type = 0;
        int format = 0;
        unsigned long nombre = 0, reste = 0;
        unsigned char* valeur = nullptr;
        if (atome_pid != None &&
            XGetWindowProperty(d, enfants[i], atome_pid, 0, 1, False, XA_CARDINAL, &type, &format, &nombre, &reste,
                               &valeur) == Success &&
            valeur != nullptr && format == 32 && nombre == 1 &&
            static_cast<pid_t>(*reinterpret_cast<unsigned long*>(valeur)) == ::getpid())
            trouvee = enfants[i];
        if (valeur != nullptr) XFree(valeur);
    }
    if (enfants != nullptr) XFree(enfants);
    return trouvee;
}

// The watcher: from the moment `depart` is set, notes when the overlay's window is first viewable
// and when the pixel at (x, y) first differs from the game's colour.
struct Guetteur {
    std::atomic<bool> fin{false};
    std::atomic<std::int64_t> depart{-1};  // ns since `origine`, -1 while idle
    std::atomic<std::int64_t> mappe{-1};
    std::atomic<std::int64_t> peint{-1};
    std::atomic<bool> visible{false};  // now: the overlay mapped and its pixel on the display
    horloge::time_point origine = horloge::now();
    int x = 0, y = 0;
    std::thread fil;

    void demarrer() {
        fil = std::thread([this] {
            Display* d = XOpenDisplay(nullptr);
            if (d == nullptr) return;
            const Window racine = DefaultRootWindow(d);
            // The overlay's window as last found.
            Window fenetre = 0;
            while (!fin) {
                bool m = visible_a_l_ecran(d, fenetre);
                // Looked for only while an opening is measured: the look costs a few round trips.
                if (!m && depart >= 0) {
                    if (const Window w = superposition_montree(d, racine, x, y)) {
                        fenetre = w;
                        m = true;
                    }
                }
                bool p = false;
                if (XImage* i = XGetImage(d, racine, x, y, 1, 1, AllPlanes, ZPixmap)) {
                    p = (XGetPixel(i, 0, 0) & 0xffffff) != FOND_JEU;
                    XDestroyImage(i);
                }
                visible = m && p;
                const std::int64_t t = ns_depuis(origine);
                if (depart >= 0) {
                    if (m && mappe < 0) mappe = t - depart;
                    if (p && peint < 0) peint = t - depart;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            XCloseDisplay(d);
        });
    }
    void arreter() {
        fin = true;
        if (fil.joinable()) fil.join();
    }
};

struct Chiffres {
    double mediane, p95, pire;
};
Chiffres chiffres(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)], ms.back()};
}

int mesurer(tambrel::Fenetre& f, int fois) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 1;
    const Window racine = DefaultRootWindow(d);
    const int largeur = DisplayWidth(d, DefaultScreen(d));
    const int hauteur = DisplayHeight(d, DefaultScreen(d));
    // The game: one plain window over the whole screen, above the main window.
    XSetWindowAttributes a{};
    a.background_pixel = FOND_JEU;
    const Window jeu = XCreateWindow(d, racine, 0, 0, static_cast<unsigned>(largeur), static_cast<unsigned>(hauteur), 0,
                                     CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &a);
    XMapRaised(d, jeu);
    XSync(d, False);
    const KeyCode touche = XKeysymToKeycode(d, XK_F9);

    Guetteur g;
    // The overlay opens in the middle of the primary screen (no game window is active here).
    g.x = largeur / 2;
    g.y = hauteur / 2 + static_cast<int>(tam_widgets::RoueEcran::DECALAGE_CENTRE);
    XErrorHandler avant = XSetErrorHandler(ignorer_erreur);
    g.demarrer();

    std::vector<double> mappe, peint;
    double premier_mappe = 0, premier_peint = 0;
    std::string mode_souris = "?";
    int echecs = 0;
    for (int i = -1; i < fois; ++i) {
        g.mappe = -1;
        g.peint = -1;
        g.depart = ns_depuis(g.origine);
        XTestFakeKeyEvent(d, touche, True, CurrentTime);
        XFlush(d);
        const bool vu = tourner_jusqu_a([&] { return g.peint >= 0 && g.mappe >= 0; }, 3000);
        g.depart = -1;
        if (vu) mode_souris = f.bloqueur->mode().value_or("none");
        XTestFakeKeyEvent(d, touche, False, CurrentTime);
        XFlush(d);
        tourner_jusqu_a([&] { return !f.roue_ouverte && !g.visible; }, 3000);
        laisser_tourner(250);
        if (!vu) {
            ++echecs;
            continue;
        }
        const double m = static_cast<double>(g.mappe) / 1e6;
        const double p = static_cast<double>(g.peint) / 1e6;
        if (i < 0) {
            premier_mappe = m;
            premier_peint = p;
        } else {
            mappe.push_back(m);
            peint.push_back(p);
        }
    }
    g.arreter();
    XSetErrorHandler(avant);
    XDestroyWindow(d, jeu);
    XCloseDisplay(d);
    if (mappe.empty()) {
        std::printf("key press to overlay: the overlay never showed (%d tries)\n", echecs);
        return 1;
    }
    const Chiffres cm = chiffres(mappe), cp = chiffres(peint);
    std::printf("%-10s %-40s %6.2f ms mapped, %6.2f ms painted\n", "xcb", "key press, first opening (cold)",
                premier_mappe, premier_peint);
    std::printf("%-10s %-40s median %6.2f ms   p95 %6.2f ms   worst %6.2f ms\n", "xcb", "key press to overlay mapped",
                cm.mediane, cm.p95, cm.pire);
    std::printf("%-10s %-40s median %6.2f ms   p95 %6.2f ms   worst %6.2f ms   (%zu openings, mouse blocker %s)\n",
                "xcb", "key press to overlay painted", cp.mediane, cp.p95, cp.pire, peint.size(), mode_souris.c_str());
    return echecs == 0 ? 0 : 1;
}

} // namespace

namespace tam_bench {

int mesurer_touche_roue(int argc, char** argv, int fois) {
    // A home of its own, the wheel key F9 (on every layout), no sound server.
    char modele[] = "/tmp/tambrel-bench-roue-XXXXXX";
    if (::mkdtemp(modele) == nullptr) return 1;
    const fs::path maison = modele;
    fs::create_directories(maison / "run");
    fs::create_directories(maison / ".config" / "Tambrel");
    ::chmod((maison / "run").c_str(), 0700);
    ::setenv("HOME", maison.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (maison / ".config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (maison / "run").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::unsetenv("QT_SCALE_FACTOR");
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    ::setenv("JACK_DEFAULT_SERVER", "tambrel-bench-roue-sans-audio", 1);
    ::setenv("PULSE_SERVER", ("unix:" + (maison / "aucun").string()).c_str(), 1);
    std::ofstream(maison / ".config" / "Tambrel" / "padboard_config.json") << R"({"roue_touche": "f9"})";

    // This program is not the executable: the mouse filter and the decoder are the executable's roles.
    tambrel::programme_filtre = TAMBREL;
    tam_audio::configurer_decodeur(TAMBREL);
    // No first-run dialog: it would wait for a click.
    tambrel::remplacer_dialogues_assistant([] { return std::unique_ptr<tambrel::DialoguesAssistant>(); });
    int resultat = 1;
    int n = 1;
    const int code = tambrel::role_application(
        n, argv,
        [&](tambrel::Fenetre& f) {
            QTimer::singleShot(0, &f, [&] {
                // The filter process starts with the window; the first opening should not wait for it.
                laisser_tourner(1500);
                resultat = mesurer(f, fois);
                f.close();
            });
        },
        fs::path(TAMBREL).parent_path());
    (void)argc;
    std::error_code err;
    fs::remove_all(maison, err);
    return code != 0 ? code : resultat;
}

} // namespace tam_bench
