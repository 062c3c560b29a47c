// Test fixture of the logo code: a temporary program folder and user logo folder, a clock the test
// moves by hand, and a clean logo index and image cache for every test.
#pragma once

#include "icons/logos.h"
#include "impression_qt.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

class DossierLogos : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(racine.isValid());
        programme = std::filesystem::path(racine.path().toStdString()) / "programme";
        utilisateur = std::filesystem::path(racine.path().toStdString()) / "Logos";
        std::filesystem::create_directories(programme);
        std::filesystem::create_directories(utilisateur);
        tam_icons::_regler_sources_logos({[this] { return horloge; }, [this] { return utilisateur; },
                                          [this] { return programme; }});
        tam_icons::_INDEX_LOGOS() = {};
        tam_icons::_LOGOS_IMG().clear();
    }

    void TearDown() override {
        tam_icons::_regler_sources_logos({});
        tam_icons::_INDEX_LOGOS() = {};
        tam_icons::_LOGOS_IMG().clear();
    }

    // A small solid PNG image.
    static std::filesystem::path image(const std::filesystem::path& chemin, QColor couleur = Qt::red) {
        std::filesystem::create_directories(chemin.parent_path());
        QImage img(8, 4, QImage::Format_ARGB32);
        img.fill(couleur);
        EXPECT_TRUE(img.save(QString::fromStdString(chemin.string()), "PNG"));
        return chemin;
    }
    // A file that is no image.
    static void fichier(const std::filesystem::path& chemin, const char* contenu = "x") {
        std::filesystem::create_directories(chemin.parent_path());
        std::ofstream(chemin) << contenu;
    }

    QTemporaryDir racine;
    std::filesystem::path programme;
    std::filesystem::path utilisateur;
    double horloge = 100.0;
};
