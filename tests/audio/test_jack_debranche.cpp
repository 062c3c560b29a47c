// Devices that go away under running streams, on the test JACK server: the stall watch sees each
// of them at once (the streams' connections are gone, although the server still runs them), and a
// refresh then starts the engine on what is left, the headset falling back to the automatic one.
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "audio/systeme_audio.h"
#include "../harness/pilote_clients_jack.h"
#include "../outils/dossier_temporaire.h"
#include "outils_audio.h"
#include "../outils/attente.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

using namespace tam_audio;
using tam_tests::attendre;
using tam_tests::attendre_encore;
using tam_tests::ClientsJack;

namespace {

class Debranchement : public testing::Test {
protected:
    tam_tests::Variable serveur{"JACK_DEFAULT_SERVER", SERVEUR_JACK};
};

// One process per device, so that each can go away alone.
struct Appareils {
    std::unique_ptr<ClientsJack> cable{new ClientsJack({"--ecoute", "CABLE Input", "2"})};
    std::unique_ptr<ClientsJack> micro{new ClientsJack({"--micro", "Micro test", "0.25"})};
    std::unique_ptr<ClientsJack> casque{new ClientsJack({"--ecoute", "Casque test", "2"})};
};

bool demarrer(Moteur& m, const std::optional<std::string>& casque) {
    rafraichir_audio();
    const ListeAppareils sorties = lister(false);
    return m.demarrer(trouver(lister(true), "Micro test"), trouver(sorties, "CABLE Input"), trouver(sorties, casque));
}

} // namespace

TEST_F(Debranchement, ChaqueAppareilQuiDisparaitArreteLeFluxPourLaSurveillance) {
    using Membre = std::unique_ptr<ClientsJack> Appareils::*;
    const struct {
        const char* appareil;
        Membre membre;
    } cas[] = {{"casque", &Appareils::casque}, {"micro", &Appareils::micro}, {"câble", &Appareils::cable}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.appareil);
        Appareils appareils;
        Moteur m;
        ASSERT_TRUE(demarrer(m, "Casque test"));
        ASSERT_EQ(m.erreur, std::nullopt);
        // Running on every device first.
        ASSERT_TRUE(attendre([&] {
            return appareils.cable->connexions("CABLE Input") == 2 && appareils.micro->connexions("Micro test") == 1 &&
                   appareils.casque->connexions("Casque test") == 2;
        }));
        EXPECT_FALSE(m.flux_bloque());
        (appareils.*(c.membre)).reset();
        EXPECT_TRUE(attendre([&] { return m.flux_bloque(); }));
        // The callbacks still run: it is the connections that tell.
        EXPECT_LT(horloge() - m.dernier_rappel.load(), 1.0);
    }
}

TEST_F(Debranchement, UnCasqueDisparuLaissePlaceAuCasqueAutomatiqueEtLeCableRecoitLeMicro) {
    Appareils appareils;
    Moteur m;
    ASSERT_TRUE(demarrer(m, "Casque test"));
    appareils.casque.reset();
    ASSERT_TRUE(attendre([&] { return m.flux_bloque(); }));

    // What the watchdog does: the engine stopped, the devices listed again, the headset resolved.
    m.arreter();
    rafraichir_audio();
    const ListeAppareils sorties = lister(false);
    EXPECT_EQ(trouver(sorties, "Casque test"), std::nullopt);
    // The test server's own outputs ("system") are the only ones left that are not virtual.
    const std::optional<std::string> repli = choix_auto_casque(sorties);
    ASSERT_EQ(repli, "system");
    ASSERT_TRUE(demarrer(m, repli));
    EXPECT_EQ(m.erreur, std::nullopt);
    ASSERT_NE(m.flux_casque, nullptr);
    ASSERT_TRUE(attendre([&] {
        const std::vector<float> r = appareils.cable->enregistrement("CABLE Input");
        return r.size() >= 2 && std::fabs(r[r.size() - 2] - 0.25f) < 1e-6f;
    }));
    // A while later it still runs.
    ASSERT_TRUE(attendre_encore([&] { return appareils.cable->trames("CABLE Input"); }, 4800));
    EXPECT_FALSE(m.flux_bloque());
}

TEST_F(Debranchement, UnMoteurDetruitPendantQueSesFluxTournentNEstPlusJamaisAppele) {
    // Under the sanitizers a callback that reached the destroyed engine would stop the test.
    Appareils appareils;
    for (int i = 0; i < 5; ++i) {
        auto m = std::make_unique<Moteur>();
        ASSERT_TRUE(demarrer(*m, "Casque test"));
        m->jouer(tam_tests::source(1.0), tam_tests::son_constant(48000, 100, 100));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        m.reset();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The cable has run a few cycles since the last engine went.
    ASSERT_TRUE(attendre_encore([&] { return appareils.cable->trames("CABLE Input"); }, 1024));
    const std::vector<float> r = appareils.cable->enregistrement("CABLE Input");
    ASSERT_GE(r.size(), 2u);
    // The engine gone, its ports went with it: the cable hears silence.
    EXPECT_EQ(r[r.size() - 2], 0.0f);
}
