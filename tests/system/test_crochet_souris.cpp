// The mouse filter, as the real executable started with "--crochet-souris" and driven through
// pipes on the test display; the mouse is moved and clicked by xdotool (XTEST).
#include "tests/harness/x11_outils.h"
#include "tests/outils/dossier_temporaire.h"
#include "tests/system/processus.h"

#include "tests/harness/fixture_pointeur.h"

#include <gtest/gtest.h>

// After GoogleTest: Xlib's macros (None, Bool) would otherwise break its headers.
#include <X11/Xlib.h>

#include <functional>
#include <thread>

using tam_harnais::xdotool;
using tam_tests::Enfant;
using namespace std::chrono_literals;

namespace {

const std::string ZEROS = "m 0 0 0 0 0 0";

// What the filter said so far: its answers in order and its last totals line.
struct Releve {
    std::vector<std::string> reponses;
    std::string totaux;
};

// Reads lines until `condition` holds or nothing comes for 3 s; false in that case.
bool lire_jusqu_a(Enfant& filtre, Releve& releve, const std::function<bool(const Releve&)>& condition) {
    while (!condition(releve)) {
        const std::optional<std::string> l = filtre.ligne();
        if (!l) return false;
        if (l->starts_with("m ")) releve.totaux = *l;
        else releve.reponses.push_back(*l);
    }
    return true;
}

bool totaux_egaux(Enfant& filtre, Releve& releve, const std::string& attendus) {
    return lire_jusqu_a(filtre, releve, [&](const Releve& r) { return r.totaux == attendus; });
}

bool reponses(Enfant& filtre, Releve& releve, std::size_t n) {
    return lire_jusqu_a(filtre, releve, [&](const Releve& r) { return r.reponses.size() >= n; });
}

// Lines that come within `delai`.
std::vector<std::string> lignes_pendant(Enfant& filtre, std::chrono::milliseconds delai) {
    std::vector<std::string> lignes;
    const auto limite = std::chrono::steady_clock::now() + delai;
    while (std::chrono::steady_clock::now() < limite) {
        if (auto l = filtre.ligne(std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now()))) {
            lignes.push_back(*l);
        }
    }
    return lignes;
}

class FiltreSouris : public tam_harnais::FixturePointeur {
protected:
    FiltreSouris() : FixturePointeur(500, 400) {}

    // Whether no other program holds the pointer: this client can grab it.
    bool pointeur_libre() {
        const bool libre = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                        None, None, CurrentTime) == GrabSuccess;
        XUngrabPointer(d, CurrentTime);
        XSync(d, False);
        return libre;
    }

};

} // namespace

TEST_F(FiltreSouris, AuDepartUneLigneDeZerosPuisRienTantQueRienNeChange) {
    Enfant f(TAMBREL, {"--crochet-souris"});
    EXPECT_EQ(f.ligne(), ZEROS);
    EXPECT_EQ(lignes_pendant(f, 200ms), std::vector<std::string>{});
}

TEST_F(FiltreSouris, ChaqueOnEstConfirmeEtLaSourisBloqueeEstComptee) {
    Enfant f(TAMBREL, {"--crochet-souris"});
    Releve r;
    f.ecrire("on\n");
    f.ecrire("on\n");
    ASSERT_TRUE(reponses(f, r, 2));
    EXPECT_EQ(r.reponses, (std::vector<std::string>{"ok", "ok"}));

    xdotool({"mousemove_relative", "--", "5", "-3"});
    xdotool({"mousemove_relative", "--", "-20", "10"});
    EXPECT_TRUE(totaux_egaux(f, r, "m -15 7 0 0 0 0")) << r.totaux;
    // Each click is a press and a release; only the presses count.
    xdotool({"click", "1", "click", "1", "click", "3", "click", "4", "click", "5", "click", "5", "click", "2"});
    EXPECT_TRUE(totaux_egaux(f, r, "m -15 7 2 1 1 2")) << r.totaux;
    EXPECT_EQ(curseur(), (std::pair{500, 400}));
    EXPECT_FALSE(pointeur_libre());

    f.ecrire("off\n");
    EXPECT_TRUE(tam_harnais::attendre([&] { return pointeur_libre(); }));
    xdotool({"mousemove_relative", "10", "10"});
    EXPECT_TRUE(tam_harnais::attendre([&] { return curseur() == std::pair{510, 410}; }));
    EXPECT_EQ(lignes_pendant(f, 150ms), std::vector<std::string>{});
}

TEST_F(FiltreSouris, LesCommandesSontRogneesEtSensiblesALaCasse) {
    Enfant f(TAMBREL, {"--crochet-souris"});
    Releve r;
    ASSERT_TRUE(totaux_egaux(f, r, ZEROS));
    f.ecrire("off\nON\n\nOn\nonn\n \t\v\f\n");
    EXPECT_EQ(lignes_pendant(f, 200ms), std::vector<std::string>{});
    EXPECT_TRUE(pointeur_libre());

    f.ecrire(" \ton \r\n");
    EXPECT_EQ(f.ligne(), "ok");
    EXPECT_EQ(lignes_pendant(f, 200ms), std::vector<std::string>{});
    EXPECT_FALSE(pointeur_libre());
    f.ecrire("\toff\r\n");
    EXPECT_TRUE(tam_harnais::attendre([&] { return pointeur_libre(); }));
}

TEST_F(FiltreSouris, OffPuisOnNeRemetRienAZero) {
    Enfant f(TAMBREL, {"--crochet-souris"});
    Releve r;
    f.ecrire("on\n");
    ASSERT_TRUE(reponses(f, r, 1));
    xdotool({"mousemove_relative", "7", "0"});
    xdotool({"click", "4", "click", "1"});
    ASSERT_TRUE(totaux_egaux(f, r, "m 7 0 1 0 1 0")) << r.totaux;

    f.ecrire("off\n");
    ASSERT_TRUE(tam_harnais::attendre([&] { return pointeur_libre(); }));
    // Free again: nothing is counted.
    xdotool({"click", "4"});
    xdotool({"mousemove_relative", "3", "3"});

    f.ecrire("on\n");
    ASSERT_TRUE(reponses(f, r, 2));
    xdotool({"mousemove_relative", "--", "-2", "4"});
    xdotool({"click", "4", "click", "3"});
    EXPECT_TRUE(totaux_egaux(f, r, "m 5 4 1 1 2 0")) << r.totaux;
    EXPECT_EQ(r.reponses, (std::vector<std::string>{"ok", "ok"}));
}

TEST_F(FiltreSouris, UnPointeurTenuParUnAutreProgrammeDonneErrEtUnOnSuivantReessaie) {
    ASSERT_EQ(XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                           CurrentTime),
              GrabSuccess);
    XSync(d, False);
    Enfant f(TAMBREL, {"--crochet-souris"});
    Releve r;
    f.ecrire("on\n");
    ASSERT_TRUE(reponses(f, r, 1));
    EXPECT_EQ(r.reponses.back(), "err");

    XUngrabPointer(d, CurrentTime);
    XSync(d, False);
    f.ecrire("on\n");
    ASSERT_TRUE(reponses(f, r, 2));
    EXPECT_EQ(r.reponses.back(), "ok");
}

TEST_F(FiltreSouris, LaFinDeLEntreeTermineAvecZeroEtRendLaSouris) {
    Enfant f(TAMBREL, {"--crochet-souris"});
    Releve r;
    f.ecrire("on\n");
    ASSERT_TRUE(reponses(f, r, 1));
    ASSERT_FALSE(pointeur_libre());
    f.fermer_entree();
    EXPECT_EQ(f.fin(3s), 0);
    EXPECT_TRUE(pointeur_libre());
}

TEST_F(FiltreSouris, QuitTermineAvecZeroSansLireLaSuite) {
    Enfant f(TAMBREL, {"--crochet-souris"});
    Releve r;
    f.ecrire("on\n");
    ASSERT_TRUE(reponses(f, r, 1));
    f.ecrire("quit\non\n");
    EXPECT_EQ(f.fin(3s), 0);
    EXPECT_TRUE(pointeur_libre());
    while (const auto l = f.ligne(100ms)) {
        if (!l->starts_with("m ")) r.reponses.push_back(*l);
    }
    EXPECT_EQ(r.reponses, std::vector<std::string>{"ok"});
}

TEST_F(FiltreSouris, QuandLeClientFermeLaSortieLEcritureSuivanteTermineLeFiltre) {
    Enfant f(TAMBREL, {"--crochet-souris"});
    Releve r;
    f.ecrire("on\n");
    ASSERT_TRUE(reponses(f, r, 1));
    f.fermer_sortie();
    xdotool({"mousemove_relative", "4", "4"});
    EXPECT_EQ(f.fin(3s), 0);
    EXPECT_TRUE(pointeur_libre());
}

TEST_F(FiltreSouris, LeFiltreSeTermineQuandSonParentMeurt) {
    // A shell starts the filter and ends when told; the test keeps the filter's input open, so
    // that only the end of its parent can end it.
    int entree[2], sortie[2], ordre[2];
    ASSERT_EQ(pipe2(entree, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(sortie, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(ordre, O_CLOEXEC), 0);
    std::optional<Enfant> parent;
    parent.emplace("/bin/sh", std::vector<std::string>{"-c", "\"$0\" --crochet-souris <&3 >&4 3<&- 4<&- 5<&- & read l <&5", TAMBREL},
                   std::vector<int>{entree[0], sortie[1], ordre[0]});
    close(entree[0]);
    close(sortie[1]);
    close(ordre[0]);
    pollfd p{sortie[0], POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 3000), 1);
    char tampon[64];
    ASSERT_GT(read(sortie[0], tampon, sizeof tampon), 0);

    ASSERT_EQ(write(ordre[1], "fin\n", 4), 4);
    EXPECT_EQ(parent->fin(3s), 0);
    // The filter's output ends with the filter.
    ASSERT_EQ(poll(&p, 1, 3000), 1);
    EXPECT_EQ(read(sortie[0], tampon, sizeof tampon), 0);
    close(entree[1]);
    close(sortie[0]);
    close(ordre[1]);
}

TEST(RoleFiltre, LaBasculeEstUnArgumentExactEnNImporteQuellePosition) {
    tam_tests::DossierTemporaire maison;
    tam_tests::DossierTemporaire runtime;
    const tam_tests::Variable home("HOME", maison.chemin().string());
    const tam_tests::Variable xdg("XDG_CONFIG_HOME", (maison / "config").string());
    const tam_tests::Variable run("XDG_RUNTIME_DIR", runtime.chemin().string());
    {
        Enfant f(TAMBREL, {"autre", "--crochet-souris"});
        EXPECT_EQ(f.ligne(), ZEROS);
        f.fermer_entree();
        EXPECT_EQ(f.fin(3s), 0);
    }
    // The filter role reads and writes no settings.
    EXPECT_TRUE(std::filesystem::is_empty(maison.chemin()));
    // Anything else starts the application, whose window only Ctrl+C ends here (once it listens as
    // the single copy, it has its handler).
    const tam_tests::Variable qpa("QT_QPA_PLATFORM", "offscreen");
    const tam_tests::Variable jack("JACK_DEFAULT_SERVER", "tambrel-aucun-serveur");
    // With a display and no session bus known, the bus library would try to start one.
    const tam_tests::Variable bus("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    for (const std::string argument : {"--crochet-sourisX", "x--crochet-souris", "--demarrage"}) {
        Enfant f(TAMBREL, {argument});
        // Not the filter's totals (the application may print a diagnostic line: the default wheel
        // key does not exist on this display's layout).
        EXPECT_NE(f.ligne(), std::optional<std::string>(ZEROS)) << argument;
        const auto limite = std::chrono::steady_clock::now() + 60s;
        auto ecoute = [&] {
            for (const auto& e : std::filesystem::directory_iterator(runtime.chemin()))
                if (e.is_socket()) return true;
            return false;
        };
        while (!ecoute() && std::chrono::steady_clock::now() < limite) std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(ecoute()) << argument;
        kill(f.pid(), SIGINT);
        EXPECT_EQ(f.fin(60s), 0) << argument;
        EXPECT_TRUE(std::filesystem::exists(maison / "config" / "Tambrel" / "padboard_config.json")) << argument;
    }
}
