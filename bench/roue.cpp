// Speed of the wheel over the game: one frame of the overlay (wheel, band, pointer) as the mouse
// moves it, on a 1920 × 1080 screen (pixel ratio 1) and on a 3840 × 2160 one (pixel ratio 2, the
// usual scale of such a screen). Four kinds of frame: the pointer moves within a slot (most frames:
// the window paints the pointer over its kept picture of the wheel); the aim changes at every frame
// (the wheel is put together again from its kept layers, which the window paints between frames
// after an opening); the page turns at every frame; the first frame of an opening, with sounds
// that the last opening did not show (the wheel painted whole) and with the same sounds. The
// overlay follows the mouse at up to 60 frames a second; the event loop runs between frames.
// Each ratio runs in a process of its own (Qt takes the scale once, from QT_SCALE_FACTOR), on the
// platform of QT_QPA_PLATFORM (offscreen by default; xcb with a display includes the flush).
// Then, on a display, the time from the wheel key's press to the overlay on screen (roue_touche.cpp).
// Prints median, 95th percentile and worst, in ms.  Usage: bench_roue [frames]
//   e.g. xvfb-run -a -s "-screen 0 1920x1080x24" build-rel/bench/bench_roue
#include "bench/roue_exemple.h"
#include "bench/roue_touche.h"
#include "icons/polices.h"
#include "widgets/etat.h"
#include "widgets/roue/roue_ecran.h"

#include <QApplication>
#include <QGuiApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using horloge = std::chrono::steady_clock;

struct Chiffres {
    double mediane, p95, pire;
};

// Times `une_image`; before each frame, untimed, the event loop turns once (the wheel is polled
// every 15 ms), or `entre` runs.
Chiffres mesurer(int images, const std::function<void(int)>& une_image, const std::function<void()>& entre = {}) {
    std::vector<double> ms;
    ms.reserve(static_cast<std::size_t>(images));
    for (int i = -10; i < images; ++i) {  // ten frames to warm the caches first
        if (entre)
            entre();
        else
            QApplication::processEvents();
        const auto debut = horloge::now();
        une_image(i);
        const double d = std::chrono::duration<double, std::milli>(horloge::now() - debut).count();
        if (i >= 0) ms.push_back(d);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}

void afficher(const char* ecran, const char* quoi, const Chiffres& c) {
    std::printf("%-10s %-40s median %6.2f ms   p95 %6.2f ms   worst %6.2f ms\n", ecran, quoi, c.mediane, c.p95,
                c.pire);
}

void aller(tam_widgets::RoueEcran& roue, double x, double y) { roue.viser(x - roue.vx(), y - roue.vy()); }

// Paints what the last changes asked for, at once, as the event loop would: the whole window, or
// only around the pointer when only the pointer moved.
void peindre(tam_widgets::RoueEcran& roue) { QCoreApplication::sendPostedEvents(&roue, QEvent::UpdateRequest); }

// The event loop left to run for `ms` milliseconds, as it does while the user holds the key.
void laisser_tourner(int ms) {
    const auto fin = horloge::now() + std::chrono::milliseconds(ms);
    while (horloge::now() < fin) QApplication::processEvents();
}

int mesurer_un_ecran(int argc, char** argv, const char* ecran, int images) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    tam_widgets::_pixmap_logo = tam_bench::logo_exemple;

    tam_widgets::RoueEcran roue;
    roue.ouvrir(tam_bench::pages_exemple(), nullptr, QStringLiteral("²"), false, 1);
    QApplication::processEvents();
    std::printf("%-10s ratio %.1f, %s platform, %d frames\n", ecran, roue.devicePixelRatioF(),
                qPrintable(QGuiApplication::platformName()), images);

    // Small moves that stay on the slot at the right.
    afficher(ecran, "pointer moves within a slot", mesurer(images, [&](int i) {
                 aller(roue, 180 + (i % 20), -10 + (i % 7) * 3);
                 peindre(roue);
             }));
    // One slot then the next, every frame.
    afficher(ecran, "aim changes at every frame", mesurer(images, [&](int i) {
                 const double a = (i % 8) * 0.785398 - 1.5708;
                 aller(roue, 200 * std::cos(a), 200 * std::sin(a));
                 peindre(roue);
             }));
    afficher(ecran, "page turns at every frame", mesurer(images, [&](int) {
                 roue.page_suivante();
                 peindre(roue);
             }));
    // New sounds at each opening: nothing of the last opening can be kept.
    afficher(ecran, "first frame of an opening, new sounds", mesurer(images / 4, [&](int) {
                 roue.ouvrir(tam_bench::pages_exemple(), nullptr, QStringLiteral("²"), false, 1);
                 peindre(roue);
             }));
    // The same sounds, each opening after the last one was held for a while.
    const auto pages = tam_bench::pages_exemple();
    afficher(ecran, "first frame of an opening, same sounds",
             mesurer(images / 4, [&](int) {
                 roue.ouvrir(pages, nullptr, QStringLiteral("²"), false, 1);
                 peindre(roue);
             }, [] { laisser_tourner(300); }));
    roue.hide();
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const int images = argc > 1 ? std::max(20, std::atoi(argv[1])) : 300;
    if (const char* ecran = std::getenv("TAM_BENCH_ECRAN")) return mesurer_un_ecran(argc, argv, ecran, images);

    if (std::getenv("TAM_BENCH_TOUCHE") != nullptr) return tam_bench::mesurer_touche_roue(argc, argv, 20);

    std::printf("wheel overlay, one frame\n");
    std::fflush(stdout);
    const struct {
        const char* ecran;
        const char* rapport;
    } ecrans[] = {{"1920x1080", "1"}, {"3840x2160", "2"}};
    int echec = 0;
    for (const auto& e : ecrans) {
        const pid_t pid = fork();
        if (pid == 0) {
            setenv("TAM_BENCH_ECRAN", e.ecran, 1);
            setenv("QT_SCALE_FACTOR", e.rapport, 1);
            execv("/proc/self/exe", argv);
            _exit(127);
        }
        int etat = 0;
        if (pid < 0 || waitpid(pid, &etat, 0) < 0 || !WIFEXITED(etat) || WEXITSTATUS(etat) != 0) echec = 1;
    }
    // The wheel key, with the whole program: only on a display (an Xvfb one: the program takes the
    // keyboard and the mouse of that display meanwhile).
    const char* affichage = std::getenv("DISPLAY");
    if (affichage == nullptr || *affichage == '\0') {
        std::printf("key press to overlay: not measured without a display (run under xvfb-run)\n");
        return echec;
    }
    std::printf("key press (XTEST) to overlay, whole program on display %s, median of 20 openings\n", affichage);
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("TAM_BENCH_TOUCHE", "1", 1);
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    int etat = 0;
    if (pid < 0 || waitpid(pid, &etat, 0) < 0 || !WIFEXITED(etat) || WEXITSTATUS(etat) != 0) echec = 1;
    return echec;
}
