// The real executable ended by a signal while it holds the game's talk key for a clip: on a display
// of the test's own (the keyboard service and XTEST) and the shared JACK test server (the cable and
// a microphone of the test). SIGTERM ends it through the window's close: the key comes up at once,
// the use of the clip is written, and the program exits with 0. SIGKILL leaves the key down: the
// next copy of the program that meets the record of it releases it, the one that then runs or a
// second copy on that display, and none ever releases the key of a run that lives.
#include "tests/app/fixture_jack_x11.h"
#include "tests/audio/fichiers_son.h"
#include "tests/harness/pilote_clients_jack.h"
#include "tests/system/processus.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <optional>
#include <stdexcept>
#include <thread>

// After Qt and GoogleTest.
#include "tests/harness/fenetre_frappe_x11.h"

using namespace tam_tests;
using namespace std::chrono_literals;

namespace {

using Horloge = std::chrono::steady_clock;

class FinParSignal : public FenetreJackX11 {
protected:
    void SetUp() override {
        demarrer_affichage("us");
        fs::create_directories(tmp / "run");
        ::chmod((tmp / "run").c_str(), 0700);
    }
    fs::path reglages() const { return tmp / "config" / "Tambrel" / "padboard_config.json"; }
    fs::path journal() const { return reglages().parent_path() / "erreurs.txt"; }
    std::string texte_journal() const { return fs::exists(journal()) ? lire_fichier(journal()) : std::string(); }

    // A sound of `secondes` on the wheel, which is the view at the start (a hotkey plays the sounds
    // of the view), with the hotkey F8; the game's key "n". The wheel key is one that the US layout
    // does not know: its journal line says that a window listens.
    void preparer(int secondes) {
        fs::create_directories(audio() / "Cat");
        ecrire_wav(audio() / "Cat" / "son.wav", 48000, 2,
                   std::vector<std::int16_t>(static_cast<std::size_t>(secondes) * 48000 * 2, 4000));
        fs::create_directories(reglages().parent_path());
        ecrire_fichier(reglages(), R"({"micro": "Micro test", "ptt": "n", "ptt_delai": 150, "ptt_maintien": 300, "roue_touche": "é",
                                      "meta": {"Cat/son.wav": {"touche": "f8", "roue": 0}}})");
    }
    // How many runs of the program had their window listening so far.
    std::size_t fenetres_a_l_ecoute() const {
        const std::string texte = texte_journal();
        std::size_t n = 0;
        for (auto i = texte.find("Touche de la roue"); i != std::string::npos; i = texte.find("Touche de la roue", i + 1)) ++n;
        return n;
    }
    bool attendre_fenetres(std::size_t n) {
        return attendre([&] { return fenetres_a_l_ecoute() >= n; }, 60000);
    }
    // The sound played by its hotkey on the display that DISPLAY names; true once the game's key
    // is down there.
    static bool jouer_au_clavier(tam_harnais::EtatClavier& ecran) {
        tam_harnais::taper("F8");
        return tam_harnais::attendre([&] { return ecran.enfoncee("n"); }, 30000ms);
    }
    // As SIGKILL ends a program: no close, no release.
    static void tuer(Enfant& programme) {
        ::kill(programme.pid(), SIGKILL);
        programme.fin(10s);
    }

    Variable run{"XDG_RUNTIME_DIR", (tmp / "run").string()};
    Variable qpa{"QT_QPA_PLATFORM", "xcb"};
};

// A second display of the test's own, where the same user runs a second desktop session; its keys
// released and the server stopped at the end.
class AutreAffichage {
public:
    explicit AutreAffichage(fs::path etat) : etat_(std::move(etat)) {
        if (tam_harnais::executer("bash", {SCRIPT_X11, "demarrer", etat_.string()}) != 0) throw std::runtime_error("Xvfb");
        nom_ = ":" + lire_fichier(etat_ / "display");
    }
    ~AutreAffichage() {
        {
            Variable la_bas("DISPLAY", nom_);
            tam_harnais::relacher_toutes_les_touches();
        }
        tam_harnais::executer("bash", {SCRIPT_X11, "arreter", etat_.string()});
    }
    AutreAffichage(const AutreAffichage&) = delete;
    AutreAffichage& operator=(const AutreAffichage&) = delete;
    const std::string& nom() const { return nom_; }

private:
    fs::path etat_;
    std::string nom_;
};

TEST_F(FinParSignal, SIGTERMPendantUnSonRelacheLaToucheDuJeuEtEcritLUtilisationDuSon) {
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0"});
    // Three seconds: the signal comes while it plays.
    preparer(3);
    tam_harnais::FenetreFrappe frappe("n");
    tam_harnais::EtatClavier ecran;
    Enfant programme(TAMBREL, {});

    // The hotkeys are hooked just before the wheel key.
    ASSERT_TRUE(attendre_fenetres(1));
    frappe.prendre_focus();
    tam_harnais::taper("F8");
    const auto appui = Horloge::now();
    ASSERT_TRUE(tam_harnais::attendre([&] { return ecran.enfoncee("n"); }, 30000ms)) << texte_journal();
    std::this_thread::sleep_until(appui + 300ms);
    ASSERT_TRUE(ecran.enfoncee("n"));

    const auto signal = Horloge::now();
    ::kill(programme.pid(), SIGTERM);
    ASSERT_TRUE(tam_harnais::attendre([&] { return !ecran.enfoncee("n"); }, 5000ms));
    // The 3 s sound would keep it down for 3 s more: the close released it (a bound that a loaded
    // machine running the sanitizers still keeps).
    EXPECT_LE(Horloge::now() - signal, 1000ms);
    EXPECT_EQ(programme.fin(60s), 0);

    // One press and one release reached the focused program, and the use is on disk.
    EXPECT_EQ(frappe.appuis(), 1);
    EXPECT_EQ(frappe.relaches(), 1);
    const auto cfg = nlohmann::json::parse(lire_fichier(reglages()));
    EXPECT_EQ(cfg["meta"]["Cat/son.wav"].value("utilisations", 0), 1) << cfg["meta"].dump();
}

TEST_F(FinParSignal, SIGKILLLaisseLaToucheQueLeDemarrageSuivantRelacheSansToucherACelleDUnRunVivant) {
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0"});
    // Long enough to play through a second copy's whole start.
    preparer(40);
    tam_harnais::EtatClavier ecran;
    Enfant premier(TAMBREL, {});
    ASSERT_TRUE(attendre_fenetres(1)) << texte_journal();
    ASSERT_TRUE(jouer_au_clavier(ecran)) << texte_journal();

    // A second copy meets the record of the first, which lives and holds the key for its sound.
    {
        Enfant seconde(TAMBREL, {});
        ASSERT_EQ(seconde.fin(60s), 0);
    }
    EXPECT_TRUE(ecran.enfoncee("n"));

    tuer(premier);
    ASSERT_TRUE(ecran.enfoncee("n"));
    Enfant suivant(TAMBREL, {});
    EXPECT_TRUE(tam_harnais::attendre([&] { return !ecran.enfoncee("n"); }, 60000ms)) << texte_journal();
    ::kill(suivant.pid(), SIGTERM);
    EXPECT_EQ(suivant.fin(60s), 0);
}

TEST_F(FinParSignal, UneSecondeCopieRelacheLaToucheQuUnRunTueALaisseeSurSonAffichage) {
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0"});
    preparer(40);
    AutreAffichage autre(tmp / "x11-autre");
    std::optional<tam_harnais::EtatClavier> ecran_autre;
    {
        // The run that is killed plays on the other display.
        Variable la_bas("DISPLAY", autre.nom());
        ecran_autre.emplace();
        Enfant tue(TAMBREL, {});
        ASSERT_TRUE(attendre_fenetres(1)) << texte_journal();
        ASSERT_TRUE(jouer_au_clavier(*ecran_autre)) << texte_journal();
        tuer(tue);
    }
    ASSERT_TRUE(ecran_autre->enfoncee("n"));

    // The copy that runs from now on is on this display: the other display's record is not its own.
    Enfant ici(TAMBREL, {});
    ASSERT_TRUE(attendre_fenetres(2)) << texte_journal();
    EXPECT_TRUE(ecran_autre->enfoncee("n"));

    // A copy started on the other display hands over to it, and first releases the key there.
    {
        Variable la_bas("DISPLAY", autre.nom());
        Enfant seconde(TAMBREL, {});
        EXPECT_EQ(seconde.fin(60s), 0);
    }
    EXPECT_TRUE(tam_harnais::attendre([&] { return !ecran_autre->enfoncee("n"); }, 5000ms));
    ::kill(ici.pid(), SIGTERM);
    EXPECT_EQ(ici.fin(60s), 0);
}

} // namespace
