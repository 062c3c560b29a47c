// Support of the banner tests: a program folder of the test's own (the banner looks for its
// "bannieres" folder there), pictures written into it, and colour comparisons of probed pixels.
#pragma once

#include "config/dossiers.h"
#include "tests/outils/dossier_temporaire.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

} // namespace tam_tests
