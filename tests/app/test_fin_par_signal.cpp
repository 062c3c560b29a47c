// The real executable ended by SIGTERM while it holds the game's talk key for a clip: on a display
// of the test's own (the keyboard service and XTEST) and the shared JACK test server (the cable and
// a microphone of the test). The end is the window's close: the key comes up at once, the use of
// the clip is written, and the program exits with 0.
#include "tests/app/fixture_jack_x11.h"
#include "tests/audio/fichiers_son.h"
#include "tests/harness/pilote_clients_jack.h"
#include "tests/system/processus.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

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
    Variable run{"XDG_RUNTIME_DIR", (tmp / "run").string()};
    Variable qpa{"QT_QPA_PLATFORM", "xcb"};
};

TEST_F(FinParSignal, SIGTERMPendantUnSonRelacheLaToucheDuJeuEtEcritLUtilisationDuSon) {
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0"});
    fs::create_directories(audio() / "Cat");
    // Three seconds: the signal comes while it plays. On the wheel, which is the view at the start
    // (a hotkey plays the sounds of the view).
    ecrire_wav(audio() / "Cat" / "son.wav", 48000, 2, std::vector<std::int16_t>(3 * 48000 * 2, 4000));
    const fs::path reglages = tmp / "config" / "Tambrel" / "padboard_config.json";
    fs::create_directories(reglages.parent_path());
    ecrire_fichier(reglages, R"({"micro": "Micro test", "ptt": "n", "ptt_delai": 150, "ptt_maintien": 300, "roue_touche": "é",
                                "meta": {"Cat/son.wav": {"touche": "f8", "roue": 0}}})");
    tam_harnais::FenetreFrappe frappe("n");
    tam_harnais::EtatClavier ecran;
    Enfant programme(TAMBREL, {});

    // The hotkeys are hooked just before the wheel key, whose name this layout does not know: its
    // journal line says that the window listens.
    const fs::path journal = reglages.parent_path() / "erreurs.txt";
    ASSERT_TRUE(attendre([&] { return fs::exists(journal) && lire_fichier(journal).find("Touche de la roue") != std::string::npos; },
                         60000));
    frappe.prendre_focus();
    tam_harnais::taper("F8");
    const auto appui = Horloge::now();
    ASSERT_TRUE(tam_harnais::attendre([&] { return ecran.enfoncee("n"); }, 30000ms)) << lire_fichier(journal);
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
    const auto cfg = nlohmann::json::parse(lire_fichier(reglages));
    EXPECT_EQ(cfg["meta"]["Cat/son.wav"].value("utilisations", 0), 1) << cfg["meta"].dump();
}

} // namespace
