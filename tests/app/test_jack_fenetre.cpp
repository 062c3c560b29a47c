// The main window built on the shared JACK test server (through PortAudio, as the program runs):
// with the cable's test client the audio starts on the soundboard page; without it the window
// opens on the settings page with the missing-cable line; closing it closes every stream.
#include "app/application.h"
#include "tests/app/fixture_fenetre.h"
#include "tests/harness/pilote_clients_jack.h"

#include "audio/decodage.h"
#include "audio/portaudio.h"
#include "audio/systeme_audio.h"

using tambrel::Fenetre;
using tam_i18n::t;
using namespace tam_tests;

namespace {

class SurServeurJack : public testing::Test {
protected:
    SurServeurJack() {
        fs::create_directories(tmp / "programme");
        tam_config::initialiser(tmp / "programme");
        tambrel::programme_filtre = TAMBREL;
        tam_audio::configurer_decodeur(TAMBREL);
    }
    // PortAudio's client leaves the server with the library, not with the streams: a client that
    // only dies with the process would hold the synchronous test server up for seconds.
    ~SurServeurJack() override { tam_audio::terminer_portaudio(); }
    // The devices are read at a device refresh: after the test clients exist.
    static void lire_appareils() {
        tam_audio::initialiser();
        tam_audio::rafraichir_audio();
    }

    DossierTemporaire tmp;
    Variable home{"HOME", tmp.chemin().string()};
    Variable xdg{"XDG_CONFIG_HOME", (tmp / "config").string()};
    Variable serveur{"JACK_DEFAULT_SERVER", SERVEUR_JACK};
    Variable pulse{"PULSE_SERVER", "unix:" + (tmp / "aucun").string()};
};

TEST_F(SurServeurJack, AvecLeCableLAudioDemarreEtLaFermetureFermeLesFlux) {
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0.25", "--ecoute", "Casque test", "2"});
    lire_appareils();
    // The dummy server's own "system" ports are devices too: the test's microphone is chosen.
    fs::create_directories(tam_config::CONFIG().parent_path());
    ecrire_fichier(tam_config::CONFIG(), R"({"micro": "Micro test", "casque": "Casque test"})");
    auto f = std::make_unique<Fenetre>();
    ASSERT_TRUE(f->moteur->en_marche()) << (f->moteur->erreur ? f->moteur->erreur->detail : "");
    EXPECT_FALSE(f->moteur->erreur);
    EXPECT_EQ(f->micro_nom, "Micro test");
    EXPECT_EQ(f->sortie_nom, "CABLE Input");
    EXPECT_EQ(f->casque_nom, "Casque test");
    EXPECT_NE(f->moteur->flux_casque, nullptr);
    EXPECT_EQ(f->page_courante, 0);
    EXPECT_TRUE(std::any_of(f->journal.begin(), f->journal.end(),
                            [&](const QString& l) { return l.mid(8) == t("audio_demarre", f->moteur->latence_ms); }));
    // The test microphone sends a constant: the engine hears it.
    ASSERT_TRUE(attendre([&] { return f->moteur->niveau_micro.load() > 0.2f; }));
    f->show();
    f->close();
    EXPECT_FALSE(f->moteur->en_marche());
    EXPECT_EQ(f->moteur->flux_casque, nullptr);
}

TEST_F(SurServeurJack, UnCableApparuApresLeDemarrageEstTrouveParLActualisationEtLeBipYArrive) {
    ClientsJack micro({"--micro", "Micro test", "0", "--ecoute", "Casque test", "2"});
    lire_appareils();
    fs::create_directories(tam_config::CONFIG().parent_path());
    ecrire_fichier(tam_config::CONFIG(), R"({"micro": "Micro test", "casque": "Casque test"})");
    auto f = std::make_unique<Fenetre>();
    std::unique_ptr<QScrollArea> page(f->page_reglages());
    ASSERT_FALSE(f->moteur->en_marche());
    EXPECT_EQ(f->combo_sortie->findData(QStringLiteral("CABLE Input")), -1);

    // The cable is made while the program runs; the page's refresh button finds it.
    ClientsJack cable({"--ecoute", "CABLE Input", "2"});
    QPushButton* actualiser = nullptr;
    for (QPushButton* b : page->findChildren<QPushButton*>())
        if (b->text() == t("actualiser")) actualiser = b;
    ASSERT_NE(actualiser, nullptr);
    actualiser->click();
    ASSERT_TRUE(f->moteur->en_marche()) << (f->moteur->erreur ? f->moteur->erreur->detail : "");
    EXPECT_EQ(f->sortie_nom, "CABLE Input");
    EXPECT_EQ(f->combo_sortie->currentText(), "✓ CABLE Input");
    EXPECT_EQ(f->combo_micro->currentText(), "Micro test");

    // The test beep: a 440 Hz tone at half of full scale, through the sounds' gain, into the cable.
    f->envoyer_bip();
    const float attendu = 0.5f * static_cast<float>(f->moteur->gain_sons.load());
    float crete = 0.0f;
    EXPECT_TRUE(attendre([&] {
        for (float v : cable.enregistrement("CABLE Input")) crete = std::max(crete, std::abs(v));
        return crete > 0.9f * attendu;
    }));
    EXPECT_LT(crete, 1.1f * attendu);
    f->close();
}

TEST_F(SurServeurJack, SansLeCableLaFenetreSOuvreSurLesReglages) {
    ClientsJack clients({"--micro", "Micro test", "0.25"});
    lire_appareils();
    auto f = std::make_unique<Fenetre>();
    EXPECT_FALSE(f->moteur->en_marche());
    EXPECT_EQ(f->moteur->erreur, (tam_audio::ErreurMoteur{"no_cable", ""}));
    EXPECT_EQ(f->page_courante, 1);
    EXPECT_EQ(f->journal.front().mid(8), t("err_no_cable"));
}

} // namespace
