// Support of the banner tests: a program folder of the test's own (the banner looks for its
// "bannieres" folder there), pictures written into it, and colour comparisons of probed pixels.
#pragma once

#include "config/dossiers.h"
#include "tests/outils/dossier_temporaire.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace tam_tests {

// A fresh program folder, made the program folder of the process for the test's duration.
class Programme {
public:
    Programme() { tam_config::initialiser(dossier_.chemin()); }

    std::filesystem::path bannieres() const { return dossier_ / "bannieres"; }

    // A picture of one colour (or `image` itself) written as `nom` into the slide folder.
    void image(const std::string& nom, QSize taille, QColor couleur = QColor(40, 160, 90)) const {
        QImage im(taille, QImage::Format_RGB32);
        im.fill(couleur);
        image(nom, im);
    }
    void image(const std::string& nom, const QImage& im) const {
        std::filesystem::create_directories(bannieres());
        const std::string chemin = (bannieres() / nom).string();
        ASSERT_TRUE(im.save(QString::fromStdString(chemin), "PNG")) << chemin;
    }
    // Any other file, holding `contenu`.
    void fichier(const std::string& nom, const std::string& contenu) const {
        std::filesystem::create_directories(bannieres());
        std::ofstream(bannieres() / nom, std::ios::binary) << contenu;
    }

private:
    DossierTemporaire dossier_;
};

inline ::testing::AssertionResult proche(const QColor& vu, const QColor& attendu, int tolerance = 3) {
    if (std::abs(vu.red() - attendu.red()) <= tolerance && std::abs(vu.green() - attendu.green()) <= tolerance &&
        std::abs(vu.blue() - attendu.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "vu (" << vu.red() << ", " << vu.green() << ", " << vu.blue()
                                         << "), attendu (" << attendu.red() << ", " << attendu.green() << ", "
                                         << attendu.blue() << ")";
}

// The sum of the three channels: how bright a pixel is.
inline int eclat(const QColor& c) { return c.red() + c.green() + c.blue(); }

// The largest difference of one channel between two images of one size, and the mean of the
// largest difference per pixel.
inline std::pair<int, double> ecart(const QImage& a, const QImage& b) {
    int pire = 0;
    double somme = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QColor u = a.pixelColor(x, y);
            const QColor v = b.pixelColor(x, y);
            const int e = std::max({std::abs(u.red() - v.red()), std::abs(u.green() - v.green()),
                                    std::abs(u.blue() - v.blue())});
            pire = std::max(pire, e);
            somme += e;
        }
    return {pire, somme / (a.width() * a.height())};
}

// The moving lights of a band of w × h at `tick` painted the plain way, every gradient drawn over
// its whole rectangle: the reference that the banner's cached glows must match.
inline void peindre_lumieres_directement(QPainter& p, int w, int h, std::int64_t tick) {
    const bool rouge = (tick / 7) % 2 == 0;
    const QColor c = rouge ? QColor(255, 45, 60) : QColor(60, 115, 255);
    const double bx = w * 0.845, by = h - 50, fx = w * 0.8, fy = h - 32, longueur = w * 0.22;
    const double dx = std::sin(static_cast<double>(tick) * 0.02) * 30;
    const double pouls = 0.5 + 0.5 * std::sin(static_cast<double>(tick) * 0.07);
    p.setPen(Qt::NoPen);
    QRadialGradient gyro(QPointF(bx, by), 160);
    QColor c0 = c, c1 = c;
    c0.setAlpha(120);
    c1.setAlpha(0);
    gyro.setColorAt(0, c0);
    gyro.setColorAt(1, c1);
    p.setBrush(gyro);
    p.drawRect(QRectF(0, 0, w, h));
    p.setBrush(QColor(255, 45, 60, rouge ? 235 : 60));
    p.drawRoundedRect(QRectF(bx - 10, by - 3, 9, 5), 2, 2);
    p.setBrush(QColor(60, 115, 255, rouge ? 60 : 235));
    p.drawRoundedRect(QRectF(bx + 1, by - 3, 9, 5), 2, 2);
    QPainterPath faisceau(QPointF(fx, fy));
    faisceau.lineTo(fx - longueur, fy - 26 + dx);
    faisceau.lineTo(fx - longueur, fy + 6 + dx);
    faisceau.lineTo(fx, fy + 8);
    faisceau.closeSubpath();
    QLinearGradient f(QPointF(fx, fy), QPointF(fx - longueur, fy));
    f.setColorAt(0, QColor(225, 240, 255, 70));
    f.setColorAt(1, QColor(225, 240, 255, 0));
    p.setBrush(f);
    p.drawPath(faisceau);
    QRadialGradient violet(QPointF(w * 0.24, h * 0.6), w * 0.2);
    violet.setColorAt(0, QColor(170, 70, 255, static_cast<int>(30 + 45 * pouls)));
    violet.setColorAt(1, QColor(170, 70, 255, 0));
    p.setBrush(violet);
    p.drawRect(QRectF(0, 0, w * 0.5, h));
}

} // namespace tam_tests
