// The mouse blocker on the test display, with filter processes written by the test (silent, "err",
// a late "ok", one that ignores "quit", odd lines) and with the real filter of the executable.
#include "system/bloqueur_souris.h"
#include "tests/harness/x11_outils.h"
#include "tests/outils/dossier_temporaire.h"
#include "tests/system/processus.h"

#include "tests/harness/fixture_pointeur.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) would otherwise break its headers.
#include <X11/Xlib.h>

#include <signal.h>

#include <thread>

using namespace tam_systeme;
using tam_harnais::attendre;
using tam_harnais::xdotool;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

using Clics = std::vector<ClicSouris>;
using Mouvement = std::pair<std::int64_t, std::int64_t>;

// Drives a blocker that hands the mouse to a child filter process over text lines and falls back
// to blocking locally when the filter does not confirm. Shell scripts play the filter in many
// cases: they read `on`, `off` and `quit` on standard input and may answer `ok`, `err` or totals
// lines starting with `m`. The fixture keeps scripts and journal in a temporary folder, and the
// tests compare the journal, the mode, the cursor and the input read back. Other cases run the
// TAMBREL executable and look for its filter among this process's children.
class Bloqueur : public tam_harnais::FixturePointeur {
protected:
    Bloqueur() : FixturePointeur(300, 250) {}

    // A filter written as a shell script; `$J` is its journal, one line per command it read.
    fs::path script(const std::string& corps) {
        // The counter gives each script its own file, while the journal is shared by all scripts
        // of one test.
        const fs::path chemin = dossier / ("filtre" + std::to_string(++n_scripts));
        tam_tests::ecrire_fichier(chemin, "#!/bin/sh\nJ='" + journal().string() + "'\n" + corps);
        fs::permissions(chemin, fs::perms::owner_all);
        return chemin;
    }
    fs::path journal() const { return dossier / "journal"; }
    std::vector<std::string> commandes() {
        std::vector<std::string> lignes;
        std::istringstream texte(tam_tests::lire_fichier(journal()));
        for (std::string l; std::getline(texte, l);) lignes.push_back(l);
        return lignes;
    }

    // Reads the clicks until `n` have come.
    static Clics clics(BloqueurSouris& b, std::size_t n) {
        Clics tous;
        attendre([&] {
            // Each call takes the waiting clicks out of the blocker, so they are gathered here
            // across polls. If the wait runs out, the shorter list is returned and the caller's
            // comparison fails.
            for (ClicSouris c : b.clics()) tous.push_back(c);
            return tous.size() >= n;
        });
        return tous;
    }

    tam_tests::DossierTemporaire dossier;
    int n_scripts = 0;
};

// Logs every command; answers "on" as `reponse_on` says.
std::string filtre_qui_note(const std::string& reponse_on) {
    // The answer is shell text pasted into the `on` branch: "echo ok" confirms, while ":" does
    // nothing and leaves the blocker waiting.
    return "while read -r l; do echo \"$l\" >> \"$J\"; case $l in on) " + reponse_on + ";; quit) exit 0;; esac; done\n";
}

} // namespace

TEST_F(Bloqueur, UnFiltreQuiConfirmeBloqueEnModeSepareUneSeuleFois) {
    BloqueurSouris b(script(filtre_qui_note("echo ok")));
    ASSERT_TRUE(b.demarrer());
    EXPECT_EQ(b.mode(), "separe");
    EXPECT_TRUE(b.actif());
    // A repeated start succeeds without a new command, and so does a repeated stop below: the
    // journal ends with one `on`, one `off` and one `quit`.
    EXPECT_TRUE(b.demarrer());
    b.arreter();
    EXPECT_EQ(b.mode(), std::nullopt);
    EXPECT_FALSE(b.actif());
    b.arreter();
    b.fermer();
    EXPECT_EQ(commandes(), (std::vector<std::string>{"on", "off", "quit"}));
}

TEST_F(Bloqueur, UnFiltreMuetCoute1_5SecondePuisLeBlocageLocalPrendLeRelais) {
    BloqueurSouris b(script(filtre_qui_note(":")));
    const auto debut = std::chrono::steady_clock::now();
    ASSERT_TRUE(b.demarrer(std::pair{700, 500}));
    const auto attente = std::chrono::steady_clock::now() - debut;
    // The bounds leave a margin on both sides of the 1.5 s wait for an answer.
    EXPECT_GE(attente, 1450ms);
    EXPECT_LT(attente, 2500ms);
    EXPECT_EQ(b.mode(), "local");
    EXPECT_EQ(curseur(), (std::pair{700, 500}));
    xdotool({"click", "1"});
    EXPECT_EQ(clics(b, 1), Clics{ClicSouris::gauche});

    b.arreter();
    EXPECT_EQ(b.mode(), std::nullopt);
    EXPECT_EQ(curseur(), (std::pair{300, 250}));
    // The unanswered "on" was withdrawn at once.
    EXPECT_EQ(commandes(), (std::vector<std::string>{"on", "off"}));
}

TEST_F(Bloqueur, UnFiltreQuiRepondErrPasseAuBlocageLocalSansAttendre) {
    BloqueurSouris b(script(filtre_qui_note("echo err")));
    const auto debut = std::chrono::steady_clock::now();
    ASSERT_TRUE(b.demarrer());
    // Well under the 1.5 s wait, so the refusal itself must have ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 1000ms);
    EXPECT_EQ(b.mode(), "local");
}

TEST_F(Bloqueur, UnOkQuiArriveApresLAttenteNeLaissePasLeFiltreBloquer) {
    // This filter blocks two seconds after each "on", as a slow one would.
    BloqueurSouris b(script("while read -r l; do case $l in on) sleep 2; echo bloque >> \"$J\"; echo ok;; "
                            "off) echo libre >> \"$J\";; esac; done\n"));
    // The wait ends while the script is still in its 2 s sleep, so the withdrawing `off` stays in
    // the pipe and is read only after the late `ok`. The journal therefore shows `bloque`, then
    // `libre`.
    ASSERT_TRUE(b.demarrer());
    EXPECT_EQ(b.mode(), "local");
    b.arreter();
    EXPECT_TRUE(attendre([&] { return commandes().size() >= 2; }));
    EXPECT_EQ(commandes(), (std::vector<std::string>{"bloque", "libre"}));
}

TEST_F(Bloqueur, LesLignesQueLeLecteurNeComprendPasSontIgnorees) {
    BloqueurSouris b(script("while read -r l; do case $l in on) echo 'ok en plus'; echo 'm 10 20 2 1 0 1'; "
                            "echo 'm 1 2 3 4 5 6 7'; echo 'm 1 2 3 4 5'; echo '   '; echo 'x 1 2 3 4 5 6';; quit) exit 0;; esac; done\n"));
    ASSERT_TRUE(b.demarrer());
    // No other line of the script holds an `ok`, so it is "ok en plus", with its extra words, that
    // confirms.
    EXPECT_EQ(b.mode(), "separe");
    std::this_thread::sleep_for(300ms);
    // Only `m 10 20 2 1 0 1` has exactly six numbers: movement 10, 20, then two left clicks, one
    // right, no wheel up and one wheel down. The lines with seven or five numbers, the blank one
    // and the `x` one add nothing.
    EXPECT_EQ(b.mouvement(), (Mouvement{10, 20}));
    EXPECT_EQ(b.clics(), (Clics{ClicSouris::gauche, ClicSouris::gauche, ClicSouris::droit, ClicSouris::molette_bas}));
    // Reading takes what has accumulated, so a second read with no new input gives zero and an
    // empty list.
    EXPECT_EQ(b.mouvement(), (Mouvement{0, 0}));
    EXPECT_EQ(b.clics(), Clics{});
}

TEST_F(Bloqueur, UnTotalIlisibleArreteLeLecteur) {
    BloqueurSouris b(script("while read -r l; do case $l in on) echo ok; echo 'm 1 1 0 0 0 0'; echo 'm 2 x 0 0 0 0'; "
                            "echo 'm 9 9 9 9 9 9';; quit) exit 0;; esac; done\n"));
    ASSERT_TRUE(b.demarrer());
    std::this_thread::sleep_for(300ms);
    // The `x` in the second totals line ends the reading: the 1, 1 before it is kept, and the
    // well-formed line of 9s after it is not counted.
    EXPECT_EQ(b.mouvement(), (Mouvement{1, 1}));
    EXPECT_EQ(b.clics(), Clics{});
}

TEST_F(Bloqueur, UnFiltreQuiIgnoreQuitEstTueApresUneSeconde) {
    // The script records its own pid, ignores TERM and INT, and swallows every line it reads, so
    // neither `quit` nor a polite signal ends it.
    BloqueurSouris b(script("echo $$ > \"$J\"\ntrap '' TERM INT\nwhile read -r l; do :; done\n"));
    b.prechauffer();
    ASSERT_TRUE(attendre([&] { return commandes().size() == 1; }));
    const pid_t pid = std::stoi(commandes().front());

    const auto debut = std::chrono::steady_clock::now();
    b.fermer();
    const auto duree = std::chrono::steady_clock::now() - debut;
    EXPECT_GE(duree, 950ms);
    EXPECT_LT(duree, 2000ms);
    // Signal 0 only tests whether the pid exists. ESRCH also shows that the process was reaped,
    // since a zombie would still be found.
    EXPECT_EQ(kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);

    const auto encore = std::chrono::steady_clock::now();
    b.fermer();
    EXPECT_LT(std::chrono::steady_clock::now() - encore, 100ms);
}

TEST_F(Bloqueur, UnFiltreImpossibleALancerLeDitEtLeBlocageLocalPrendLeRelais) {
    // No file of this name is created, so the launch fails with ENOENT, whose system text ends the
    // message expected below.
    BloqueurSouris b(dossier / "absent");
    testing::internal::CaptureStdout();
    ASSERT_TRUE(b.demarrer());
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sortie, "[!] Filtre souris impossible à lancer : No such file or directory\n");
    EXPECT_EQ(b.mode(), "local");
}

TEST_F(Bloqueur, SiRienNeBloqueLeCurseurRevientEtLeModeResteVide) {
    // With the pointer held here and a filter that answers `err`, both ways of blocking fail.
    ASSERT_EQ(XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess);
    XSync(d, False);
    BloqueurSouris b(script(filtre_qui_note("echo err")));
    // The grab of another program holds the cursor too: the centre cannot be reached.
    EXPECT_FALSE(b.demarrer(std::pair{700, 500}));
    EXPECT_EQ(b.mode(), std::nullopt);
    EXPECT_FALSE(b.actif());
    EXPECT_EQ(b.mouvement(), (Mouvement{0, 0}));
    EXPECT_EQ(b.clics(), Clics{});
    XUngrabPointer(d, CurrentTime);
    XSync(d, False);
    EXPECT_EQ(curseur(), (std::pair{300, 250}));
}

TEST_F(Bloqueur, LeVraiFiltreBloqueLitLaSourisEtRendLeCurseur) {
    BloqueurSouris b(TAMBREL);
    b.prechauffer();
    ASSERT_TRUE(b.demarrer(std::pair{700, 500}));
    EXPECT_EQ(b.mode(), "separe");
    EXPECT_EQ(curseur(), (std::pair{700, 500}));
    // The early start and the opening must share one filter process.
    EXPECT_EQ(tam_tests::filtres_enfants().size(), 1u);

    xdotool({"mousemove_relative", "--", "6", "-4"});
    xdotool({"click", "3", "click", "1", "click", "5", "click", "4", "click", "1"});
    // Clicks come back grouped by kind, not in the order pressed, because the filter reports
    // totals: buttons 3, 1, 5, 4, 1 read as left, left, right, wheel up, wheel down.
    EXPECT_EQ(clics(b, 5), (Clics{ClicSouris::gauche, ClicSouris::gauche, ClicSouris::droit, ClicSouris::molette_haut,
                                  ClicSouris::molette_bas}));
    EXPECT_EQ(b.mouvement(), (Mouvement{6, -4}));
    EXPECT_EQ(curseur(), (std::pair{700, 500}));

    b.arreter();
    EXPECT_EQ(curseur(), (std::pair{300, 250}));
    xdotool({"mousemove_relative", "10", "10"});
    EXPECT_TRUE(attendre([&] { return curseur() == std::pair{310, 260}; }));

    // The totals of the filter keep growing; a new blocking counts from its start.
    ASSERT_TRUE(b.demarrer());
    // Leaves time for totals lines to arrive; the 6, -4 and the five clicks of the first blocking
    // must not be counted again.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(b.mouvement(), (Mouvement{0, 0}));
    EXPECT_EQ(b.clics(), Clics{});
    b.fermer();
    EXPECT_TRUE(tam_tests::filtres_enfants().empty());
}

TEST_F(Bloqueur, UnNouveauFiltreRepartDeZero) {
    BloqueurSouris b(TAMBREL);
    ASSERT_TRUE(b.demarrer());
    ASSERT_EQ(b.mode(), "separe");
    xdotool({"mousemove_relative", "30", "0"});
    xdotool({"click", "1"});
    ASSERT_EQ(clics(b, 1), Clics{ClicSouris::gauche});
    // Reading the movement also resets it, so this passes only when one single read returns the
    // whole 30.
    ASSERT_TRUE(attendre([&] { return b.mouvement() == Mouvement{30, 0}; }));

    // The filter ends while the wheel is closed; the next opening starts another one.
    b.arreter();
    const std::vector<pid_t> filtres = tam_tests::filtres_enfants();
    ASSERT_EQ(filtres.size(), 1u);
    kill(filtres.front(), SIGKILL);
    // The check does not reap the child, which leaves its end for the blocker to discover at the
    // next start.
    ASSERT_TRUE(attendre([&] { return tam_tests::enfant_fini(filtres.front()); }));

    ASSERT_TRUE(b.demarrer());
    ASSERT_EQ(b.mode(), "separe");
    EXPECT_NE(tam_tests::filtres_enfants(), filtres);
    xdotool({"mousemove_relative", "5", "0"});
    xdotool({"click", "1"});
    EXPECT_EQ(clics(b, 1), Clics{ClicSouris::gauche});
    // The new filter counts from zero. Measured against the old total of 30, its 5 would come out
    // as -25.
    EXPECT_EQ(b.mouvement(), (Mouvement{5, 0}));
}

TEST_F(Bloqueur, LeDemarrageAnticipeEtLaPremiereOuvertureNeLancentQuUnFiltre) {
    // Each round destroys its blocker at the closing brace, so a filter that outlived it would
    // raise the next round's count to 2.
    for (int essai = 0; essai < 3; ++essai) {
        BloqueurSouris b(TAMBREL);
        b.prechauffer();
        ASSERT_TRUE(b.demarrer());
        EXPECT_EQ(tam_tests::filtres_enfants().size(), 1u) << essai;
    }
}
