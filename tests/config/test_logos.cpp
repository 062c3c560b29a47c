// The user's logo files: pictures scaled down to 512 pixels on their longer side, always stored as
// PNG, one logo per name whatever its extension, and a failed write that keeps the former logo.
#include "config/dossiers.h"
#include "config/erreur.h"
#include "config/logos.h"

#include "tests/config/bac_a_sable.h"
#include "tests/outils/environnement_qt.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;
// ecrire makes missing parent folders itself: tests below write straight into category folders
// that do not exist yet.
constexpr auto ecrire = tam_tests::ecrire_fichier;
constexpr auto lire = tam_tests::lire_fichier;

namespace {

QString q(const fs::path& p) { return QString::fromStdString(p.string()); }

// A picture whose pixels differ, so that a PNG of it does not shrink to nothing.
QImage image(int largeur, int hauteur) {
    // RGB32 has no transparency, so the same picture can also be saved as JPEG.
    QImage i(largeur, hauteur, QImage::Format_RGB32);
    for (int y = 0; y < hauteur; ++y) {
        // The remainders keep each channel within 0 to 255. Pixel (1, 2) gets red 9, green 2 and
        // blue 26.
        for (int x = 0; x < largeur; ++x) i.setPixel(x, y, qRgb((x * 7 + y) % 256, (x * y) % 256, (y * 13) % 256));
    }
    return i;
}

// Writes the picture at the sandbox's root, outside the logo folders. A second call with the same
// format overwrites the first file, so use one source before asking for the next. A failed save
// throws, which fails the test at once.
fs::path source(const tam_tests::BacASable& bac, int largeur, int hauteur, const char* format) {
    const fs::path p = bac.racine() / ("source." + std::string(format));
    if (!image(largeur, hauteur).save(q(p), format)) throw std::runtime_error("image de test");
    return p;
}

std::vector<std::string> noms(const fs::path& dossier) {
    std::vector<std::string> n;
    for (const auto& e : fs::directory_iterator(dossier)) n.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted before they are compared.
    // Folders are listed too, and "_" sorts before the small letters.
    std::sort(n.begin(), n.end());
    return n;
}

// The folder is asked for at each call, and each test builds its BacASable first. Keep that order,
// or the path may be read before the sandbox is in place.
fs::path logos() { return tam_config::dossier_logos_utilisateur(); }

} // namespace

TEST(Logos, LesGrandesImagesSontReduitesA512SurLeCoteLePlusLong) {
    struct Cas {
        int l, h, l_attendue, h_attendue;
    };
    // Qt's keep-aspect fit rounds the shorter side down (513 x 40 gives 512 x 39).
    const Cas cas[] = {{1024, 512, 512, 256}, {300, 200, 300, 200}, {512, 512, 512, 512},
                       {600, 1200, 256, 512}, {513, 40, 512, 39},   {1, 1, 1, 1}};
    tam_tests::BacASable bac;
    for (const Cas& c : cas) {
        const fs::path ecrit = tam_config::enregistrer_logo(source(bac, c.l, c.h, "png"), "Police", "sirene");
        EXPECT_EQ(ecrit, logos() / "Police" / "sirene.png");
        const QImage lue(q(ecrit));
        EXPECT_EQ(lue.width(), c.l_attendue) << c.l << "x" << c.h;
        EXPECT_EQ(lue.height(), c.h_attendue) << c.l << "x" << c.h;
    }
}

TEST(Logos, ToutFormatLisibleEstRangeEnPngEtRemplaceLesAutresExtensions) {
    tam_tests::BacASable bac;
    // Without the plugin, source() would throw in the middle of the loop; stopping here names the
    // cause.
    ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("webp")) << "greffon d'images WebP absent";
    for (const char* format : {"jpg", "webp", "png"}) {
        const fs::path dossier = logos() / "EMS";
        // Written again for each format, since the round before left only the PNG of this name.
        for (const char* ext : {".png", ".jpg", ".jpeg", ".webp"}) ecrire(dossier / ("femme_medecin" + std::string(ext)), "ancien");
        ecrire(dossier / "autre.jpg", "pas touché");
        ecrire(dossier / "_categorie.png", "pas touché");

        const fs::path ecrit = tam_config::enregistrer_logo(source(bac, 64, 48, format), "EMS", "femme_medecin");
        EXPECT_EQ(noms(dossier), (std::vector<std::string>{"_categorie.png", "autre.jpg", "femme_medecin.png"})) << format;
        // The reader checks the file's content as well as its name, so JPEG data stored under a
        // .png name would not pass.
        QImageReader lecteur(q(ecrit));
        EXPECT_EQ(lecteur.format(), "png") << format;
        EXPECT_EQ(lecteur.size(), QSize(64, 48)) << format;
        EXPECT_EQ(lire(dossier / "autre.jpg"), "pas touché");
    }
}

TEST(Logos, LeLogoEnregistreLuiMemePeutServirDeSource) {
    tam_tests::BacASable bac;
    const fs::path premier = tam_config::enregistrer_logo(source(bac, 900, 300, "png"), "Gang", "_categorie");
    // Source and destination are the same file here, so the picture must be loaded before the
    // destination is replaced, and the clean-up of other extensions must spare the result.
    const fs::path second = tam_config::enregistrer_logo(premier, "Gang", "_categorie");
    EXPECT_EQ(second, premier);
    // 300 x 512 / 900 is 170.67, rounded down to 170. The second pass finds a picture already
    // within 512 and leaves its size alone.
    EXPECT_EQ(QImage(q(second)).size(), QSize(512, 170));
    EXPECT_EQ(noms(logos() / "Gang"), std::vector<std::string>{"_categorie.png"});
}

TEST(Logos, LePremierLogoCreeLeDossierDesLogosEtCeluiDeLaCategorie) {
    tam_tests::BacASable bac;
    // Makes sure that both folder levels are created by the call below and not by the sandbox.
    ASSERT_FALSE(fs::exists(logos()));
    tam_config::enregistrer_logo(source(bac, 10, 10, "png"), "Mécano", "clé");
    EXPECT_TRUE(fs::is_regular_file(logos() / "Mécano" / "clé.png"));
}

TEST(Logos, UneImageIllisibleEchoueAvantDeToucherAQuoiQueCeSoit) {
    tam_tests::BacASable bac;
    const fs::path faux = bac.racine() / "pas une image.png";
    ecrire(faux, "du texte");
    // Two ways to be unreadable: a file that exists but holds text, and one that does not exist.
    for (const fs::path& s : {faux, bac.racine() / "absente.webp"}) {
        try {
            tam_config::enregistrer_logo(s, "Police", "sirene");
            ADD_FAILURE() << "aucune erreur pour " << s;
        } catch (const tam_config::Erreur& e) {
            // The error carries the path of the source, which EXPECT_THROW could not check.
            EXPECT_EQ(std::string(e.what()), s.string());
        }
    }
    // The source is read before any folder is made, so a failure leaves no empty folder behind.
    EXPECT_FALSE(fs::exists(logos()));
    ecrire(logos() / "Police" / "sirene.jpg", "ancien");
    EXPECT_THROW(tam_config::enregistrer_logo(faux, "Police", "sirene"), tam_config::Erreur);
    EXPECT_EQ(lire(logos() / "Police" / "sirene.jpg"), "ancien");
}

TEST(Logos, UneEcritureRateeGardeLAncienLogo) {
    tam_tests::BacASable bac;
    // The source is written before the limit below takes hold, as it must be complete for the
    // logo's own write to be what fails.
    const fs::path s = source(bac, 400, 400, "png");
    const fs::path dossier = logos() / "Police";
    ecrire(dossier / "sirene.png", "ancien png");
    ecrire(dossier / "sirene.webp", "ancien webp");
    {
        tam_tests::LimiteTaille limite(1000); // the disk is full after 1000 bytes
        try {
            tam_config::enregistrer_logo(s, "Police", "sirene");
            ADD_FAILURE() << "aucune erreur";
        } catch (const tam_config::Erreur& e) {
            // The failure is in writing, so the error names the destination and not the source.
            EXPECT_EQ(std::string(e.what()), (dossier / "sirene.png").string());
        }
    }
    // No partial or temporary file remains, and the former .webp is still there: other extensions
    // may be removed only once the new PNG is in place.
    EXPECT_EQ(noms(dossier), (std::vector<std::string>{"sirene.png", "sirene.webp"}));
    EXPECT_EQ(lire(dossier / "sirene.png"), "ancien png");
    EXPECT_EQ(lire(dossier / "sirene.webp"), "ancien webp");
}

TEST(Logos, UnDossierDeCategorieImpossibleEchoue) {
    tam_tests::BacASable bac;
    // With a regular file under the category's name, the folder cannot be created, and that must
    // come out as an Erreur.
    ecrire(logos() / "Police", "un fichier à la place du dossier");
    EXPECT_THROW(tam_config::enregistrer_logo(source(bac, 10, 10, "png"), "Police", "sirene"), tam_config::Erreur);
}

TEST(Logos, RetirerEnleveToutesLesExtensionsEtNEchoueJamais) {
    tam_tests::BacASable bac;
    EXPECT_NO_THROW(tam_config::retirer_logo("Sans dossier", "rien"));
    const fs::path dossier = logos() / "Civil";
    for (const char* ext : {".png", ".jpg", ".jpeg", ".webp"}) ecrire(dossier / ("taxi" + std::string(ext)), "x");
    // GIF is not among the four logo extensions, so this file must survive the removal.
    ecrire(dossier / "taxi.gif", "autre format");
    fs::create_directories(dossier / "bus.png"); // a folder is not a logo file
    tam_config::retirer_logo("Civil", "taxi");
    tam_config::retirer_logo("Civil", "bus");
    EXPECT_EQ(noms(dossier), (std::vector<std::string>{"bus.png", "taxi.gif"}));
    EXPECT_TRUE(fs::is_directory(dossier)); // the category's folder stays, even empty
}

// The logo index reads a logo's name and extension in any letter case: every such file is that
// sound's logo, and removing or replacing it leaves none of them behind.
TEST(Logos, LesFichiersDuLogoEnMajusculesPartentAussi) {
    tam_tests::BacASable bac;
    const fs::path dossier = logos() / "Civil";
    // "taxis.png" checks that the whole name is compared, not just its beginning.
    for (const char* nom : {"taxi.PNG", "Taxi.jpg", "TAXI.WebP", "taxis.png", "taxi.gif"}) ecrire(dossier / nom, "x");
    tam_config::retirer_logo("Civil", "taxi");
    EXPECT_EQ(noms(dossier), (std::vector<std::string>{"taxi.gif", "taxis.png"}));

    ecrire(dossier / "Sirene.JPG", "ancien");
    ecrire(dossier / "sirene.Png", "ancien");
    // The new sirene.png itself matches "sirene" in any letter case, so the clean-up must remove
    // the two old spellings and spare the file just written.
    tam_config::enregistrer_logo(source(bac, 10, 10, "png"), "Civil", "sirene");
    EXPECT_EQ(noms(dossier), (std::vector<std::string>{"sirene.png", "taxi.gif", "taxis.png"}));
}

int main(int argc, char** argv) {
    // The image-format plugins (JPEG, WebP) are found through the application object.
    QTemporaryDir maison;
    // The environment is set before the application object is built, because Qt reads it while
    // starting. maison is declared first, so its folder outlives the application.
    if (!tam_tests::isoler_environnement_qt(maison)) return 1;
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
