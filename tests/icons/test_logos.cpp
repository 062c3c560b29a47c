// The logo index and logo paths: re-read interval, which folders and files count, which file wins,
// the look-ups of a sound's logo and a category's image, path resolution and the image cache.
#include "dossier_logos.h"

#include <QPixmap>

#include <chrono>
#include <stdexcept>

using namespace tam_icons;
namespace fs = std::filesystem;

namespace {

QString u8(const char* texte) { return QString::fromUtf8(texte); }

bool a_cle(const char* categorie, const char* cle) {
    const DossiersLogos& d = _INDEX_LOGOS().dossiers;
    const auto it = d.find(categorie);
    return it != d.end() && it->second.count(cle) == 1;
}

} // namespace

TEST_F(DossierLogos, LIndexNEstReluQuApresSonIntervalle) {
    horloge = 1.0; // just after the machine started: the first call scans all the same
    image(programme / "logos_police" / "sirene.png");
    EXPECT_EQ(_index_logos().at("police").at("sirene"), "logos_police/sirene.png");
    EXPECT_EQ(_INDEX_LOGOS().t, 1.0);

    image(programme / "logos_police" / "radio.png");
    horloge = 3.9;
    EXPECT_EQ(_index_logos().at("police").count("radio"), 0u);
    EXPECT_EQ(_INDEX_LOGOS().t, 1.0);
    horloge = 4.0;
    EXPECT_EQ(_index_logos().at("police").count("radio"), 1u);
    EXPECT_EQ(_INDEX_LOGOS().t, 4.0);

    image(programme / "logos_police" / "arme.png");
    _INDEX_LOGOS().t = 0.0;
    EXPECT_EQ(_index_logos().at("police").count("arme"), 1u);
}

TEST_F(DossierLogos, LeCacheDImagesNEstVideQuandLaSignatureChange) {
    const fs::path sirene = image(programme / "logos_police" / "sirene.png");
    _LOGOS_IMG()["temoin"] = QPixmap();
    _index_logos();
    // The first scan has no signature to compare with: it stores one and empties the cache.
    ASSERT_TRUE(_INDEX_LOGOS().signature.has_value());
    EXPECT_EQ(_INDEX_LOGOS().signature->size(), 1u);
    EXPECT_EQ(_LOGOS_IMG().count("temoin"), 0u);

    _LOGOS_IMG()["temoin"] = QPixmap();
    horloge += 3.0;
    _index_logos();
    EXPECT_EQ(_LOGOS_IMG().count("temoin"), 1u);

    fs::last_write_time(sirene, fs::last_write_time(sirene) + std::chrono::seconds(5));
    horloge += 3.0;
    _index_logos();
    EXPECT_EQ(_LOGOS_IMG().count("temoin"), 0u);
}

TEST_F(DossierLogos, DossiersEtFichiersRetenus) {
    image(programme / "Police" / "a.png");       // no prefix in the program folder: ignored
    image(programme / "LOGOS_Ems" / "b.png");    // prefix without regard to case, case of the rest kept
    image(utilisateur / "Civil" / "c.png");      // any sub-folder of the user's folder
    image(utilisateur / "logos_Gang" / "d.png"); // and one with the prefix too
    image(programme / "logos_x" / "boire.PNG");
    fichier(programme / "logos_x" / "boire2.gif");
    fichier(programme / "logos_x" / "boire3");
    fichier(programme / "logos_x" / ".png");
    fs::create_directories(programme / "logos_x" / "dossier.png");
    fs::create_directories(programme / "logos_vide");
    fichier(programme / "logos_fichier");

    const DossiersLogos& d = _index_logos();
    EXPECT_EQ(d.count("police"), 0u);
    EXPECT_EQ(d.at("ems").at("b"), "LOGOS_Ems/b.png");
    EXPECT_EQ(d.at("civil").at("c"), "@u/Civil/c.png");
    EXPECT_EQ(d.at("gang").at("d"), "@u/logos_Gang/d.png");
    EXPECT_EQ(d.at("x"), (FichiersLogos{{"boire", "logos_x/boire.PNG"}}));
    EXPECT_TRUE(d.at("vide").empty());
    EXPECT_EQ(d.count("fichier"), 0u);
    EXPECT_EQ(_INDEX_LOGOS().signature->size(), 4u);
}

TEST_F(DossierLogos, LaPremiereCleEntreeGardeSonChemin) {
    image(programme / "logos_x" / "sifflet.png");
    image(programme / "logos_x" / "siflet.png");
    image(programme / "logos_x" / "Menottes-2.png");
    _index_logos();
    EXPECT_EQ(_INDEX_LOGOS().dossiers.at("x").at("sifflet"), "logos_x/sifflet.png");
    // "sifflet.png" is listed first; its collapsed key keeps the later "siflet.png" from claiming it.
    EXPECT_EQ(_INDEX_LOGOS().dossiers.at("x").at("siflet"), "logos_x/sifflet.png");
    EXPECT_TRUE(a_cle("x", "menottes_2"));
    EXPECT_TRUE(a_cle("x", "menotes_2"));
}

TEST_F(DossierLogos, UnLogoUtilisateurPasseAvantCeluiDuProgramme) {
    image(utilisateur / "Police" / "sirene.png");
    image(programme / "logos_police" / "sirene.png");
    EXPECT_EQ(logo_perso("Police", u8("Sirène")), "img:@u/Police/sirene.png");
}

TEST_F(DossierLogos, LogoPersoEssaieLesClesDansLOrdre) {
    image(programme / "logos_police" / "sirene.png");
    EXPECT_EQ(logo_perso("Police", u8("Sirène"), {"Femme"}), "img:logos_police/sirene.png");
    image(programme / "logos_police" / "femme_sirene.png");
    _INDEX_LOGOS().t = 0.0;
    EXPECT_EQ(logo_perso("Police", u8("Sirène"), {"Femme"}), "img:logos_police/femme_sirene.png");
    EXPECT_EQ(logo_perso("Police", u8("Sirène")), "img:logos_police/sirene.png");
    // The collapsed form of a candidate counts too, and the alias of a misspelt logo name.
    image(programme / "logos_ems" / "spray_medic.png");
    image(programme / "logos_ems" / "siflet.png");
    _INDEX_LOGOS().t = 0.0;
    EXPECT_EQ(logo_perso("EMS", "Spay Medic"), "img:logos_ems/spray_medic.png");
    EXPECT_EQ(logo_perso("EMS", "Sifflet"), "img:logos_ems/siflet.png");
    EXPECT_EQ(logo_perso("EMS", "Inconnu"), std::nullopt);
    EXPECT_EQ(logo_perso("Autre", "Sifflet"), std::nullopt);
}

TEST_F(DossierLogos, LeLogoDUnSonGenreSeTrouveSousSonDossierDeGenre) {
    // The soundboard page stores a women's sound's logo as "femme_" + the file's stem, even for a
    // sound that lies deeper than its gender folder.
    image(utilisateur / "Civil" / "femme_x.png");
    EXPECT_EQ(logo_perso("Civil", "x", {"Femme", "Sous"}), "img:@u/Civil/femme_x.png");
    EXPECT_EQ(logo_perso("Civil", "x", {"Women"}), "img:@u/Civil/femme_x.png");
    // A sound common to both genders never takes it.
    EXPECT_EQ(logo_perso("Civil", "x", {"Sous"}), std::nullopt);
    EXPECT_EQ(logo_perso("Civil", "x", {"Homme", "Sous"}), std::nullopt);
    // The candidates of the joined sub-folders and of the bare name still come first.
    image(utilisateur / "Civil" / "x.png");
    _INDEX_LOGOS().t = 0.0;
    EXPECT_EQ(logo_perso("Civil", "x", {"Femme", "Sous"}), "img:@u/Civil/x.png");
    image(utilisateur / "Civil" / "femme_sous_x.png");
    _INDEX_LOGOS().t = 0.0;
    EXPECT_EQ(logo_perso("Civil", "x", {"Femme", "Sous"}), "img:@u/Civil/femme_sous_x.png");
}

TEST_F(DossierLogos, SansCategorieOuSansNomRienNEstLu) {
    image(programme / "logos_police" / "sirene.png");
    EXPECT_EQ(logo_perso("", "sirene"), std::nullopt);
    EXPECT_EQ(logo_perso("Police", ""), std::nullopt);
    EXPECT_EQ(_INDEX_LOGOS().t, 0.0);
    EXPECT_FALSE(_INDEX_LOGOS().signature.has_value());
}

TEST_F(DossierLogos, ImageDeCategorie) {
    image(programme / "logos_police" / "onglet.png");
    image(programme / "logos_police" / "categorie.png");
    image(utilisateur / "Civil" / "_categorie.png");
    image(utilisateur / "Divers" / u8("Catégorie.jpg").toStdString());
    image(utilisateur / "Gang" / "category.webp");
    image(utilisateur / "Vide" / "autre.png");
    EXPECT_EQ(logo_categorie("Police"), "img:logos_police/categorie.png");
    EXPECT_EQ(logo_categorie("Civil"), "img:@u/Civil/_categorie.png");
    EXPECT_EQ(logo_categorie("divers"), u8("img:@u/Divers/Catégorie.jpg"));
    EXPECT_EQ(logo_categorie("GANG"), "img:@u/Gang/category.webp");
    EXPECT_EQ(logo_categorie("Vide"), std::nullopt);
    EXPECT_EQ(logo_categorie("Absente"), std::nullopt);
    EXPECT_EQ(logo_categorie(""), std::nullopt);
}

TEST_F(DossierLogos, SansDossierUtilisateurLeProgrammeEstLuQuandMeme) {
    _regler_sources_logos({[this] { return horloge; }, []() -> fs::path { throw std::runtime_error("pas de dossier"); },
                           [this] { return programme; }});
    image(programme / "logos_police" / "sirene.png");
    EXPECT_EQ(logo_perso("Police", "sirene"), "img:logos_police/sirene.png");
}

TEST_F(DossierLogos, CheminsDesLogos) {
    EXPECT_EQ(chemin_logo("@u/Police/a.png"), QString::fromStdString((utilisateur / "Police" / "a.png").string()));
    EXPECT_EQ(chemin_logo("logos_civil/boire.png"),
              QString::fromStdString((programme / "logos_civil" / "boire.png").string()));
    EXPECT_EQ(chemin_logo("boire.png"), QString::fromStdString((programme / "boire.png").string()));
}

TEST_F(DossierLogos, LesImagesSontChargeesUneFoisEtLesAbsentesAussiRetenues) {
    ASSERT_FALSE(_pixmap_logo("boire.png").has_value());
    ASSERT_EQ(_LOGOS_IMG().count("boire.png"), 1u);
    // A bare name is read in "logos_ems"; the missing file is not tried again until the cache empties.
    image(programme / "logos_ems" / "boire.png");
    EXPECT_FALSE(_pixmap_logo("boire.png").has_value());
    _LOGOS_IMG().clear();
    const auto pixmap = _pixmap_logo("boire.png");
    ASSERT_TRUE(pixmap.has_value());
    EXPECT_EQ(pixmap->size(), QSize(8, 4));
    fichier(programme / "logos_ems" / "casse.png", "pas une image");
    EXPECT_FALSE(_pixmap_logo("logos_ems/casse.png").has_value());
    EXPECT_EQ(_LOGOS_IMG().count("logos_ems/casse.png"), 1u);
    image(utilisateur / "Police" / "a.png");
    EXPECT_TRUE(_pixmap_logo("@u/Police/a.png").has_value());
}
