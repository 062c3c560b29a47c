// The play road for real: a sound hotkey pressed through XTEST on a display of the test's own, the
// real keyboard service and hotkeys, the engine on the shared JACK test server through PortAudio,
// and the game's push-to-talk key read back from the display while the sound goes into the cable.
#include "tests/app/fixture_jack_x11.h"
#include "tests/audio/fichiers_son.h"
#include "tests/harness/pilote_clients_jack.h"

#include "audio/systeme_audio.h"
#include "plateforme/clavier.h"

#include <atomic>
#include <thread>

// After Qt and GoogleTest.
#include "tests/harness/fenetre_frappe_x11.h"

using tambrel::Fenetre;
using namespace tam_tests;

namespace {

using Horloge = std::chrono::steady_clock;

double secondes(Horloge::time_point a, Horloge::time_point b) { return std::chrono::duration<double>(b - a).count(); }

class LectureJack : public FenetreJackX11 {
protected:
    void SetUp() override { demarrer_affichage("us"); }
};

TEST_F(LectureJack, UnRaccourciJoueDansLeCablePendantQueLaToucheDuJeuEstTenueAvantEtApresLeSon) {
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0"});
    tam_audio::initialiser();
    tam_audio::rafraichir_audio();
    fs::create_directories(audio() / "Cat");
    // Half a second of a constant quarter of full scale.
    ecrire_wav(audio() / "Cat" / "son.wav", 48000, 2, std::vector<std::int16_t>(48000, 8192));
    fs::create_directories(tam_config::CONFIG().parent_path());
    ecrire_fichier(tam_config::CONFIG(), R"({"micro": "Micro test", "ptt": "n", "ptt_delai": 150, "ptt_maintien": 300,
                                            "meta": {"Cat/son.wav": {"touche": "f8"}}})");
    auto kb = tam_plateforme::ouvrir_clavier();
    ASSERT_NE(kb, nullptr);
    tambrel::keyboard = kb.get();
    auto f = std::make_unique<Fenetre>();
    ASSERT_TRUE(f->moteur->en_marche()) << (f->moteur->erreur ? f->moteur->erreur->detail : "");
    const auto son = f->bib->sons.trouver("Cat/son.wav");
    ASSERT_TRUE(son);
    f->vue = "Cat";
    f->liste_vue = {son};
    f->cache->obtenir(*son);

    // A thread of its own reads the display's key state and the engine's mix every half
    // millisecond, each reading framed by the times before and after it, while the window runs.
    struct Lecture {
        Horloge::time_point avant, apres;
        bool joue, bas;
    };
    std::vector<Lecture> lectures;
    std::atomic<bool> fini{false};
    tam_harnais::EtatClavier ecran;
    ASSERT_FALSE(ecran.enfoncee("n"));
    const auto appui_raccourci = Horloge::now();
    tam_harnais::taper("F8");
    std::thread lecteur([&] {
        bool vu_bas = false;
        const auto limite = Horloge::now() + std::chrono::seconds(10);
        while (Horloge::now() < limite) {
            Lecture l;
            l.avant = Horloge::now();
            l.joue = f->moteur->actif();
            l.bas = ecran.enfoncee("n");
            l.apres = Horloge::now();
            lectures.push_back(l);
            vu_bas = vu_bas || l.bas;
            if (vu_bas && !l.bas && !l.joue) break;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        fini = true;
    });
    while (!fini) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    lecteur.join();

    const auto premier = std::find_if(lectures.begin(), lectures.end(), [](const Lecture& l) { return l.joue; });
    ASSERT_NE(premier, lectures.end());
    const auto dernier = std::find_if(lectures.rbegin(), lectures.rend(), [](const Lecture& l) { return l.joue; });
    ASSERT_FALSE(lectures.back().bas) << "la touche du jeu est restée enfoncée";
    // The key is down at every reading that finds the sound in the mix, and went down first.
    EXPECT_TRUE(std::all_of(lectures.begin(), lectures.end(), [](const Lecture& l) { return !l.joue || l.bas; }));
    EXPECT_TRUE(std::any_of(lectures.begin(), premier, [](const Lecture& l) { return l.bas; }));
    // The sound reaches the mix no sooner than the push-to-talk delay after the hotkey.
    EXPECT_GE(secondes(appui_raccourci, premier->apres), 0.15);
    // The key comes up once the hold after the last block that played the sound has passed,
    // counted from a 20 ms tick (so up to one tick sooner). The frames of the readings make both
    // bounds safe from a reading that comes late.
    const auto haut = std::find_if(dernier.base(), lectures.end(), [](const Lecture& l) { return !l.bas; });
    ASSERT_NE(haut, lectures.end());
    EXPECT_GE(secondes(dernier->avant, haut->apres), 0.3 - 0.025);
    EXPECT_FALSE(f->ptt_enfonce);

    // The cable got the sound, whole, once: a quarter of full scale at the sound's volume and the
    // sounds gain, on both channels.
    const auto niveau = static_cast<float>(0.25 * son->volume() * f->moteur->gain_sons.load());
    const std::vector<float> cable = clients.enregistrement("CABLE Input");
    std::size_t trames = 0;
    for (std::size_t i = 0; i + 1 < cable.size(); i += 2) {
        if (std::abs(cable[i] - niveau) < 0.005f && std::abs(cable[i + 1] - niveau) < 0.005f) ++trames;
    }
    // A loaded server that missed cycles may have lost some of them; never more than it played.
    if (clients.trous() == 0) {
        EXPECT_EQ(trames, 24000u);
    } else {
        EXPECT_LE(trames, 24000u);
        EXPECT_GE(trames, 12000u);
    }
    f->close();
}

TEST_F(LectureJack, UnSonDUneSecondeArriveDansUneZoneDeTexteCommeUnSeulAppuiDeLaToucheDuJeu) {
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0"});
    tam_audio::initialiser();
    tam_audio::rafraichir_audio();
    fs::create_directories(audio() / "Cat");
    ecrire_wav(audio() / "Cat" / "son.wav", 48000, 2, std::vector<std::int16_t>(2 * 48000, 4000));
    fs::create_directories(tam_config::CONFIG().parent_path());
    ecrire_fichier(tam_config::CONFIG(), R"({"micro": "Micro test", "ptt": "n", "ptt_delai": 100, "ptt_maintien": 200,
                                            "meta": {"Cat/son.wav": {"touche": "f8"}}})");
    auto kb = tam_plateforme::ouvrir_clavier();
    ASSERT_NE(kb, nullptr);
    tambrel::keyboard = kb.get();
    auto f = std::make_unique<Fenetre>();
    ASSERT_TRUE(f->moteur->en_marche()) << (f->moteur->erreur ? f->moteur->erreur->detail : "");
    f->vue = "Cat";
    f->liste_vue = {f->bib->sons.trouver("Cat/son.wav")};
    // A chat box of another program has the focus while the clip plays.
    tam_harnais::FenetreFrappe frappe("n");
    tam_harnais::EtatClavier ecran;
    tam_harnais::taper("F8");
    ASSERT_TRUE(attendre([&] { return ecran.enfoncee("n"); }, 30000));
    ASSERT_TRUE(attendre([&] { return !ecran.enfoncee("n") && !f->ptt_enfonce; }, 30000));
    EXPECT_TRUE(attendre([&] { return frappe.relaches() == 1; }, 2000));
    EXPECT_EQ(frappe.appuis(), 1);
    f->close();
}

} // namespace
