// End to end on the test JACK server: the engine opens its streams through the JACK layer on test
// devices ("CABLE Input", a microphone sending a constant, a headset) and the samples that reach
// the cable and the headset are checked.
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "audio/systeme_audio.h"
#include "../harness/pilote_clients_jack.h"
#include "../outils/dossier_temporaire.h"
#include "outils_audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

using namespace tam_audio;
using tam_tests::ClientsJack;

namespace {

// Every test speaks to the shared test server, never to a real one.
class BoutEnBout : public testing::Test {
protected:
    tam_tests::Variable serveur{"JACK_DEFAULT_SERVER", SERVEUR_JACK};
};

// The device lists are read at a refresh, so one comes after the test devices exist.
struct AppareilsLus {
    AppareilsLus() { rafraichir_audio(); }
};

void pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

template <class F>
bool attendre(F condition, int secondes = 10) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(secondes);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        pause(10);
    }
    return true;
}

struct Trame {
    float g, d;
};

bool egale(const std::vector<float>& r, std::size_t k, Trame t) {
    return std::fabs(r[k * 2] - t.g) < 1e-5f && std::fabs(r[k * 2 + 1] - t.d) < 1e-5f;
}

// The runs of consecutive frames equal to `t` in a stereo recording: (first frame, length).
std::vector<std::pair<std::size_t, std::size_t>> series(const std::vector<float>& r, Trame t) {
    std::vector<std::pair<std::size_t, std::size_t>> s;
    const std::size_t n = r.size() / 2;
    for (std::size_t k = 0; k < n;) {
        if (!egale(r, k, t)) {
            ++k;
            continue;
        }
        std::size_t fin = k;
        while (fin < n && egale(r, fin, t)) ++fin;
        s.emplace_back(k, fin - k);
        k = fin;
    }
    return s;
}

} // namespace

TEST_F(BoutEnBout, LeCableRecoitLeMicroPlusLesSonsEtLeCasqueLesSonsSeuls) {
    // The recordings are checked frame by frame, which a server that missed cycles (a loaded
    // machine) cannot give: such a run is played again, up to three times.
    std::vector<float> dans_cable, dans_casque;
    bool complet = false;
    for (int essai = 0; essai < 3 && !complet; ++essai) {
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
        ASSERT_TRUE(m.demarrer(micro, cable, casque));
        EXPECT_EQ(m.erreur, std::nullopt);
        EXPECT_EQ(m.mode_secours, std::nullopt);
        // The devices' own latencies: the microphone's capture and the cable's playback.
        EXPECT_EQ(m.latence_ms, 30);

        pause(300);
        // One second: 8192 / 32768 = 0.25 on the left, -0.125 on the right.
        m.jouer(tam_tests::source(1.0), tam_tests::son_constant(48000, 8192, -4096));
        ASSERT_TRUE(attendre([&] { return !m.actif(); }));
        pause(300);
        dans_cable = clients.enregistrement("CABLE Input");
        dans_casque = clients.enregistrement("Casque test");
        m.arreter();
        complet = clients.trous() == 0;
    }
    if (!complet) GTEST_SKIP() << "le serveur JACK a manqué des cycles à chaque essai (machine trop chargée)";

    // Cable: microphone × gain_micro on both channels, plus the sound × gain_sons (0.8).
    const Trame micro_seul{0.125f, 0.125f};
    const Trame melange{0.125f + 0.25f * 0.8f, 0.125f - 0.125f * 0.8f};
    const auto s = series(dans_cable, melange);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].second, 48000u);
    ASSERT_GT(s[0].first, 0u);
    EXPECT_TRUE(egale(dans_cable, s[0].first - 1, micro_seul));
    ASSERT_LT(s[0].first + 48000, dans_cable.size() / 2);
    EXPECT_TRUE(egale(dans_cable, s[0].first + 48000, micro_seul));

    // Headset: the sound × gain_sons × gain_retour (0.7), no microphone.
    const Trame retour{0.25f * 0.8f * 0.7f, -0.125f * 0.8f * 0.7f};
    const auto c = series(dans_casque, retour);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].second, 48000u);
    ASSERT_GT(c[0].first, 0u);
    EXPECT_TRUE(egale(dans_casque, c[0].first - 1, Trame{0.0f, 0.0f}));
    ASSERT_LT(c[0].first + 48000, dans_casque.size() / 2);
    EXPECT_TRUE(egale(dans_casque, c[0].first + 48000, Trame{0.0f, 0.0f}));
}

TEST_F(BoutEnBout, UnMicroQuiNEnvoieQueDesZerosEstSignaleApresCinqSecondes) {
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro muet", "0"});
    AppareilsLus lus;
    Moteur m;
    ASSERT_TRUE(m.demarrer(trouver(lister(true), "Micro muet"), trouver(lister(false), "CABLE Input"), std::nullopt));
    pause(1000);
    EXPECT_FALSE(m.micro_silencieux());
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
    ASSERT_TRUE(m.demarrer(micro, trouver(lister(false), "CABLE Input"), micro));
    ASSERT_TRUE(m.erreur.has_value());
    EXPECT_EQ(m.erreur->code, "casque");
    EXPECT_FALSE(m.erreur->detail.empty());
    EXPECT_EQ(m.flux_casque, nullptr);
    pause(500);
    const std::vector<float> dans_cable = clients.enregistrement("CABLE Input");
    ASSERT_GE(dans_cable.size(), 2u);
    EXPECT_TRUE(egale(dans_cable, dans_cable.size() / 2 - 1, Trame{0.25f, 0.25f}));
    EXPECT_FALSE(m.flux_bloque());
}
