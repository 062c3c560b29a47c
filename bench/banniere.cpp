// Speed of the banner's painting, offscreen: one frame of the animated scene (the moving lights
// and the title over the cached scene) at 1180 × 210 and 2560 × 210, what that costs of one core
// at 25 frames a second, what one tick repaints (the part of the band that moves), the rebuild of
// the cached scene after a resize, and for the slideshow the fitting of a large picture at a new
// band size and one frame of a cross-fade.
// Build without the sanitizers for figures that mean something:
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAM_SANITIZE=OFF
//   cmake --build build-rel --target bench_banniere && build-rel/bench/bench_banniere
// QT_SCALE_FACTOR=2 measures a screen of twice the resolution.
#include "config/dossiers.h"
#include "icons/polices.h"
#include "widgets/banniere/banniere.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The median CPU time of one call of `f`, over `repetitions` calls (after one to warm up).
double mediane(int repetitions, const std::function<void(int)>& f) {
    f(-1);
    std::vector<double> durees;
    for (int i = 0; i < repetitions; ++i) {
        const double debut = cpu_ms();
        f(i);
        durees.push_back(cpu_ms() - debut);
    }
    std::sort(durees.begin(), durees.end());
    return durees[durees.size() / 2];
}

// The widget's backing store: an image of its size at the screen's ratio.
QImage surface(const tam_widgets::Banniere& b, int w, int h) {
    const double ratio = std::max(1.0, b.devicePixelRatioF());
    QImage im(QSize(w, h) * ratio, QImage::Format_ARGB32_Premultiplied);
    im.setDevicePixelRatio(ratio);
    return im;
}

QImage photo(int w, int h) {
    QImage im(w, h, QImage::Format_RGB32);
    QPainter p(&im);
    QLinearGradient g(0, 0, w, h);
    g.setColorAt(0, QColor(30, 40, 120));
    g.setColorAt(1, QColor(240, 140, 60));
    p.fillRect(im.rect(), g);
    for (int i = 0; i < 400; ++i)
        p.fillRect(QRect((i * 97) % w, (i * 57) % h, 40, 30), QColor::fromHsv((i * 37) % 360, 180, 230));
    return im;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir tmp;
    qputenv("XDG_CONFIG_HOME", QDir(tmp.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    QApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    const QString programme = QDir(tmp.path()).filePath(QStringLiteral("programme"));
    QDir().mkpath(programme);
    tam_config::initialiser(programme.toStdString());

    tam_widgets::Banniere scene;
    std::printf("device pixel ratio %.2f\n", std::max(1.0, scene.devicePixelRatioF()));
    std::printf("drawn scene\n");
    for (const int w : {1180, 2560}) {
        const int h = tam_widgets::Banniere::HAUT;
        QImage im = surface(scene, w, h);
        const double image = mediane(200, [&](int i) {
            scene.tick = i + 1;
            QPainter p(&im);
            p.setRenderHint(QPainter::Antialiasing);
            scene._peindre_scene(p, w, h);
        });
        // What a tick repaints: the part of the band that moves, as the paint event clips it.
        const double top = mediane(200, [&](int i) {
            scene.tick = i + 1;
            QPainter p(&im);
            p.setRenderHint(QPainter::Antialiasing);
            scene._peindre_zone(p, scene._zone_changee(i, i + 1, w, h), w, h);
        });
        const double lumieres = mediane(200, [&](int i) {
            scene.tick = i + 1;
            QPainter p(&im);
            p.setRenderHint(QPainter::Antialiasing);
            scene._peindre_lumieres(p, w, h);
        });
        const double titre = mediane(30, [&](int) {
            QPainter p(&im);
            p.setRenderHint(QPainter::Antialiasing);
            scene._peindre_titre(p, w, h);
        });
        const double fond = mediane(30, [&](int) { scene._rendre_fond(w, h); });
        std::printf("  %4d x %d  one frame %6.3f ms (%.1f %% of a core at 25 frames/s), of which the moving lights %6.3f ms\n"
                    "              after a resize: cached scene rebuilt %6.2f ms, title layer %6.2f ms\n",
                    w, h, image, image * 25 / 10, lumieres, fond, titre);
        std::printf("              one tick's repaint (the part that moves) %6.3f ms (%.1f %% of a core)\n", top,
                    top * 25 / 10);
    }

    // A slideshow of two large pictures, a JPEG and a PNG.
    const QString bannieres = QDir(programme).filePath(QStringLiteral("bannieres"));
    QDir().mkpath(bannieres);
    const QImage grande = photo(3840, 1200);
    grande.save(QDir(bannieres).filePath(QStringLiteral("1.jpg")), "JPEG", 90);
    grande.save(QDir(bannieres).filePath(QStringLiteral("2.png")), "PNG");
    tam_widgets::Banniere diaporama;
    std::printf("slideshow of %zu pictures of 3840 x 1200\n", diaporama.diapos.size());
    const char* formats[] = {"JPEG", "PNG"};
    for (int k = 0; k < 2; ++k) {
        for (const int w : {1180, 2560}) {
            const int h = diaporama._hauteur_voulue(w);
            int decalage = 0;
            // A new band size each time: one decode at band size and one fitting.
            const double ajuster = mediane(9, [&](int) {
                diaporama._cache_diapos.clear();
                diaporama._image_diapo(k, w + ++decalage, h);
            });
            std::printf("  %-4s fitted to a new band of %4d x %d  %7.2f ms\n", formats[k], w, h, ajuster);
        }
    }
    for (const int w : {1180, 2560}) {
        const int h = diaporama._hauteur_voulue(w);
        diaporama._image_diapo(0, w, h);
        diaporama._image_diapo(1, w, h);
        diaporama.suivante = 1;
        diaporama.fondu = 0.5;
        QImage im = surface(diaporama, w, h);
        const double image = mediane(200, [&](int) {
            QPainter p(&im);
            p.setRenderHint(QPainter::Antialiasing);
            diaporama._peindre_diaporama(p, w, h);
        });
        std::printf("  one frame of a cross-fade at %4d x %d  %6.3f ms\n", w, h, image);
    }
    return 0;
}
