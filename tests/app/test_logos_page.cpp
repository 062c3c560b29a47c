// The user's logos from the page: a sound logo's file name, storing one over an older picture of
// another format, going back to the automatic logo, a tab's own picture chosen, refused and
// restored, and the copy of a moved sound's automatic logo, which never overwrites a file.
#include "tests/app/fixture_actions.h"

#include "icons/logos.h"

using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

// Sound files are created before ouvrir(), so each test can look them up by key in f->bib without
// scanning the folder again.
class Logos : public FixtureActions {
protected:
    void SetUp() override {
        for (const char* s : {"CIVIL/Femme/Rire fort.mp3", "CIVIL/b.wav", "POLICE/c.wav"}) son(s);
        ouvrir();
    }
};

// The prefix comes from the genre argument, not from the folders of the key: "F" gives "femme_"
// and "H" gives "homme_", while no genre or an unlisted one such as "autre" gives none. Folders
// between the category and the file are dropped, and only the last extension goes, so
// "archive.tar.ogg" keeps "archive.tar".
TEST(NomLogoSon, LeNomDuFichierSansExtensionApresLeGenre) {
    struct Cas {
        std::string cle;
        tam_library::Genre genre;
        std::string attendu;
    };
    const std::vector<Cas> cas = {
        {"CIVIL/rire.mp3", std::nullopt, "rire"},
        {"CIVIL/Femme/Rire fort.mp3", "F", "femme_Rire fort"},
        {"CIVIL/Homme/sous/Cri.WAV", "H", "homme_Cri"},
        {"CIVIL/archive.tar.ogg", std::nullopt, "archive.tar"},
        {"CIVIL/sans", std::nullopt, "sans"},
        {"CIVIL/x.mp3", "autre", "x"},
    };
    for (const Cas& c : cas) EXPECT_EQ(tambrel::Fenetre::nom_logo_son(c.cle, c.genre), c.attendu) << c.cle;
}

TEST_F(Logos, UnLogoRemplaceLAncienDUnAutreFormatEtRevenirALAutomatiqueRetireLeFichier) {
    // The old picture has the same stem as the new one but another extension, so writing the PNG
    // cannot overwrite it: the listing below holds one file only if the JPG was removed as well.
    image(logos() / "CIVIL" / "femme_Rire fort.jpg", 20, 20);
    const fs::path png = tmp / "nouveau.png";
    image(png, 300, 200);
    f->appliquer_logo_son("CIVIL/Femme/Rire fort.mp3", "CIVIL", "F", QString::fromStdString(png.string()));
    EXPECT_EQ(fichiers(logos()), std::vector<std::string>{"CIVIL/femme_Rire fort.png"});
    EXPECT_EQ(lignes(t("logo_ok", "Rire fort")), 1);
    EXPECT_EQ(f->bib->sons.trouver("CIVIL/Femme/Rire fort.mp3")->icone_effective(), "img:@u/CIVIL/femme_Rire fort.png");

    // An empty optional in place of a path asks for the automatic logo: the stored file goes and
    // the sound no longer resolves to an "img:" icon.
    f->appliquer_logo_son("CIVIL/Femme/Rire fort.mp3", "CIVIL", "F", std::nullopt);
    EXPECT_TRUE(fichiers(logos()).empty());
    EXPECT_FALSE(QString::fromStdString(f->bib->sons.trouver("CIVIL/Femme/Rire fort.mp3")->icone_effective()).startsWith("img:"));
    // Nothing to remove is no failure.
    f->appliquer_logo_son("CIVIL/b.wav", "CIVIL", std::nullopt, std::nullopt);
    EXPECT_TRUE(page.avertissements.empty());
}

TEST_F(Logos, UneImageIllisibleEstRefuseeSansToucherAuxFichiers) {
    // The extension is that of a picture but the content is plain text, so the refusal has to come
    // from reading the file.
    const fs::path faux = tmp / "texte.png";
    ecrire_fichier(faux, "pas une image");
    image(logos() / "CIVIL" / "b.jpg", 20, 20);
    f->appliquer_logo_son("CIVIL/b.wav", "CIVIL", std::nullopt, QString::fromStdString(faux.string()));
    page.fichier = QString::fromStdString(faux.string());
    f->logo_categorie_choisir("CIVIL");
    EXPECT_EQ(page.avertissements,
              (std::vector<QString>{t("err_operation", faux.string()), t("err_operation", faux.string())}));
    // The earlier JPG must outlive the refusal, so an old logo may be removed only once the new
    // picture has been read.
    EXPECT_EQ(fichiers(logos()), std::vector<std::string>{"CIVIL/b.jpg"});
}

TEST_F(Logos, UnLogoDOngletChoisiPuisRemisALOrigine) {
    // An empty path stands for a file dialog closed without a choice.
    page.fichier.clear();
    f->logo_categorie_choisir("POLICE");
    EXPECT_EQ(page.ouverts, std::vector<std::string>{"fichier"});
    EXPECT_TRUE(fichiers(logos()).empty()) << "cancelled";

    const fs::path png = tmp / "onglet.png";
    image(png, 64, 64);
    page.fichier = QString::fromStdString(png.string());
    f->logo_categorie_choisir("POLICE");
    EXPECT_EQ(fichiers(logos()), std::vector<std::string>{"POLICE/_categorie.png"});
    EXPECT_EQ(f->boutons_onglets.at("POLICE")->iconSize(), QSize(42, 42)) << "the strip shows the picture";

    // Any of the picture formats goes.
    image(logos() / "POLICE" / "_categorie.webp", 8, 8);
    // With true the tab goes back to its original icon; both the PNG stored above and the WebP
    // must go, or the leftover one would still count as the tab's picture.
    f->logo_categorie_choisir("POLICE", true);
    EXPECT_TRUE(fichiers(logos()).empty());
    EXPECT_EQ(f->boutons_onglets.at("POLICE")->iconSize(), QSize(16, 16));
}

TEST_F(Logos, LaCopieDuLogoAutomatiqueNEcraseJamaisEtNeCopiePasUnGlyphe) {
    image(logos() / "CIVIL" / "b.png", 30, 30);
    image(logos() / "POLICE" / "c.png", 10, 10);
    // The pictures were written after the window opened, so the logos are read again before an
    // effective icon is asked for.
    f->_relire_logos();
    const auto b = f->bib->sons.trouver("CIVIL/b.wav");
    ASSERT_EQ(b->icone_effective(), "img:@u/CIVIL/b.png");
    f->copier_logo_vers(*b, "DIVERS/b.wav");
    ASSERT_TRUE(fs::exists(logos() / "DIVERS" / "b.png"));
    // The copy keeps the modification time of its source as well as its content.
    EXPECT_EQ(fs::last_write_time(logos() / "DIVERS" / "b.png"), fs::last_write_time(logos() / "CIVIL" / "b.png"));

    // A file of that name in the target stays as it is.
    ecrire_fichier(logos() / "POLICE" / "b.png", "déjà là");
    f->copier_logo_vers(*b, "POLICE/b.wav");
    EXPECT_EQ(lire_fichier(logos() / "POLICE" / "b.png"), "déjà là");

    // A glyph of the sound's own, or an automatic glyph: nothing to copy.
    b->icone = "sirene";
    f->copier_logo_vers(*b, "AUTRE/b.wav");
    const auto rire = f->bib->sons.trouver("CIVIL/Femme/Rire fort.mp3");
    f->copier_logo_vers(*rire, "AUTRE/Femme/Rire fort.mp3");
    // Not even the target folder may be created when there is nothing to copy.
    EXPECT_FALSE(fs::exists(logos() / "AUTRE"));
}

} // namespace
