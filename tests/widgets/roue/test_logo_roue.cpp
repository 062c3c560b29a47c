// The wheel's centre logo: the icon file next to the program when it holds a readable picture,
// else the drawn application badge; read once per run. Each case runs in a process of its own,
// so each starts with nothing read yet.
#include "config/dossiers.h"
#include "icons/icone_app.h"
#include "tests/outils/dossier_temporaire.h"
#include "widgets/roue/logo_roue.h"
#include "widgets/roue/roue_ecran.h"

#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace tam_widgets;
namespace fs = std::filesystem;

namespace {

class LogoRoue : public ::testing::Test {
protected:
    void SetUp() override { tam_config::initialiser(dossier.chemin()); }
    fs::path fichier() const { return dossier.chemin() / "tambrel.ico"; }
    void ecrire_icone(QColor couleur, int cote) {
        QImage image(cote, cote, QImage::Format_ARGB32);
        image.fill(couleur);
        ASSERT_TRUE(image.save(QString::fromStdString(fichier().string()), "ICO"));
    }
    static QImage badge() {
        return tam_icons::icone_app().pixmap(QSize(256, 256), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    }
    tam_tests::DossierTemporaire dossier;
};

} // namespace

TEST_F(LogoRoue, LeFichierIconeDuProgrammeEstLuUneSeuleFois) {
    ecrire_icone(QColor(10, 200, 30), 256);
    const auto logo = logo_de_la_roue();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(256, 256));
    EXPECT_EQ(logo->toImage().pixelColor(128, 128), QColor(10, 200, 30));

    // Replaced or removed afterwards, the file changes nothing for the rest of the run.
    ecrire_icone(QColor(200, 10, 30), 256);
    EXPECT_EQ(logo_de_la_roue()->cacheKey(), logo->cacheKey());
    fs::remove(fichier());
    EXPECT_EQ(logo_de_la_roue()->cacheKey(), logo->cacheKey());
    RoueEcran roue;
    roue.ouvrir(std::vector<RoueEcran::Page>{});
    EXPECT_EQ(roue.logo()->cacheKey(), logo->cacheKey());
    roue.hide();
}

TEST_F(LogoRoue, SansFichierLisibleCEstLeBadgeDeLApplication) {
    const auto logo = logo_de_la_roue();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->toImage().convertToFormat(QImage::Format_ARGB32), badge());
}

TEST_F(LogoRoue, UnFichierIlisibleDonneLeBadge) {
    std::ofstream(fichier()) << "pas une icone";
    const auto logo = logo_de_la_roue();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->toImage().convertToFormat(QImage::Format_ARGB32), badge());
}

TEST_F(LogoRoue, UnDossierAuNomDuFichierDonneLeBadge) {
    fs::create_directory(fichier());
    const auto logo = logo_de_la_roue();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->toImage().convertToFormat(QImage::Format_ARGB32), badge());
}
