// The autostart entry and the sound settings program, in a settings folder and a PATH of the
// test's own.
#include "config/erreur.h"
#include "plateforme/bureau.h"
#include "tests/outils/faux_programmes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace tam_plateforme;
namespace fs = std::filesystem;

namespace {

// Returns the whole content byte for byte. A file that can't be opened gives an empty string, as
// an empty file does, so existence is checked separately.
std::string lire(const fs::path& chemin) {
    std::ifstream f(chemin, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Replaces any earlier content. The parent folder must already exist. The stream is a temporary,
// closed at the end of the statement, so the text is in the file before the next call looks at it.
void ecrire(const fs::path& chemin, const std::string& texte) {
    std::ofstream(chemin, std::ios::binary) << texte;
}

// Reads an Exec value back as a freedesktop launcher does under the Desktop Entry rules: the string
// escapes first, then "%%", then the arguments, quoted or not.
std::vector<std::string> decoder_exec(const std::string& valeur) {
    // First pass, string escapes only: in the value, `a\\\\b` becomes `a\\b` here, and the quoting
    // pass below then reduces it to `a\b`. A lone backslash at the very end is kept as it is.
    std::string chaine;
    for (std::size_t i = 0; i < valeur.size(); ++i) {
        if (valeur[i] != '\\' || i + 1 == valeur.size()) {
            chaine += valeur[i];
            continue;
        }
        const char c = valeur[++i];
        // Any character without a meaning of its own stands for itself, which is how a doubled
        // backslash becomes a single one.
        chaine += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c == 's' ? ' ' : c;
    }
    std::vector<std::string> arguments;
    std::string courant;
    // `commence` records that a quote was opened for the current argument; without it, `""` would
    // be lost instead of giving an empty argument.
    bool dans_guillemets = false, commence = false;
    for (std::size_t i = 0; i < chaine.size(); ++i) {
        const char c = chaine[i];
        // Tested before the quotes, so `%%` becomes `%` inside and outside them. A single `%`
        // would be a field code that a launcher replaces; it fails the test, but decoding goes on.
        if (c == '%') {
            EXPECT_TRUE(i + 1 < chaine.size() && chaine[i + 1] == '%') << "code de champ dans " << valeur;
            courant += '%';
            ++i;
        } else if (dans_guillemets) {
            // Inside quotes a backslash makes the next character literal, so `\"` adds a quote
            // instead of closing the argument, and spaces no longer separate.
            if (c == '"') dans_guillemets = false;
            else if (c == '\\' && i + 1 < chaine.size()) courant += chaine[++i];
            else courant += c;
        } else if (c == '"') {
            dans_guillemets = commence = true;
        } else if (c == ' ') {
            // Several spaces in a row add no argument: after the first, nothing is pending.
            if (commence || !courant.empty()) arguments.push_back(courant);
            courant.clear();
            commence = false;
        } else {
            courant += c;
        }
    }
    // The last argument has no space after it to push it.
    if (commence || !courant.empty()) arguments.push_back(courant);
    return arguments;
}

// Gives each test a fresh folder and points HOME and XDG_CONFIG_HOME into it. Both variables
// belong to the whole process; SetUp sets them again each time, so a test may unset them without
// disturbing the next one of this fixture.
class DossierDeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, hence a modifiable string rather than a
        // path.
        std::string modele = (fs::temp_directory_path() / "tam_bureau_XXXXXX").string();
        ASSERT_NE(mkdtemp(modele.data()), nullptr);
        dossier = modele;
        // The two folders are only named here, not created, and differ so that a path shows which
        // variable it came from.
        setenv("HOME", (dossier / "maison").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dossier / "reglages").c_str(), 1);
    }
    void TearDown() override { fs::remove_all(dossier); }

    fs::path dossier;
};

using EntreeDemarrage = DossierDeTest;
using ReglagesSon = DossierDeTest;

} // namespace

TEST(LigneExec, LeCheminDuProgrammeEstToujoursCite) {
    EXPECT_EQ(ligne_exec("/opt/Tambrel/tambrel", {"--demarrage"}), "\"/opt/Tambrel/tambrel\" --demarrage");
    EXPECT_EQ(ligne_exec("/home/léa/Mes jeux/tambrel", {"--demarrage"}), "\"/home/léa/Mes jeux/tambrel\" --demarrage");
    // Quoting first ("\\" for a backslash), then the string escape doubles every backslash again.
    EXPECT_EQ(ligne_exec("/j/a\"b\\c$d`e%f", {}), "\"/j/a\\\\\"b\\\\\\\\c\\\\$d\\\\`e%%f\"");
}

// Round trip: what ligne_exec writes, decoder_exec must read back as the same list, program first.
// The last case adds a line break, a tab, an empty argument and a percent sign.
TEST(LigneExec, UnLanceurRetrouveLesArgumentsExacts) {
    const std::vector<std::vector<std::string>> cas = {
        {"/home/u/Mes jeux/tambrel", "--demarrage"},
        {"/home/u/l'équipe \"A\"/tambrel", "--demarrage"},
        {"/a\\b/$HOME/`id`/100%/tambrel", "--demarrage"},
        {"/tmp/ligne\nsuivante\ttab/tambrel", "un argument", "", "x;y", "50%"},
    };
    for (const auto& c : cas) {
        const std::vector<std::string> arguments(c.begin() + 1, c.end());
        const std::string valeur = ligne_exec(c.front(), arguments);
        // A raw line break would end the Exec line in the entry and leave the rest as a line of
        // its own.
        EXPECT_EQ(valeur.find('\n'), std::string::npos) << valeur;
        EXPECT_EQ(decoder_exec(valeur), c) << valeur;
    }
}

// The bytes 0xff and 0xfe never occur in UTF-8, so this path can't be written as text in the
// entry; it must throw rather than be altered.
TEST(LigneExec, UnCheminQuiNEstPasUtf8EstRefuse) {
    EXPECT_THROW(ligne_exec("/home/u/\xff\xfe/tambrel", {"--demarrage"}), tam_config::Erreur);
}

TEST_F(EntreeDemarrage, LEntreeEstEcriteDansLeDossierAutostart) {
    const fs::path programme = "/home/u/Jeux \"RP\"/tambrel";
    EXPECT_FALSE(entree_demarrage_existe("Tambrel"));
    ecrire_entree_demarrage("Tambrel", programme, {"--demarrage"});
    const fs::path entree = dossier / "reglages" / "autostart" / "Tambrel.desktop";
    EXPECT_EQ(chemin_entree_demarrage("Tambrel"), entree);
    EXPECT_TRUE(entree_demarrage_existe("Tambrel"));
    // Compares the whole file, so one more key or a different order fails as well.
    EXPECT_EQ(lire(entree), "[Desktop Entry]\nType=Application\nName=Tambrel\nExec=" +
                                ligne_exec(programme, {"--demarrage"}) + "\n");

    // Switching on again replaces the entry with the current command.
    ecrire_entree_demarrage("Tambrel", "/opt/tambrel", {"--demarrage"});
    EXPECT_EQ(lire(entree), "[Desktop Entry]\nType=Application\nName=Tambrel\nExec=\"/opt/tambrel\" --demarrage\n");
    // One file in the folder: replacing leaves neither a second entry nor a temporary file beside
    // it.
    EXPECT_EQ(std::distance(fs::directory_iterator(entree.parent_path()), fs::directory_iterator()), 1);
}

// The first removal runs before even the autostart folder exists, the last one after the entry is
// gone; both must return without throwing.
TEST_F(EntreeDemarrage, RetirerLEntreeAbsenteNEstPasUneErreur) {
    supprimer_entree_demarrage("Tambrel");
    ecrire_entree_demarrage("Tambrel", "/opt/tambrel", {"--demarrage"});
    supprimer_entree_demarrage("Tambrel");
    EXPECT_FALSE(entree_demarrage_existe("Tambrel"));
    supprimer_entree_demarrage("Tambrel");
}

// The file is empty: its presence alone decides, and its content isn't checked.
TEST_F(EntreeDemarrage, NImporteQuelFichierDeCeNomCompteCommeActif) {
    fs::create_directories(dossier / "reglages" / "autostart");
    ecrire(dossier / "reglages" / "autostart" / "Tambrel.desktop", "");
    EXPECT_TRUE(entree_demarrage_existe("Tambrel"));
}

// With a plain file where the folder should be, the entry's path can't be reached. Unlike a
// missing folder, this makes removal throw too, while the existence question still answers false.
TEST_F(EntreeDemarrage, UnDossierAutostartInaccessibleFaitEchouerLesDeuxSens) {
    fs::create_directories(dossier / "reglages");
    ecrire(dossier / "reglages" / "autostart", "un fichier à la place du dossier");
    EXPECT_THROW(ecrire_entree_demarrage("Tambrel", "/opt/tambrel", {"--demarrage"}), tam_config::Erreur);
    EXPECT_THROW(supprimer_entree_demarrage("Tambrel"), tam_config::Erreur);
    EXPECT_FALSE(entree_demarrage_existe("Tambrel"));
}

// Without XDG_CONFIG_HOME the path falls back to `.config` under HOME. Without either there is no
// path: writing throws, but removing has nothing to do and succeeds.
TEST_F(EntreeDemarrage, SansXdgConfigHomeLEntreeVaSousLeDossierPersonnel) {
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(chemin_entree_demarrage("Tambrel"), dossier / "maison" / ".config" / "autostart" / "Tambrel.desktop");
    unsetenv("HOME");
    EXPECT_EQ(chemin_entree_demarrage("Tambrel"), std::nullopt);
    EXPECT_FALSE(entree_demarrage_existe("Tambrel"));
    EXPECT_THROW(ecrire_entree_demarrage("Tambrel", "/opt/tambrel", {"--demarrage"}), tam_config::Erreur);
    supprimer_entree_demarrage("Tambrel");
}

TEST(ProgrammesReglagesSon, LeBureauDeLaSessionPasseDAbordPuisPavucontrolPuisLesAutres) {
    struct Cas {
        const char* bureaux;
        // The expected start of the list, in order, each program joined to its arguments by
        // spaces; what follows it is left open.
        std::vector<std::string> premiers;
    };
    // A value may name several desktops separated by colons, and their programs come in that
    // order, as for "Budgie:GNOME". Case doesn't matter ("xfce"), and an empty or unknown name
    // starts with pavucontrol.
    const Cas cas[] = {
        {"GNOME", {"gnome-control-center sound", "pavucontrol", "pavucontrol-qt"}},
        {"ubuntu:GNOME", {"gnome-control-center sound", "pavucontrol"}},
        {"KDE", {"systemsettings kcm_pulseaudio", "pavucontrol"}},
        {"X-Cinnamon", {"cinnamon-settings sound", "pavucontrol"}},
        {"MATE", {"mate-volume-control", "pavucontrol"}},
        {"XFCE", {"pavucontrol", "pavucontrol-qt", "gnome-control-center sound"}},
        {"LXQt", {"pavucontrol-qt", "pavucontrol", "gnome-control-center sound"}},
        {"Budgie:GNOME", {"budgie-control-center sound", "gnome-control-center sound", "pavucontrol"}},
        {"xfce", {"pavucontrol", "pavucontrol-qt"}},
        {"", {"pavucontrol", "pavucontrol-qt", "gnome-control-center sound"}},
        {"Sway", {"pavucontrol", "pavucontrol-qt"}},
    };
    for (const Cas& c : cas) {
        std::vector<std::string> lignes;
        for (const auto& p : programmes_reglages_son(c.bureaux)) {
            std::string l = p.programme;
            for (const std::string& a : p.arguments) l += " " + a;
            lignes.push_back(l);
        }
        // Must stop the test: the range built below would otherwise run past the end of a shorter
        // list.
        ASSERT_GE(lignes.size(), c.premiers.size()) << c.bureaux;
        EXPECT_EQ(std::vector<std::string>(lignes.begin(), lignes.begin() + static_cast<long>(c.premiers.size())), c.premiers)
            << c.bureaux;
        // Every desktop's own settings are tried in the end, each once.
        for (const char* attendu : {"gnome-control-center sound", "systemsettings kcm_pulseaudio", "cinnamon-settings sound",
                                    "mate-volume-control", "pavucontrol-qt"})
            EXPECT_EQ(std::count(lignes.begin(), lignes.end(), attendu), 1) << c.bureaux << " " << attendu;
    }
}

// Programs are added from the least preferred to the most preferred, and the earlier ones stay.
// Each call must therefore pick the newcomer, which proves the order and not just that something
// was found.
TEST_F(ReglagesSon, LePremierProgrammeTrouveSurLeCheminEstLanceAvecSesArguments) {
    tam_tests::FauxProgrammes faux({}, true);
    unsetenv("XDG_CURRENT_DESKTOP");
    EXPECT_FALSE(ouvrir_reglages_son());

    // The latest call, once `n` have run: the path it was started through, then its arguments.
    const auto appel = [&](std::size_t n) {
        EXPECT_TRUE(faux.attendre_appels(n));
        // When the call never came, an empty text makes the comparison fail instead of reading the
        // last element of a list that may be empty.
        if (faux.liste().size() < n) return std::string();
        const tam_tests::AppelProgramme& a = faux.liste().back();
        std::string texte = a.programme + "|";
        // Every argument ends with a bar, so a program started with none gives its path and a
        // single bar.
        for (const std::string& argument : a.arguments) texte += argument + "|";
        return texte;
    };
    faux.ajouter("systemsettings");
    EXPECT_TRUE(ouvrir_reglages_son());
    EXPECT_EQ(appel(1), (faux.bin() / "systemsettings").string() + "|kcm_pulseaudio|");
    faux.ajouter("gnome-control-center");
    EXPECT_TRUE(ouvrir_reglages_son());
    EXPECT_EQ(appel(2), (faux.bin() / "gnome-control-center").string() + "|sound|");
    faux.ajouter("pavucontrol");
    EXPECT_TRUE(ouvrir_reglages_son());
    EXPECT_EQ(appel(3), (faux.bin() / "pavucontrol").string() + "|");
    // On MATE, MATE's own settings before pavucontrol.
    faux.ajouter("mate-volume-control");
    setenv("XDG_CURRENT_DESKTOP", "MATE", 1);
    EXPECT_TRUE(ouvrir_reglages_son());
    EXPECT_EQ(appel(4), (faux.bin() / "mate-volume-control").string() + "|");
    // The variable outlives the test in this process, so it is removed again.
    unsetenv("XDG_CURRENT_DESKTOP");
}
