// The program in PipeWire's graph (the shared test server, through PipeWire's JACK layer): one node
// of its own, whatever it opens or reads again, and a source node that stalls: a main stream
// connected to it gets no block, the same stream without it carries the sounds into the cable, and
// the microphone is connected and left out again while the stream runs.
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "plateforme/noeuds_pipewire.h"
#include "../audio/outils_audio.h"
#include "../harness/pilote_clients_jack.h"
#include "../harness/serveur_pipewire.h"
#include "../outils/attente.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tam_audio;
using tam_tests::attendre;

namespace {

// The nodes of this process in the server's graph, by their names.
std::vector<std::string> nos_noeuds() {
    std::vector<std::string> noms;
    if (const auto g = tam_plateforme::graphe_pipewire().graphe)
        for (const tam_plateforme::NoeudPipeWire& n : g->noeuds)
            if (n.a_nous) noms.push_back(n.nom);
    return noms;
}

bool vaut(const std::vector<float>& trame, float v) {
    return trame.size() == 2 && std::fabs(trame[0] - v) < 1e-5f && std::fabs(trame[1] - v) < 1e-5f;
}

} // namespace

// A test microphone and a test device in place of the game's cable, listed.
class SurPipeWire : public tam_tests::SurServeurPipeWire {
protected:
    void SetUp() override {
        tam_tests::SurServeurPipeWire::SetUp();
        rafraichir_audio();
        micro = trouver(lister(true), "Micro test");
        jeu = trouver(lister(false), "Jeu test");
        ASSERT_TRUE(micro && jeu);
    }
    tam_tests::ClientsJack clients{{"--micro", "Micro test", "0.25", "--ecoute", "Jeu test", "2"}};
    std::optional<int> micro, jeu;
};

TEST_F(SurPipeWire, LeProgrammeNEstQuUnNoeudDuGrapheSousSonNom) {
    EXPECT_EQ(nos_noeuds(), std::vector<std::string>{"Tambrel"});
    Moteur m;
    ASSERT_TRUE(m.demarrer(micro, jeu, std::nullopt)) << testing::PrintToString(m.erreur);
    EXPECT_EQ(nos_noeuds(), std::vector<std::string>{"Tambrel"});
    m.arreter();
    rafraichir_audio();
    rafraichir_audio();
    EXPECT_EQ(nos_noeuds(), std::vector<std::string>{"Tambrel"});
}

TEST_F(SurPipeWire, UnMicroQuiBloqueRetientLeFluxEtSansLuiLeCableTourne) {
    const auto son = tam_tests::son_constant(48000 * 120, 8192, 8192);
    const auto source = tam_tests::source(1.0);
    // The cable's last frame: the microphone (0.25 × 1.0) plus the sound (8192 / 32768 × 0.8).
    const float avec_micro = 0.45f;
    const float sans_micro = 0.2f;
    Moteur m;
    ASSERT_TRUE(m.demarrer(micro, jeu, std::nullopt)) << testing::PrintToString(m.erreur);
    m.jouer(source, son);
    ASSERT_TRUE(attendre([&] { return vaut(clients.derniere_trame("Jeu test"), avec_micro); }));

    // The microphone's node stalls: no block comes any more, and the stall watch sees it.
    clients.bloquer("Micro test", true);
    EXPECT_TRUE(attendre([&] { return m.flux_bloque(); }, std::chrono::seconds(20)));
    // Opened again without it, the stream runs and the game gets the sound.
    m.arreter();
    m.micro_ecarte = true;
    ASSERT_TRUE(m.demarrer(micro, jeu, std::nullopt)) << testing::PrintToString(m.erreur);
    m.jouer(source, son);
    EXPECT_TRUE(attendre([&] { return m.rappels_recus(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(attendre([&] { return vaut(clients.derniere_trame("Jeu test"), sans_micro); }));

    // Connected while it still stalls, it holds the stream again; left out, the stream goes on.
    ASSERT_TRUE(m.relier_micro(true));
    EXPECT_FALSE(m.micro_ecarte);
    // The server applies the connection a moment later: from then on, no block.
    EXPECT_TRUE(attendre([&] { return m.flux_bloque(0.35); }, std::chrono::seconds(20)));
    ASSERT_TRUE(m.relier_micro(false));
    EXPECT_TRUE(m.micro_ecarte);
    const std::size_t avant = clients.trames("Jeu test");
    EXPECT_TRUE(attendre([&] { return clients.trames("Jeu test") > avant + 4800; }, std::chrono::seconds(20)));

    // Once it answers, connected again, the voice is back in the cable beside the sound.
    clients.bloquer("Micro test", false);
    ASSERT_TRUE(m.relier_micro(true));
    EXPECT_TRUE(attendre([&] { return m.rappels_recus(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(attendre([&] { return vaut(clients.derniere_trame("Jeu test"), avec_micro); }));
    EXPECT_FALSE(m.flux_bloque());
}
