// End to end on the test JACK server: the engine opens its streams through the JACK layer on test
// devices ("CABLE Input", a microphone sending a constant, a headset) and the samples that reach
// the cable and the headset are checked.
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "../harness/pilote_clients_jack.h"
#include "../outils/attente.h"
#include "../outils/dossier_temporaire.h"
#include "enregistrement.h"
#include "outils_audio.h"

#include <gtest/gtest.h>

using namespace tam_audio;
using tam_tests::attendre;
using tam_tests::attendre_encore;
using tam_tests::ClientsJack;
using tam_tests::AppareilsLus;
using tam_tests::Trame;
using tam_tests::egale;
using tam_tests::series;

namespace {

// Every test speaks to the shared test server, never to a real one.
class BoutEnBout : public testing::Test {
protected:
    tam_tests::Variable serveur{"JACK_DEFAULT_SERVER", SERVEUR_JACK};
};

} // namespace

TEST_F(BoutEnBout, LeCableRecoitLeMicroPlusLesSonsEtLeCasqueLesSonsSeuls) {
    // The cable buffers 20 ms and the microphone 10 ms, as devices report.
    ClientsJack clients({"--latence", "960", "--ecoute", "CABLE Input", "2", "--latence", "480", "--micro", "Micro test",
                         "0.25", "--latence", "0", "--ecoute", "Casque test", "2"});
    AppareilsLus lus;
    const ListeAppareils entrees = lister(true);
    const ListeAppareils sorties = lister(false);
    EXPECT_EQ(choix_auto_sortie(sorties), "CABLE Input");
    const auto micro = trouver(entrees, "Micro test");
    const auto cable = trouver(sorties, "CABLE Input");
    const auto casque = trouver(sorties, "Casque test");
    ASSERT_TRUE(micro && cable && casque);

    Moteur m;
    m.gain_micro = 0.5;
    ASSERT_TRUE(m.demarrer(micro, cable, casque)) << testing::PrintToString(m.erreur);
    EXPECT_EQ(m.erreur, std::nullopt);
    EXPECT_EQ(m.mode_secours, std::nullopt);
    // The devices' own latencies (the microphone's capture, the cable's playback) and one period
    // of the server's 256 frames each way: 10 + 5.33 + 20 + 5.33 ms.
    EXPECT_EQ(m.latence_ms, 40);

    // The sound starts once every test device is connected and a few cycles have run on that
    // graph, so none of its frames can fall before a connection, however slow the machine.
    ASSERT_TRUE(attendre([&] {
        return clients.connexions("Micro test") == 1 && clients.connexions("CABLE Input") == 2 &&
               clients.connexions("Casque test") == 2;
    }));
    ASSERT_TRUE(attendre_encore([&] { return clients.trames("CABLE Input"); }, 1024));

    // One second: 8192 / 32768 = 0.25 on the left, -0.125 on the right.
    m.jouer(tam_tests::source(1.0), tam_tests::son_constant(48000, 8192, -4096));
    ASSERT_TRUE(attendre([&] { return !m.actif(); }));
    // The headset lags behind the cable by what its ring buffer holds (2048 frames at most).
    const std::size_t apres = clients.trames("CABLE Input") + 4096;
    ASSERT_TRUE(attendre([&] { return clients.trames("CABLE Input") >= apres && clients.trames("Casque test") >= apres; }));
    const std::vector<float> dans_cable = clients.enregistrement("CABLE Input");
    const std::vector<float> dans_casque = clients.enregistrement("Casque test");
    m.arreter();

    // Should a check below fail, whether the server lost cycles, and where, tells a fault of the
    // engine from one of the test server.
    std::string pertes = "cycles manqués par le câble aux trames :";
    for (const std::size_t p : clients.sauts("CABLE Input")) pertes += " " + std::to_string(p);
    pertes += " ; par le casque :";
    for (const std::size_t p : clients.sauts("Casque test")) pertes += " " + std::to_string(p);

    // Cable: microphone × gain_micro on both channels, plus the sound × gain_sons (0.8).
    const Trame micro_seul{0.125f, 0.125f};
    const Trame melange{0.125f + 0.25f * 0.8f, 0.125f - 0.125f * 0.8f};
    const auto s = series(dans_cable, melange);
    ASSERT_EQ(s.size(), 1u) << pertes;
    EXPECT_EQ(s[0].second, 48000u) << pertes;
    ASSERT_GT(s[0].first, 0u);
    EXPECT_TRUE(egale(dans_cable, s[0].first - 1, micro_seul)) << pertes;
    ASSERT_LT(s[0].first + 48000, dans_cable.size() / 2);
    EXPECT_TRUE(egale(dans_cable, s[0].first + 48000, micro_seul)) << pertes;

    // Headset: the sound × gain_sons × gain_retour (0.7), no microphone.
    const Trame retour{0.25f * 0.8f * 0.7f, -0.125f * 0.8f * 0.7f};
    const auto c = series(dans_casque, retour);
    ASSERT_EQ(c.size(), 1u) << pertes;
    EXPECT_EQ(c[0].second, 48000u) << pertes;
    ASSERT_GT(c[0].first, 0u);
    EXPECT_TRUE(egale(dans_casque, c[0].first - 1, Trame{0.0f, 0.0f})) << pertes;
    ASSERT_LT(c[0].first + 48000, dans_casque.size() / 2);
    EXPECT_TRUE(egale(dans_casque, c[0].first + 48000, Trame{0.0f, 0.0f})) << pertes;
}

TEST_F(BoutEnBout, LaLatenceCompteUnePeriodeDeChaqueCoteEnPlusDeCelleDesAppareils) {
    // (frames of the microphone's own latency, of the cable's, the figure at 256-frame periods)
    const struct {
        const char* micro;
        const char* cable;
        int attendu;
    } cas[] = {{"0", "0", 10}, {"480", "0", 20}, {"0", "960", 30}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.micro) + " / " + c.cable);
        ClientsJack clients({"--latence", c.cable, "--ecoute", "CABLE Input", "2", "--latence", c.micro, "--micro",
                             "Micro test", "0.25"});
        AppareilsLus lus;
        Moteur m;
        ASSERT_TRUE(m.demarrer(trouver(lister(true), "Micro test"), trouver(lister(false), "CABLE Input"), std::nullopt))
            << testing::PrintToString(m.erreur);
        ASSERT_EQ(m.bloc_flux().trames, 256);
        EXPECT_EQ(m.latence_ms, c.attendu);
    }
}

TEST_F(BoutEnBout, UnMicroQuiNEnvoieQueDesZerosEstSignaleApresCinqSecondes) {
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro muet", "0"});
    AppareilsLus lus;
    Moteur m;
    ASSERT_TRUE(m.demarrer(trouver(lister(true), "Micro muet"), trouver(lister(false), "CABLE Input"), std::nullopt))
        << testing::PrintToString(m.erreur);
    // One second of silent frames is not five.
    ASSERT_TRUE(attendre([&] { return m.frames_silence.load() >= 48000; }));
    EXPECT_FALSE(m.micro_silencieux());
    // Five seconds of frames: a synchronous server on a loaded machine may take longer to run them.
    ASSERT_TRUE(attendre([&] { return m.micro_silencieux(); }));
    EXPECT_GT(m.frames_silence.load(), 240000);
    EXPECT_FALSE(m.flux_bloque());
}

TEST_F(BoutEnBout, SansCableLeDemarrageEchoueSurNoCable) {
    ClientsJack clients({"--micro", "Micro test", "0.25", "--ecoute", "Casque test", "2"});
    AppareilsLus lus;
    const ListeAppareils sorties = lister(false);
    EXPECT_EQ(choix_auto_sortie(sorties), std::nullopt);
    Moteur m;
    EXPECT_FALSE(m.demarrer(trouver(lister(true), "Micro test"), trouver(sorties, "CABLE Input"),
                            trouver(sorties, "Casque test")));
    EXPECT_EQ(m.erreur, (ErreurMoteur{"no_cable", ""}));
    EXPECT_FALSE(m.en_marche());
    EXPECT_EQ(m.flux_casque, nullptr);
}

TEST_F(BoutEnBout, UnCasqueQuiEchoueLaisseLeCableRecevoirLeMicro) {
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0.25"});
    AppareilsLus lus;
    const auto micro = trouver(lister(true), "Micro test");
    Moteur m;
    // A device without any output channel cannot be a headset.
    ASSERT_TRUE(m.demarrer(micro, trouver(lister(false), "CABLE Input"), micro)) << testing::PrintToString(m.erreur);
    ASSERT_TRUE(m.erreur.has_value());
    EXPECT_EQ(m.erreur->code, "casque");
    EXPECT_FALSE(m.erreur->detail.empty());
    EXPECT_EQ(m.flux_casque, nullptr);
    ASSERT_TRUE(attendre([&] { return clients.connexions("CABLE Input") == 2; }));
    ASSERT_TRUE(attendre_encore([&] { return clients.trames("CABLE Input"); }, 1024));
    const std::vector<float> dans_cable = clients.enregistrement("CABLE Input");
    ASSERT_GE(dans_cable.size(), 2u);
    EXPECT_TRUE(egale(dans_cable, dans_cable.size() / 2 - 1, Trame{0.25f, 0.25f}));
    EXPECT_FALSE(m.flux_bloque());
}
