// Helpers of the display tests (see x11_outils.h).
#include "tests/harness/x11_outils.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <thread>

// Drives an X display in two ways. The mouse, layout and monitor helpers run command-line tools
// through one launcher, which waits for each to end and turns a failure into an exception. The key
// helpers call Xlib and XTEST directly, with a new connection for each call, so the keysym is
// looked up in the layout in force at that moment. `EtatClavier` keeps a single connection from
// construction to destruction instead.
extern char** environ;

namespace tam_harnais {

bool attendre(const std::function<bool()>& condition, std::chrono::milliseconds delai) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (!condition()) {
        // The condition is asked once more after the deadline, so one that came true during the
        // last sleep still counts.
        if (std::chrono::steady_clock::now() >= fin) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int executer(const std::string& programme, const std::vector<std::string>& arguments) {
    std::vector<std::string> mots{programme};
    mots.insert(mots.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // `argv` points into the strings of `mots`, so `mots` must be complete before this loop and
    // outlive the spawn.
    for (std::string& m : mots) argv.push_back(m.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, programme.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int statut = 0;
    if (waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut)) return -1;
    return WEXITSTATUS(statut);
}

namespace {

void outil(const std::string& programme, const std::vector<std::string>& arguments) {
    if (executer(programme, arguments) != 0) {
        std::string ligne = programme;
        for (const std::string& a : arguments) ligne += " " + a;
        throw std::runtime_error("échec : " + ligne);
    }
}

} // namespace

void xdotool(const std::vector<std::string>& arguments) {
    outil("xdotool", arguments);
}

void glisser(std::pair<int, int> depart, const std::vector<std::pair<int, int>>& chemin) {
    using namespace std::chrono_literals;
    const auto aller = [](std::pair<int, int> point) {
        xdotool({"mousemove", std::to_string(point.first), std::to_string(point.second)});
    };
    aller(depart);
    std::this_thread::sleep_for(100ms);
    xdotool({"mousedown", "1"});
    std::this_thread::sleep_for(200ms);
    // The last point is held 300 ms, the others 150 ms. An empty `chemin` gives a plain click at
    // `depart`.
    for (std::size_t i = 0; i < chemin.size(); ++i) {
        aller(chemin[i]);
        std::this_thread::sleep_for(i + 1 < chemin.size() ? 150ms : 300ms);
    }
    xdotool({"mouseup", "1"});
}

void disposition_clavier(const std::string& disposition) {
    outil("setxkbmap", {disposition});
}

void xrandr(const std::vector<std::string>& arguments) {
    outil("xrandr", arguments);
}

namespace {

void toucher(const std::string& keysym, bool appui) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) throw std::runtime_error("pas d'affichage");
    const KeyCode kc = XKeysymToKeycode(d, XStringToKeysym(keysym.c_str()));
    if (kc != 0) XTestFakeKeyEvent(d, kc, appui ? True : False, CurrentTime);
    XSync(d, False);
    XCloseDisplay(d);
    // Thrown only after the display is closed, so that a missing key does not leak the connection.
    if (kc == 0) throw std::runtime_error("touche absente de la disposition : " + keysym);
}

} // namespace

void presser(const std::string& keysym) {
    toucher(keysym, true);
}

void lacher(const std::string& keysym) {
    toucher(keysym, false);
}

void taper(const std::string& keysym) {
    toucher(keysym, true);
    toucher(keysym, false);
}

void relacher_toutes_les_touches() {
    Display* d = XOpenDisplay(nullptr);
    // Without a display this returns quietly, unlike `toucher`.
    if (d == nullptr) return;
    char etat[32] = {};
    XQueryKeymap(d, etat);
    // X keycodes start at 8, and the key map holds one bit for each: keycode 38 is bit 6 of byte
    // 4.
    for (unsigned kc = 8; kc < 256; ++kc) {
        if ((etat[kc / 8] >> (kc % 8)) & 1) XTestFakeKeyEvent(d, kc, False, CurrentTime);
    }
    XSync(d, False);
    XCloseDisplay(d);
}

EtatClavier::EtatClavier() : affichage_(XOpenDisplay(nullptr)) {
    // A constructor that throws never leads to the destructor, so `XCloseDisplay` there gets no
    // null pointer.
    if (affichage_ == nullptr) throw std::runtime_error("pas d'affichage");
}

EtatClavier::~EtatClavier() { XCloseDisplay(static_cast<Display*>(affichage_)); }

bool EtatClavier::enfoncee(const std::string& keysym) {
    auto* d = static_cast<Display*>(affichage_);
    const KeyCode kc = XKeysymToKeycode(d, XStringToKeysym(keysym.c_str()));
    if (kc == 0) throw std::runtime_error("touche absente de la disposition : " + keysym);
    char etat[32] = {};
    XQueryKeymap(d, etat);
    return ((etat[kc / 8] >> (kc % 8)) & 1) != 0;
}

} // namespace tam_harnais
