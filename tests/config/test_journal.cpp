// The error journal, played in a child program: entries and their form, rotation, the capture of
// standard output and error, uncaught failures with their one alert, thread names, Ctrl+C, SIGTERM and SIGHUP.
#include "tests/outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <regex>
#include <vector>

// posix_spawn takes the child's environment as an explicit argument. lancer hands it this one, so
// the child sees the same variables as the test program. POSIX leaves the declaration to the
// program.
extern char** environ;

using tam_tests::DossierTemporaire;
using tam_tests::lire_fichier;
namespace fs = std::filesystem;

namespace {

// Once a child has ended, one of code and signal holds its result and the other keeps its default:
// a normal exit leaves signal at 0, a death by signal leaves code at -1.
struct Fin {
    int code = -1;   // exit code, or -1
    int signal = 0;  // the signal that ended it, or 0
    std::string sortie, erreur;
};

// Each test gets its own fixture, hence its own folder. Runs started within one test share that
// folder, so the journal grows from run to run unless the test removes it.
class Journal : public ::testing::Test {
protected:
    DossierTemporaire tmp;

    // Runs the child with the scenario, the folder and the argument as argv[1] to argv[3], and
    // waits for it to end. An omitted argument still arrives, as an empty string.
    Fin lancer(const std::string& scenario, const std::string& argument = "") {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string sortie = (tmp / "stdout.txt").string();
        const std::string erreur = (tmp / "stderr.txt").string();
        // O_TRUNC empties what an earlier run in the same test left, so Fin holds the output of
        // this run alone, unlike the journal.
        posix_spawn_file_actions_addopen(&actions, 1, sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, erreur.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args = {JOURNAL_ENFANT, scenario, tmp.chemin().string(), argument};
        std::vector<char*> argv;
        // argv points into the strings of args. It is filled once args is complete, and args must
        // stay untouched until posix_spawn returns.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // An ASSERT macro would not compile here: it returns without a value, and this method
        // returns a Fin.
        EXPECT_EQ(posix_spawn(&pid, JOURNAL_ENFANT, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int etat = 0;
        waitpid(pid, &etat, 0);
        Fin fin;
        if (WIFEXITED(etat)) fin.code = WEXITSTATUS(etat);
        if (WIFSIGNALED(etat)) fin.signal = WTERMSIG(etat);
        fin.sortie = lire_fichier(sortie);
        fin.erreur = lire_fichier(erreur);
        return fin;
    }

    std::string journal() const { return lire_fichier(tmp / "erreurs.txt"); }

    // The entries of the journal without their dates (an entry's inner lines follow its first).
    std::vector<std::string> entrees() const {
        // Static, so the pattern is compiled once for the many calls. It includes the blank after
        // the bracket: "[2024-01-02 03:04:05] après" leaves "après".
        static const std::regex date(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] )");
        std::vector<std::string> liste;
        std::string texte = journal();
        std::size_t debut = 0;
        while (debut < texte.size()) {
            std::size_t fin = texte.find('\n', debut);
            // A last line without its line ending still counts. debut then becomes size + 1, which
            // ends the loop.
            if (fin == std::string::npos) fin = texte.size();
            const std::string ligne = texte.substr(debut, fin - debut);
            std::smatch m;
            // A dated line opens an entry; an undated one is joined to the entry before it, as in
            // "rapport\nsur deux lignes". Undated lines ahead of the first date are dropped.
            if (std::regex_search(ligne, m, date)) liste.push_back(m.suffix());
            else if (!liste.empty()) liste.back() += "\n" + ligne;
            debut = fin + 1;
        }
        return liste;
    }
};

bool contient(const std::string& texte, const std::string& morceau) { return texte.find(morceau) != std::string::npos; }

// The frame lines of an entry's chain of calls, in the order they are written.
std::vector<std::string> cadres(const std::string& entree) {
    std::vector<std::string> liste;
    std::size_t debut = 0;
    while (debut < entree.size()) {
        std::size_t fin = entree.find('\n', debut);
        if (fin == std::string::npos) fin = entree.size();
        const std::string ligne = entree.substr(debut, fin - debut);
        // Two leading blanks tell a frame from the heading and the exception's own line, which
        // start at the margin.
        if (ligne.starts_with("  ")) liste.push_back(ligne);
        debut = fin + 1;
    }
    return liste;
}

} // namespace

TEST_F(Journal, RienNEstNoteAvantOuSansInstallation) {
    // A regular file holds the name "bloque", so no folder "sous" can be made beneath it. The
    // child must still exit with 0.
    tam_tests::ecrire_fichier(tmp / "bloque", "un fichier à la place du dossier");
    const Fin fin = lancer("avant");
    EXPECT_EQ(fin.code, 0);
    EXPECT_EQ(fin.sortie, "chemin:aucun\n[!] sur la console seulement\n");
    EXPECT_FALSE(fs::exists(tmp / "erreurs.txt"));
    EXPECT_FALSE(fs::exists(tmp / "bloque" / "sous"));
}

TEST_F(Journal, LesEntreesSontDateesEtSansBlancsFinaux) {
    ASSERT_EQ(lancer("entrees").code, 0);
    const std::string texte = journal();
    EXPECT_TRUE(std::regex_search(texte, std::regex(R"(^\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] ===== Tambrel 1\.0\.1 démarré  ·  .+  ·  .+ =====\n)")))
        << texte;
    const auto liste = entrees();
    // The opening banner is entry 0, here and in most tests below, so the scenario's own entries
    // start at index 1.
    ASSERT_EQ(liste.size(), 3u) << texte;
    // Blanks at the start of an entry are kept; those at its end are cut.
    EXPECT_EQ(liste[1], "  texte avec blancs");
    EXPECT_EQ(liste[2], "rapport\nsur deux lignes");
    EXPECT_TRUE(texte.ends_with("] rapport\nsur deux lignes\n"));
}

TEST_F(Journal, UnJournalSupprimeEstRecreeParLEntreeSuivante) {
    ASSERT_EQ(lancer("recree").code, 0);
    const auto liste = entrees();
    // One entry and no banner: recreating the file does not write the banner again.
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0], "après");
}

TEST_F(Journal, RotationAuDelaDeLaTailleMaximaleSeulement) {
    tam_tests::ecrire_fichier(tmp / "erreurs_ancien.txt", "génération précédente");
    // 524288 is 512 x 1024. A journal of exactly that size is not rotated: the new entry is added
    // to it, making it larger, and the older generation stays as it was.
    ASSERT_EQ(lancer("rotation", "524288").code, 0);
    EXPECT_EQ(lire_fichier(tmp / "erreurs_ancien.txt"), "génération précédente");
    EXPECT_GT(fs::file_size(tmp / "erreurs.txt"), 524288u);

    // The first run left a journal already over the limit, so the second must start without one.
    fs::remove(tmp / "erreurs.txt");
    ASSERT_EQ(lancer("rotation", "524289").code, 0);
    // One byte more and the whole file moves to erreurs_ancien.txt, replacing the generation
    // there, while the new entry starts a fresh journal.
    EXPECT_EQ(fs::file_size(tmp / "erreurs_ancien.txt"), 524289u);
    const auto liste = entrees();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0], "suivante");
}

TEST_F(Journal, LaCaptureGardeLesLignesDiagnosticEtToutLErreurStandard) {
    const Fin fin = lancer("flux");
    ASSERT_EQ(fin.code, 0);
    const auto liste = entrees();
    // From standard output, only lines whose text starts with "[!]" are expected, leading blanks
    // allowed. From standard error, every finished line that is not blank is. "second" is missing
    // because no line ending follows it.
    const std::vector<std::string> attendu = {"  [!] gardée", "erreur standard", "[!] Sauvegarde impossible : disque plein",
                                              "[!] par stdio 42", "premier"};
    ASSERT_EQ(liste.size(), attendu.size() + 1) << journal();
    EXPECT_EQ(std::vector<std::string>(liste.begin() + 1, liste.end()), attendu);
    // Everything still reaches the streams that were there before, in full.
    EXPECT_EQ(fin.sortie, "  [!] gardée\npas gardée\n   \n[!] Sauvegarde impossible : disque plein\n[!] par stdio 42\n");
    EXPECT_EQ(fin.erreur, "erreur standard\n\t \npremier\nsecond");
}

TEST_F(Journal, LeFluxCoupeLesLignesAuxSeulesFinsDeLigne) {
    ASSERT_EQ(lancer("sortie").code, 0);
    const auto liste = entrees();
    ASSERT_EQ(liste.size(), 3u) << journal();
    EXPECT_EQ(liste[1], "[!] un morceau");
    EXPECT_EQ(liste[2], "  [!] deux");
}

TEST_F(Journal, ChaqueEchecEstNoteEtLAlerteNeSonneQuUneFois) {
    ASSERT_EQ(lancer("exceptions").code, 0);
    const std::string texte = journal();
    const auto liste = entrees();
    // The banner and three failures: each failure is noted, though the alert file checked at the
    // end holds just the first.
    ASSERT_EQ(liste.size(), 4u) << texte;
    EXPECT_TRUE(liste[1].starts_with("!!! ERREUR !!!\n")) << liste[1];
    EXPECT_TRUE(liste[1].ends_with("\nstd::runtime_error: première")) << liste[1];
    EXPECT_TRUE(contient(liste[1], "Pile d'appels")) << liste[1];
    EXPECT_TRUE(liste[2].ends_with("\nstd::invalid_argument: seconde"));
    // A thrown value that is not a std::exception has no message, so its type name stands alone.
    EXPECT_TRUE(liste[3].ends_with("\nint")) << liste[3];
    // Outermost first: from the program's entry point down to its own failing code, with the
    // exported names resolved. What lies between depends on what the optimiser inlined.
    const std::vector<std::string> pile = cadres(liste[1]);
    // With two frames or more, front and back are different lines, so the two checks below cannot
    // both be met by one frame.
    ASSERT_GE(pile.size(), 2u) << liste[1];
    EXPECT_TRUE(contient(pile.front(), "journal_enfant(_start+")) << liste[1];
    EXPECT_TRUE(contient(pile.back(), "journal_enfant(")) << liste[1];
    EXPECT_FALSE(contient(liste[1], "pile_d_appels")) << liste[1];
    EXPECT_EQ(lire_fichier(tmp / "alertes.txt"), "ALERTE std::runtime_error: première\n");
}

TEST_F(Journal, UnEchecAvantLAlerteNeLaConsommePas) {
    ASSERT_EQ(lancer("alerte_tardive").code, 0);
    // The banner and two failures. The first failure came before the alert was in place; it is
    // noted all the same, and the alert goes to the second.
    EXPECT_EQ(entrees().size(), 3u);
    EXPECT_EQ(lire_fichier(tmp / "alertes.txt"), "ALERTE std::runtime_error: après l'alerte\n");
}

TEST_F(Journal, UnEchecDansUnFilPorteLeNomDuFil) {
    ASSERT_EQ(lancer("fil").code, 0);
    const auto liste = entrees();
    ASSERT_EQ(liste.size(), 3u) << journal();
    EXPECT_TRUE(liste[1].starts_with("!!! ERREUR DANS LE FIL MISEAJOUR !!!\n")) << liste[1];
    EXPECT_TRUE(liste[1].ends_with("std::runtime_error: réseau"));
    // A thread without a name is shown as "?".
    EXPECT_TRUE(liste[2].starts_with("!!! ERREUR DANS LE FIL ? !!!\n")) << liste[2];
}

TEST_F(Journal, UneExceptionQueRienNAttrapeEstNoteeAvantLaFin) {
    const Fin fin = lancer("terminate");
    // std::terminate ends in abort by default. Noting the failure must not turn that death into an
    // ordinary exit.
    EXPECT_EQ(fin.signal, SIGABRT);
    const auto liste = entrees();
    ASSERT_EQ(liste.size(), 2u) << journal();
    EXPECT_TRUE(liste[1].starts_with("!!! ERREUR !!!\n"));
    EXPECT_TRUE(liste[1].ends_with("std::logic_error: rien ne m'attrape"));
    EXPECT_TRUE(contient(fin.erreur, "std::logic_error: rien ne m'attrape"));
}

TEST_F(Journal, CtrlCQuitteSansRienNoter) {
    const Fin fin = lancer("sigint");
    // The child must die of SIGINT itself rather than exit with a code, so that its parent can
    // tell it was interrupted.
    EXPECT_EQ(fin.signal, SIGINT);
    EXPECT_EQ(entrees().size(), 1u) << journal();

    const Fin demande = lancer("sigint_rappel");
    EXPECT_EQ(demande.code, 0);
    EXPECT_EQ(entrees().size(), 2u) << journal(); // the second run's banner only
}

TEST_F(Journal, SIGTERMEtSIGHUPDemandentLaMemeFinQueCtrlC) {
    for (const int numero : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(numero);
        // Each signal starts with no journal. The two runs that follow add one banner each, which
        // gives the 2 entries counted at the end.
        fs::remove(tmp / "erreurs.txt");
        // With a quit request in place, the request runs and the process goes on to its own end.
        const Fin demande = lancer("signal_de_fin_rappel", std::to_string(numero));
        EXPECT_EQ(demande.signal, 0);
        EXPECT_EQ(demande.code, 0);
        // Without one, the signal ends the process at once, noting nothing but the banner.
        const Fin fin = lancer("signal_de_fin", std::to_string(numero));
        EXPECT_EQ(fin.signal, numero);
        EXPECT_EQ(entrees().size(), 2u) << journal();
    }
}
