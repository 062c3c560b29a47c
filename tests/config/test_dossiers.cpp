// The program's folders: the data folder and its fallback, the Documents folder, the choice of the
// audio folder and the tidying of the user folder.
#include "config/dossiers.h"
#include "tests/outils/dossier_temporaire.h"
#include "tests/outils/droits_ordinaires.h"

#include <cerrno>
#include <functional>

#include <gtest/gtest.h>

using namespace tam_config;
using tam_tests::DossierTemporaire;
using tam_tests::ecrire_fichier;
using tam_tests::Variable;
namespace fs = std::filesystem;

namespace {

// The order of the members matters: programme, xdg and home are built from tmp, so tmp must be
// declared first. It is then also destroyed last, after the two variables. SetUp creates the
// program folder only, so the config and home folders start out absent, and each test makes what
// it needs.
class Dossiers : public ::testing::Test {
protected:
    DossierTemporaire tmp;
    fs::path programme = tmp / "programme";
    Variable xdg{"XDG_CONFIG_HOME", (tmp / "config").string()};
    Variable home{"HOME", (tmp / "home").string()};

    void SetUp() override { fs::create_directories(programme); }
};

} // namespace

TEST_F(Dossiers, LeDossierDeDonneesVientDeXdgPuisDuDossierPersonnel) {
    initialiser(programme);
    EXPECT_EQ(DATA(), tmp / "config" / "Tambrel");
    EXPECT_TRUE(fs::is_directory(DATA()));
    EXPECT_EQ(CONFIG_ANCIEN(), programme / "padboard_config.json");
    EXPECT_EQ(PACK_BASE(), programme / "Audio");
    EXPECT_EQ(SUIVI_PACK(), DATA() / "pack_base.json");

    // The folders are worked out when initialiser runs, so each change of the environment must be
    // followed by another call before DATA() is read again.
    Variable sans_xdg("XDG_CONFIG_HOME", std::nullopt);
    initialiser(programme);
    EXPECT_EQ(DATA(), tmp / "home" / ".config" / "Tambrel");

    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask, and the result is the same as
    // with no variable: .config in the home folder.
    Variable relatif("XDG_CONFIG_HOME", "relatif/config");
    initialiser(programme);
    EXPECT_EQ(DATA(), tmp / "home" / ".config" / "Tambrel");
}

TEST_F(Dossiers, SansDossierDeReglagesLesDonneesVontAuDossierDuProgrammeSansLeCreer) {
    Variable sans_xdg("XDG_CONFIG_HOME", std::nullopt);
    Variable sans_home("HOME", std::nullopt);
    // With neither variable there is no settings folder to use, so DATA() becomes the program
    // folder itself. CONFIG() and CONFIG_ANCIEN() are then the same path. The folder is
    // deliberately missing, to show that this fallback does not create it.
    const fs::path absent = tmp / "absent";
    initialiser(absent);
    EXPECT_EQ(DATA(), absent);
    EXPECT_EQ(CONFIG(), CONFIG_ANCIEN());
    EXPECT_FALSE(fs::exists(absent));
}

TEST_F(Dossiers, UnDossierDeDonneesImpossibleACreerRetombeSurLeProgramme) {
    // A regular file under the wanted name makes the creation fail for every user, root included,
    // which permissions alone would not do.
    ecrire_fichier(tmp / "config" / "Tambrel", "un fichier à la place du dossier");
    initialiser(programme);
    EXPECT_EQ(DATA(), programme);
}

TEST_F(Dossiers, LesDocumentsDeplacesSontSuivis) {
    fs::create_directories(tmp / "disque2" / "Mes documents");
    // The file sits directly in XDG_CONFIG_HOME, and its quoted value holds a space, so the reader
    // must take everything between the quotes.
    ecrire_fichier(tmp / "config" / "user-dirs.dirs",
                   "XDG_DOCUMENTS_DIR=\"" + (tmp / "disque2" / "Mes documents").string() + "\"\n");
    initialiser(programme);
    EXPECT_EQ(DOSSIER_UTILISATEUR(), tmp / "disque2" / "Mes documents" / "Tambrel");

    // A named folder that does not exist: the home folder's "Documents", unchecked.
    fs::remove_all(tmp / "disque2");
    initialiser(programme);
    EXPECT_EQ(DOSSIER_UTILISATEUR(), tmp / "home" / "Documents" / "Tambrel");
    EXPECT_EQ(dossier_logos_utilisateur(), DOSSIER_UTILISATEUR() / "Logos");
}

TEST_F(Dossiers, InscriptibleCreeEtEssaieLeDossier) {
    EXPECT_TRUE(_inscriptible(tmp / "a" / "b"));
    EXPECT_TRUE(fs::is_directory(tmp / "a" / "b"));
    // The trial leaves nothing behind: whatever was written to test the folder is gone when the
    // call returns.
    EXPECT_TRUE(fs::is_empty(tmp / "a" / "b"));
    ecrire_fichier(tmp / "fichier", "x");
    EXPECT_FALSE(_inscriptible(tmp / "fichier"));
    // Here the parent is a regular file, so the folder cannot even be created. The answer is
    // false, not an exception.
    EXPECT_FALSE(_inscriptible(tmp / "fichier" / "sous"));
    // A folder in the probe's place makes the folder refuse new files, even for root.
    fs::create_directories(tmp / "refuse" / ".tambrel_test");
    EXPECT_FALSE(_inscriptible(tmp / "refuse"));
}

TEST_F(Dossiers, LeChoixDuDossierAudio) {
    initialiser(programme);
    const std::string perso = (tmp / "perso").string();
    const std::string defaut = (DOSSIER_UTILISATEUR() / "Audio").string();
    fs::create_directories(PACK_BASE());
    fs::create_directories(perso);
    fs::create_directories(tmp / "refuse" / ".tambrel_test");

    // A folder of the user's own that cannot be used at this start (a drive not there, or read
    // only) stays in the settings, for the next start that finds it.
    struct Cas {
        const char* nom;
        Reglages dossier;
        bool perso_avant;
        std::string attendu;
        // The path returned for this run and the path kept in the settings can differ, hence
        // separate fields. With "perso absent" the call returns the default folder while the
        // settings go on holding the missing one.
        Reglages garde;  // what "dossier_audio" holds afterwards
        bool perso_apres;
    };
    // Two outcomes are told apart. A chosen folder that is missing or refuses writing is kept with
    // its flag still true. A value that cannot be the user's choice (the pack, an empty text, a
    // number, or a path without the flag) is replaced by the default and the flag ends false. In
    // the detour case "x" is never created, so programme/x/../Audio/ must be recognised as the
    // pack without "x" existing.
    const Cas cas[] = {
        {"perso accepté", perso, true, perso, perso, true},
        {"perso absent", (tmp / "supprime").string(), true, defaut, (tmp / "supprime").string(), true},
        {"perso non choisi", perso, false, defaut, defaut, false},
        {"le pack lui-même", PACK_BASE().string(), true, defaut, defaut, false},
        {"le pack par un détour", (programme / "x" / ".." / "Audio" / "").string(), true, defaut, defaut, false},
        {"un dossier qui refuse", (tmp / "refuse").string(), true, defaut, (tmp / "refuse").string(), true},
        {"un texte vide", "", true, defaut, defaut, false},
        {"pas un texte", 12, true, defaut, defaut, false},
    };
    for (const Cas& c : cas) {
        // Each case starts from freshly loaded settings because dossier_audio writes into the
        // object it is given.
        Reglages cfg = charger();
        cfg["dossier_audio"] = c.dossier;
        cfg["dossier_audio_perso"] = c.perso_avant;
        const auto choisi = dossier_audio(cfg);
        // This must be an ASSERT, since the lines after it dereference the optional.
        ASSERT_TRUE(choisi) << c.nom;
        EXPECT_EQ(choisi->string(), c.attendu) << c.nom;
        EXPECT_EQ(cfg["dossier_audio"], c.garde) << c.nom;
        EXPECT_EQ(cfg["dossier_audio_perso"], c.perso_apres) << c.nom;
        EXPECT_TRUE(fs::is_directory(*choisi)) << c.nom;
    }
}

TEST_F(Dossiers, LeDossierDeLUtilisateurRevientAuDemarrageQuiLeTrouve) {
    initialiser(programme);
    const fs::path disque = tmp / "disque" / "Sons";
    Reglages cfg = charger();
    cfg["dossier_audio"] = disque.string();
    cfg["dossier_audio_perso"] = true;
    // A start without the drive: the default folder for this run, the choice kept.
    EXPECT_EQ(dossier_audio(cfg), DOSSIER_UTILISATEUR() / "Audio");
    // dossier_choisi gives the folder the user chose even while it is missing, unlike
    // dossier_audio, which gives the one usable now.
    EXPECT_EQ(dossier_choisi(cfg), disque);
    // The drive is back at the next start.
    fs::create_directories(disque);
    // The same settings object is used again, so this passes only because the first call left both
    // values untouched.
    EXPECT_EQ(dossier_audio(cfg), disque);
    EXPECT_EQ(cfg["dossier_audio"], disque.string());
    EXPECT_EQ(cfg["dossier_audio_perso"], true);
}

TEST_F(Dossiers, LeChoixDuDossierAudioDitQuelsDossiersIlEcarteEtPourquoi) {
    initialiser(programme);
    const fs::path defaut = DOSSIER_UTILISATEUR() / "Audio";
    const fs::path secours = DATA() / "Audio";
    const fs::path perso = tmp / "perso";
    // The expected reasons are built from the error code through the system's own messages, so
    // they do not depend on the wording or locale of the machine.
    const auto raison = [](int code) { return std::error_code(code, std::system_category()).message(); };
    // Read only as a read-only mount is for an ordinary user (the tests may run as root).
    const auto lecture_seule = [](const fs::path& d) {
        fs::create_directories(d);
        // Without the write bit, an ordinary user can list the folder but gets EACCES when
        // creating a file in it.
        fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
    };
    const auto fichier = [](const fs::path& d) { ecrire_fichier(d, "pas un dossier"); };
    struct Cas {
        const char* nom;
        std::function<void()> preparer;
        bool perso_choisi;
        std::optional<fs::path> attendu;
        // The order counts: folders are listed as they are tried, first the user's own, then the
        // default, then the one under DATA(). The last case rejects all three and returns nothing.
        std::vector<std::pair<fs::path, std::string>> ecartes;
    };
    const Cas cas[] = {
        {"tout va bien", [] {}, false, defaut, {}},
        {"le dossier par défaut en lecture seule", [&] { lecture_seule(defaut); }, false, secours,
         {{defaut, raison(EACCES)}}},
        {"un fichier à la place du dossier par défaut", [&] { fichier(defaut); }, false, secours,
         {{defaut, raison(ENOTDIR)}}},
        {"le dossier perso absent", [] {}, true, defaut, {{perso, raison(ENOENT)}}},
        {"le dossier perso en lecture seule", [&] { lecture_seule(perso); }, true, defaut, {{perso, raison(EACCES)}}},
        {"aucun dossier utilisable",
         [&] {
             fichier(defaut);
             fichier(secours);
         },
         true, std::nullopt, {{perso, raison(ENOENT)}, {defaut, raison(ENOTDIR)}, {secours, raison(ENOTDIR)}}},
    };
    for (const Cas& c : cas) {
        for (const fs::path& d : {defaut, secours, perso}) {
            // An earlier case may have left a folder read only. The owner's rights are given back
            // first, because an ordinary user could not delete the content of a folder without
            // write permission.
            if (fs::exists(d)) fs::permissions(d, fs::perms::owner_all, fs::perm_options::add);
            fs::remove_all(d);
        }
        c.preparer();
        Reglages cfg = charger();
        if (c.perso_choisi) {
            cfg["dossier_audio"] = perso.string();
            cfg["dossier_audio_perso"] = true;
        }
        // The list starts with a leftover entry to prove that the call empties it. The first case
        // expects no rejected folder at all and would fail otherwise.
        std::vector<DossierEcarte> ecartes{{tmp / "reste", "d'un appel précédent"}};
        std::optional<fs::path> choisi;
        {
            // The ordinary rights cover the call alone. The preparation before it and the cleaning
            // at the start of the next case run outside this block.
            tam_tests::DroitsOrdinaires droits;
            choisi = dossier_audio(cfg, ecartes);
        }
        EXPECT_EQ(choisi, c.attendu) << c.nom;
        // The entries are copied into pairs, which can be compared with == and which the test
        // library can print on failure.
        std::vector<std::pair<fs::path, std::string>> vus;
        for (const DossierEcarte& e : ecartes) vus.emplace_back(e.dossier, e.raison);
        EXPECT_EQ(vus, c.ecartes) << c.nom;
    }
}

TEST_F(Dossiers, SansCandidatInscriptibleRienEtLeReglageReste) {
    initialiser(programme);
    ecrire_fichier(DOSSIER_UTILISATEUR() / "Audio", "bloque");
    ecrire_fichier(DATA() / "Audio", "bloque");
    Reglages cfg = charger();
    cfg["dossier_audio"] = (tmp / "supprime").string();
    cfg["dossier_audio_perso"] = true;
    // With both fallbacks blocked by files the call returns nothing, and it must not overwrite the
    // choice, or a later start could no longer find it.
    EXPECT_EQ(dossier_audio(cfg), std::nullopt);
    EXPECT_EQ(cfg["dossier_audio"], (tmp / "supprime").string());
    EXPECT_EQ(cfg["dossier_audio_perso"], true);
}

TEST_F(Dossiers, PreparerCreeLAudioEtRangeLesLogos) {
    initialiser(programme);
    const fs::path logos = dossier_logos_utilisateur();
    ecrire_fichier(logos / "LISEZ-MOI.txt", "ancien");
    preparer_dossier_utilisateur();
    EXPECT_TRUE(fs::is_directory(DOSSIER_UTILISATEUR() / "Audio"));
    // Once the text file is removed the folder is empty and goes too. In the second round below
    // the picture in "Police" keeps the folder alive, and only the text file disappears.
    EXPECT_FALSE(fs::exists(logos));

    ecrire_fichier(logos / "LISEZ-MOI.txt", "ancien");
    ecrire_fichier(logos / "Police" / "sirene.png", "png");
    preparer_dossier_utilisateur();
    EXPECT_FALSE(fs::exists(logos / "LISEZ-MOI.txt"));
    EXPECT_TRUE(fs::exists(logos / "Police" / "sirene.png"));
}

TEST_F(Dossiers, PreparerSArreteALaPremiereErreur) {
    initialiser(programme);
    fs::remove_all(DOSSIER_UTILISATEUR());
    // The file blocks the creation of "Audio", the first step. The logos are then not tidied,
    // which is why the old text file must survive, and the failure does not reach the caller as an
    // exception.
    ecrire_fichier(DOSSIER_UTILISATEUR() / "Audio", "un fichier à la place du dossier");
    ecrire_fichier(dossier_logos_utilisateur() / "LISEZ-MOI.txt", "ancien");
    preparer_dossier_utilisateur();
    EXPECT_TRUE(fs::exists(dossier_logos_utilisateur() / "LISEZ-MOI.txt"));
}
