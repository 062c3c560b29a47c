// The settings file: loading with its fallbacks, completion by the defaults, the exact file form,
// saving through a temporary file, and keeping an unreadable file aside before replacing it.
#include "config/dossiers.h"
#include "config/erreur.h"
#include "config/lecture_bornee.h"
#include "config/reglages.h"
#include "tests/outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace tam_config;
using tam_tests::ecrire_fichier;
using tam_tests::lire_fichier;
namespace fs = std::filesystem;

namespace {

// The whole file that the defaults give, byte for byte.
const char* const FICHIER_DEFAUT = R"({
 "langue": "fr",
 "dessus": false,
 "blocksize": 256,
 "master": 0.8,
 "gain_voix": 1.0,
 "retour": 0.7,
 "ptt": null,
 "ptt_delai": 150,
 "ptt_maintien": 300,
 "micro": null,
 "sortie": null,
 "casque": null,
 "dossier_audio": null,
 "dossier_audio_perso": false,
 "tri": "az",
 "vue": null,
 "genre": "H",
 "nav_suivant": null,
 "nav_precedent": null,
 "nav_notif": true,
 "nav_bip": true,
 "roue_touche": "²",
 "roue_fivem_seulement": false,
 "meta": {}
})";

class Reglages_ : public ::testing::Test {
protected:
    tam_tests::DossierTemporaire tmp;
    tam_tests::Variable xdg{"XDG_CONFIG_HOME", (tmp / "config").string()};
    tam_tests::Variable home{"HOME", (tmp / "home").string()};

    void SetUp() override {
        fs::create_directories(tmp / "programme");
        initialiser(tmp / "programme");
    }
};

} // namespace

TEST_F(Reglages_, SansFichierLesVingtQuatreDefautsDansLeurOrdreEtRienNEstEcrit) {
    const Reglages cfg = charger();
    EXPECT_EQ(cfg.size(), 24u);
    EXPECT_EQ(texte_json(cfg), FICHIER_DEFAUT);
    EXPECT_FALSE(fs::exists(CONFIG()));
    EXPECT_EQ(CONFIG(), tmp / "config" / "Tambrel" / "padboard_config.json");
}

TEST_F(Reglages_, LaFormeDuFichierEstExacte) {
    Reglages cfg = charger();
    sauver(cfg);
    const std::string octets = lire_fichier(CONFIG());
    EXPECT_EQ(octets, FICHIER_DEFAUT);
    // "²" is written as its two UTF-8 bytes, never as an escape; no line end after the brace.
    EXPECT_NE(octets.find("\"roue_touche\": \"\xC2\xB2\""), std::string::npos);
    EXPECT_EQ(octets.back(), '}');

    Reglages imbrique = Reglages::object();
    imbrique["a"] = Reglages::array({1, 2.5, "é\"\\\n"});
    imbrique["vide"] = Reglages::array();
    imbrique["o"] = Reglages::object();
    imbrique["o"]["x"] = Reglages::object({{"y", 1.0}});
    imbrique["grand"] = 1e20;
    EXPECT_EQ(texte_json(imbrique), "{\n"
                                    " \"a\": [\n"
                                    "  1,\n"
                                    "  2.5,\n"
                                    "  \"é\\\"\\\\\\n\"\n"
                                    " ],\n"
                                    " \"vide\": [],\n"
                                    " \"o\": {\n"
                                    "  \"x\": {\n"
                                    "   \"y\": 1.0\n"
                                    "  }\n"
                                    " },\n"
                                    " \"grand\": 1e+20\n"
                                    "}");
}

TEST_F(Reglages_, ChargerGardeLOrdreDuFichierPuisAjouteLesDefautsManquants) {
    ecrire_fichier(CONFIG(), R"({"inconnue": [1, {"b": null}], "tri": "za", "meta": {"A/x.mp3": {"volume": 0.5}}})");
    Reglages cfg = charger();
    std::vector<std::string> cles;
    for (const auto& [cle, valeur] : cfg.items()) cles.push_back(cle);
    ASSERT_EQ(cles.size(), 25u);
    EXPECT_EQ(std::vector<std::string>(cles.begin(), cles.begin() + 4),
              (std::vector<std::string>{"inconnue", "tri", "meta", "langue"}));
    EXPECT_EQ(cles.back(), "roue_fivem_seulement");
    EXPECT_EQ(cfg["tri"], "za");

    sauver(cfg);
    const Reglages relu = charger();
    EXPECT_EQ(relu, cfg);
    EXPECT_EQ(relu["inconnue"], Reglages::parse(R"([1, {"b": null}])"));
    EXPECT_EQ(relu.begin().key(), "inconnue");
}

TEST_F(Reglages_, LesValeursDUnAutreGenreRestentDansLaCarte) {
    ecrire_fichier(CONFIG(), R"({"meta": [1, 2], "ptt": null, "blocksize": "grand", "master": null,
                                 "retour": "fort", "langue": 3, "vue": "Police", "dessus": 1})");
    Reglages cfg = charger();
    EXPECT_TRUE(cfg["meta"].is_object());
    EXPECT_TRUE(cfg["meta"].empty());
    EXPECT_EQ(cfg.begin().key(), "meta");
    EXPECT_TRUE(cfg["ptt"].is_null());
    EXPECT_EQ(cfg["blocksize"], "grand");

    // Readers take the default for a value of the wrong kind; the map keeps what the file holds.
    EXPECT_EQ(lire<int>(cfg, "blocksize"), 256);
    EXPECT_DOUBLE_EQ(lire<double>(cfg, "master"), 0.8);
    EXPECT_DOUBLE_EQ(lire<double>(cfg, "retour"), 0.7);
    EXPECT_EQ(lire<std::string>(cfg, "langue"), "fr");
    EXPECT_FALSE(lire<bool>(cfg, "dessus"));
    EXPECT_EQ(lire<std::optional<std::string>>(cfg, "ptt"), std::nullopt);
    EXPECT_EQ(lire<std::optional<std::string>>(cfg, "vue"), "Police");
    EXPECT_EQ(lire<std::optional<std::string>>(cfg, "roue_touche"), "²");
    EXPECT_EQ(cfg["master"], nullptr);

    cfg["master"] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_DOUBLE_EQ(lire<double>(cfg, "master"), 0.8);
    cfg["master"] = 1; // an integer is a fine gain
    EXPECT_DOUBLE_EQ(lire<double>(cfg, "master"), 1.0);
    EXPECT_EQ(lire<int>(cfg, "roue_page", 0), 0);
    cfg["roue_page"] = 2;
    EXPECT_EQ(lire<int>(cfg, "roue_page", 0), 2);
}

TEST_F(Reglages_, UnFichierIllisiblePrendLaCopieAncienneQuiNEstJamaisEcrite) {
    ecrire_fichier(CONFIG(), "{\"langue\": \"en\",");          // a torn write
    ecrire_fichier(CONFIG_ANCIEN(), R"({"langue": "en", "tri": "recent"})");
    Reglages cfg = charger();
    EXPECT_EQ(cfg["langue"], "en");
    EXPECT_EQ(cfg["tri"], "recent");
    EXPECT_EQ(cfg.size(), 24u);

    testing::internal::CaptureStdout();
    sauver(cfg);
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_EQ(lire_fichier(CONFIG_ANCIEN()), R"({"langue": "en", "tri": "recent"})");
    EXPECT_EQ(Reglages::parse(lire_fichier(CONFIG())), cfg);
    // The unreadable file is kept aside once, byte for byte, and the journal is told.
    const fs::path de_cote = CONFIG().string() + ".illisible";
    EXPECT_EQ(lire_fichier(de_cote), "{\"langue\": \"en\",");
    EXPECT_EQ(sortie.rfind("[!] ", 0), 0u) << sortie;
    EXPECT_NE(sortie.find(de_cote.string()), std::string::npos);

    sauver(cfg); // the second save has nothing left to keep
    EXPECT_FALSE(fs::exists(CONFIG().string() + ".illisible-2"));
}

TEST_F(Reglages_, UnFichierQuiTientUneListeDonneLesDefautsMemeAvecUneCopieValide) {
    ecrire_fichier(CONFIG(), "[1, 2]");
    ecrire_fichier(CONFIG_ANCIEN(), R"({"langue": "en"})");
    ecrire_fichier(CONFIG().string() + ".illisible", "plus ancien");
    Reglages cfg = charger();
    EXPECT_EQ(texte_json(cfg), FICHIER_DEFAUT);
    testing::internal::CaptureStdout();
    sauver(cfg);
    testing::internal::GetCapturedStdout();
    // An earlier kept copy is never replaced: the next free name is taken.
    EXPECT_EQ(lire_fichier(CONFIG().string() + ".illisible"), "plus ancien");
    EXPECT_EQ(lire_fichier(CONFIG().string() + ".illisible-2"), "[1, 2]");
}

TEST_F(Reglages_, LaSauvegardeRecreeLeDossierEtNeLaissePasDeTemporaire) {
    fs::remove_all(DATA());
    sauver(charger());
    EXPECT_TRUE(fs::exists(CONFIG()));
    EXPECT_FALSE(fs::exists(CONFIG().string() + ".tmp"));
}

TEST_F(Reglages_, UneSauvegardeImpossibleEchoueEtGardeLAncienFichier) {
    ecrire_fichier(CONFIG(), R"({"langue": "en"})");
    Reglages cfg = charger();
    cfg["langue"] = "fr";
    // A folder where the temporary file should go makes the write fail.
    fs::create_directories(CONFIG().string() + ".tmp");
    EXPECT_THROW(sauver(cfg), Erreur);
    EXPECT_EQ(lire_fichier(CONFIG()), R"({"langue": "en"})");
    EXPECT_EQ(cfg["langue"], "fr");
}

TEST_F(Reglages_, DeuxChargementsDonnentDeuxCartesIndependantes) {
    Reglages a = charger();
    Reglages b = charger();
    a["meta"]["x"] = 1;
    EXPECT_TRUE(b["meta"].empty());
    EXPECT_TRUE(DEFAUT().at("meta").empty());
}

TEST_F(Reglages_, UnFichierTropImbriqueEstInutilisableEtGardeDeCote) {
    // A corrupted or hostile file: its lists nest far deeper than any setting, in a key of its own
    // or in the old sound list, which the library's take-over reads.
    for (const std::string cle : {"inconnue", "sons"}) {
        const std::string profond = "{\"langue\": \"en\", \"" + cle + "\": " + std::string(100000, '[') +
                                    std::string(100000, ']') + "}";
        ecrire_fichier(CONFIG(), profond);
        const Reglages cfg = charger();
        EXPECT_EQ(texte_json(cfg), FICHIER_DEFAUT) << cle;
        testing::internal::CaptureStdout();
        sauver(cfg);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(lire_fichier(CONFIG()), FICHIER_DEFAUT);
        const fs::path de_cote = CONFIG().string() + (cle == "inconnue" ? ".illisible" : ".illisible-2");
        EXPECT_EQ(lire_fichier(de_cote), profond) << cle;
    }
}

TEST_F(Reglages_, UnEntierAuDelaDe64BitsSurvitAuChargementEtALaSauvegarde) {
    ecrire_fichier(CONFIG(), R"({"inconnue": 18446744073709551616, "liste": [-100000000000000000000000000000, 1e29],
 "master": 100000000000000000000, "blocksize": 18446744073709551616})");
    Reglages cfg = charger();
    sauver(cfg);
    const std::string texte = lire_fichier(CONFIG());
    EXPECT_NE(texte.find("\"inconnue\": 18446744073709551616,\n"), std::string::npos) << texte;
    EXPECT_NE(texte.find("  -100000000000000000000000000000,\n  1e+29\n"), std::string::npos) << texte;
    // The settings read such a number as the real it stands for; an integer setting takes its default.
    const Reglages relu = charger();
    EXPECT_EQ(relu, cfg);
    EXPECT_DOUBLE_EQ(lire<double>(relu, "master"), 1e20);
    EXPECT_EQ(lire<int>(relu, "blocksize"), 256);
    sauver(relu);
    EXPECT_EQ(lire_fichier(CONFIG()), texte);
}

TEST_F(Reglages_, UnFichierLieResteUnLienEtSaCibleRecoitLesSauvegardes) {
    // The settings kept in another folder and linked into the data folder, by a relative link, a
    // link to a link, or a link to a file that does not exist yet.
    struct Cas {
        const char* nom;
        std::function<fs::path()> lier;  // makes the link, returns the file it leads to
    };
    const Cas cas[] = {
        {"relatif",
         [&] {
             ecrire_fichier(tmp / "ailleurs" / "reglages.json", R"({"langue": "en"})");
             fs::create_symlink(fs::relative(tmp / "ailleurs" / "reglages.json", DATA()), CONFIG());
             return tmp / "ailleurs" / "reglages.json";
         }},
        {"chaine",
         [&] {
             ecrire_fichier(tmp / "b" / "vrai.json", R"({"langue": "en"})");
             fs::create_symlink(tmp / "b" / "vrai.json", tmp / "a" / "lien.json");
             fs::create_symlink(tmp / "a" / "lien.json", CONFIG());
             return tmp / "b" / "vrai.json";
         }},
        {"cible absente",
         [&] {
             fs::create_directories(tmp / "c");
             fs::create_symlink(tmp / "c" / "pas_encore.json", CONFIG());
             return tmp / "c" / "pas_encore.json";
         }},
    };
    for (const Cas& c : cas) {
        fs::create_directories(DATA());
        fs::create_directories(tmp / "a");
        const fs::path cible = c.lier();
        if (fs::exists(cible)) fs::permissions(cible, fs::perms(0640));
        Reglages cfg = charger();
        for (const char* tri : {"za", "recent"}) {
            cfg["tri"] = tri;
            sauver(cfg);
            ASSERT_TRUE(fs::is_symlink(fs::symlink_status(CONFIG()))) << c.nom;
            EXPECT_EQ(Reglages::parse(lire_fichier(cible)), cfg) << c.nom;
            EXPECT_FALSE(fs::exists(fs::symlink_status(CONFIG().string() + ".tmp"))) << c.nom;
            EXPECT_FALSE(fs::exists(cible.string() + ".tmp")) << c.nom;
        }
        if (std::string(c.nom) != "cible absente") {
            EXPECT_EQ(fs::status(cible).permissions() & fs::perms::all, fs::perms(0640)) << c.nom;
        }
        fs::remove(CONFIG());
        fs::remove_all(tmp / "a");
    }
}

TEST_F(Reglages_, UnFichierLieIllisibleEstGardeAvecSonContenu) {
    ecrire_fichier(tmp / "ailleurs" / "reglages.json", "{\"langue\": \"en\",");
    fs::create_directories(DATA());
    fs::create_symlink(tmp / "ailleurs" / "reglages.json", CONFIG());
    testing::internal::CaptureStdout();
    sauver(charger());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(lire_fichier(CONFIG().string() + ".illisible"), "{\"langue\": \"en\",");
    EXPECT_EQ(lire_fichier(tmp / "ailleurs" / "reglages.json"), FICHIER_DEFAUT);
}

TEST_F(Reglages_, UneBoucleDeLiensFaitEchouerLaSauvegarde) {
    fs::create_directories(DATA());
    fs::create_symlink(CONFIG().string() + ".b", CONFIG());
    fs::create_symlink(CONFIG(), CONFIG().string() + ".b");
    EXPECT_EQ(texte_json(charger()), FICHIER_DEFAUT);
    EXPECT_THROW(sauver(charger()), Erreur);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(CONFIG())));
}

namespace {

// Makes a character device node 1,3 (what /dev/zero is) at `chemin`: a private copy that a test
// may lose without harm. Only root may make one.
bool noeud_peripherique(const fs::path& chemin) {
    return ::mknod(chemin.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

std::size_t lignes_journal(const std::string& sortie) {
    std::size_t n = 0;
    for (std::size_t i = sortie.find("[!] "); i != std::string::npos; i = sortie.find("[!] ", i + 1)) ++n;
    return n;
}

} // namespace

TEST_F(Reglages_, UnFichierDeReglagesQuiNEstPasUnFichierOrdinaireDonneLesDefautsSansBloquer) {
    // Each kind of file in the settings' place: the load gives the defaults at once with one
    // journal line, however often it is loaded. What is not a link is moved aside and the save writes a new file; a link to
    // anything but a regular file is never written through, and what it names stays as it was.
    struct Cas {
        const char* nom;
        std::function<bool()> preparer;            // false: the test cannot make it here
        bool garde;                                // moved aside, and the save then works
        std::function<bool(const fs::path&)> intact;  // what was there, or what the link names
    };
    const auto est_tube = [](const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); };
    const auto est_peripherique = [](const fs::path& p) { return fs::is_character_file(fs::symlink_status(p)); };
    const auto est_dossier = [](const fs::path& p) {
        return fs::is_directory(fs::symlink_status(p)) && fs::exists(p / "garde.txt");
    };
    const fs::path ailleurs = tmp / "ailleurs";
    const Cas cas[] = {
        {"tube", [&] { return ::mkfifo(CONFIG().c_str(), 0644) == 0; }, true, est_tube},
        {"dossier",
         [&] {
             ecrire_fichier(CONFIG() / "garde.txt", "x");
             return true;
         },
         true, est_dossier},
        {"périphérique", [&] { return noeud_peripherique(CONFIG()); }, true, est_peripherique},
        {"lien vers un périphérique",
         [&] {
             if (!noeud_peripherique(ailleurs / "zero")) return false;
             fs::create_symlink(ailleurs / "zero", CONFIG());
             return true;
         },
         false, est_peripherique},
        {"lien vers un tube",
         [&] {
             ::mkfifo((ailleurs / "zero").c_str(), 0644);
             fs::create_symlink(ailleurs / "zero", CONFIG());
             return true;
         },
         false, est_tube},
        {"lien vers un dossier",
         [&] {
             ecrire_fichier(ailleurs / "zero" / "garde.txt", "x");
             fs::create_symlink(ailleurs / "zero", CONFIG());
             return true;
         },
         false, est_dossier},
    };
    for (const Cas& c : cas) {
        fs::remove_all(DATA());
        fs::remove_all(ailleurs);
        fs::create_directories(DATA());
        fs::create_directories(ailleurs);
        if (!c.preparer()) {
            ADD_FAILURE() << c.nom << " : impossible à préparer ici";
            continue;
        }
        const fs::path examine = c.garde ? fs::path(CONFIG().string() + ".illisible") : ailleurs / "zero";
        // Loaded twice, as a start does (the language first): one line.
        testing::internal::CaptureStdout();
        charger();
        Reglages cfg = charger();
        const std::string sortie = testing::internal::GetCapturedStdout();
        EXPECT_EQ(texte_json(cfg), FICHIER_DEFAUT) << c.nom;
        EXPECT_TRUE(reglages_inutilisables()) << c.nom;
        EXPECT_EQ(lignes_journal(sortie), 1u) << c.nom << sortie;
        EXPECT_NE(sortie.find(CONFIG().string()), std::string::npos) << c.nom << sortie;

        cfg["tri"] = "za";
        testing::internal::CaptureStdout();
        if (c.garde) {
            EXPECT_NO_THROW(sauver(cfg)) << c.nom;
            EXPECT_EQ(Reglages::parse(lire_fichier(CONFIG())), cfg) << c.nom;
        } else {
            EXPECT_THROW(sauver(cfg), Erreur) << c.nom;
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(CONFIG()))) << c.nom;
            EXPECT_FALSE(fs::exists(fs::symlink_status(ailleurs / "zero.tmp"))) << c.nom;
        }
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(c.intact(examine)) << c.nom;
    }
}

TEST_F(Reglages_, UnFichierDeReglagesDemesureEstGardeDeCoteSansEtreLu) {
    fs::create_directories(DATA());
    // A sparse file: its size costs no disk.
    const int fd = ::open(CONFIG().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "{\"langue\": \"en\"}", 16), 16);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(TAILLE_MAX_LECTURE) + 1), 0);
    ::close(fd);
    testing::internal::CaptureStdout();
    Reglages cfg = charger();
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_EQ(texte_json(cfg), FICHIER_DEFAUT);
    EXPECT_EQ(lignes_journal(sortie), 1u) << sortie;
    testing::internal::CaptureStdout();
    sauver(cfg);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(fs::file_size(CONFIG().string() + ".illisible"), TAILLE_MAX_LECTURE + 1);
    EXPECT_EQ(lire_fichier(CONFIG()), FICHIER_DEFAUT);
}

TEST_F(Reglages_, UnNouveauFichierDeReglagesResteLisibleEtModifiableParSonProprietaire) {
    // The mode of the file replaced, torn or whole: the owner's reading and writing are added, the
    // rest is kept.
    struct Cas {
        fs::perms avant;
        const char* contenu;
        fs::perms apres;
    };
    const Cas cas[] = {
        {fs::perms(0000), "{\"langue\": \"en\",", fs::perms(0600)},
        {fs::perms(0200), "{\"langue\": \"en\",", fs::perms(0600)},
        {fs::perms(0400), R"({"langue": "en"})", fs::perms(0600)},
        {fs::perms(0440), R"({"langue": "en"})", fs::perms(0640)},
        {fs::perms(0644), R"({"langue": "en"})", fs::perms(0644)},
        {fs::perms(0640), "[1]", fs::perms(0640)},
    };
    for (const Cas& c : cas) {
        fs::remove_all(DATA());
        ecrire_fichier(CONFIG(), c.contenu);
        fs::permissions(CONFIG(), c.avant);
        testing::internal::CaptureStdout();
        sauver(charger());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(fs::status(CONFIG()).permissions() & fs::perms::all, c.apres) << c.contenu << " " << static_cast<int>(c.avant);
    }
}
