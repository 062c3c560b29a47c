// The engine on a PipeWire server that restarts under it, and on one whose headset goes away: the
// stall watch sees both at once; once the server runs again a device refresh finds the devices
// and the game receives the mix again; without its headset the engine runs on the automatic one.
// The test runs a PipeWire server of its own, in a folder that stays the same across the restart,
// as a desktop's server comes back on the same socket.
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "../audio/enregistrement.h"
#include "../audio/outils_audio.h"
#include "../harness/commande.h"
#include "../harness/pilote_clients_jack.h"
#include "../harness/serveur_pipewire.h"
#include "../outils/attente.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace tam_audio;
using tam_tests::attendre;
using tam_tests::EnregistreurPulse;

namespace {

// A PipeWire server of the test's own that can stop and start again in the same folder; this
// process is its client from construction on.
class MondePipeWire {
public:
    MondePipeWire() {
        demarrer();
        std::istringstream lignes(tam_tests::executer({"bash", SCRIPT_PIPEWIRE, "environnement", dossier_.chemin().string()}).texte);
        for (std::string l; std::getline(lignes, l);)
            if (const std::size_t egal = l.find('='); egal != std::string::npos)
                variables_.push_back(std::make_unique<tam_tests::Variable>(l.substr(0, egal), l.substr(egal + 1)));
    }
    ~MondePipeWire() {
        arreter();
        variables_.clear();
    }
    void demarrer() {
        if (tam_tests::executer({"bash", SCRIPT_PIPEWIRE, "demarrer", dossier_.chemin().string()}).code != 0)
            throw std::runtime_error("le serveur PipeWire de ce test ne démarre pas");
    }
    void arreter() { tam_tests::executer({"bash", SCRIPT_PIPEWIRE, "arreter", dossier_.chemin().string()}); }
    // Runs a PipeWire tool as a client of this server.
    int outil(std::vector<std::string> argv) const { return tam_tests::executer(std::move(argv)).code; }

private:
    tam_tests::DossierTemporaire dossier_;
    std::vector<std::unique_ptr<tam_tests::Variable>> variables_;
};

std::unique_ptr<tam_tests::ClientsJack> micro() {
    return std::make_unique<tam_tests::ClientsJack>(std::vector<std::string>{"--micro", "Micro test", "0.25"});
}

// Starts the engine as the main window does after a refresh: devices looked up by name.
bool demarrer(Moteur& m, const std::optional<std::string>& casque) {
    tam_tests::AppareilsLus lus;
    const ListeAppareils sorties = lister(false);
    return m.demarrer(trouver(lister(true), "Micro test"), trouver(sorties, choix_auto_sortie(sorties)), trouver(sorties, casque));
}

// True when the game (recording the cable's source) receives `niveau` on both channels at the end
// of a quarter of a second of recording.
bool le_jeu_recoit(float niveau) {
    EnregistreurPulse jeu("tambrel_cable_sortie");
    if (!attendre([&] { return jeu.trames() >= 12000; })) return false;
    const std::vector<float> r = jeu.arreter();
    return r.size() >= 2 && tam_tests::egale(r, r.size() / 2 - 1, tam_tests::Trame{niveau, niveau});
}

// The microphone (0.25) and a playing sound (8192 / 32768 × gain_sons 0.8).
constexpr float MELANGE = 0.25f + 0.25f * 0.8f;

} // namespace

class ReprisePipeWire : public tam_tests::SurServeurPipeWire {};

TEST_F(ReprisePipeWire, LeServeurQuiRedemarreArreteLesFluxPuisLeJeuRecoitDeNouveauLeMelange) {
    MondePipeWire monde;
    const auto son = tam_tests::son_constant(48000 * 120, 8192, 8192);
    const auto source = tam_tests::source(1.0);
    auto clients = micro();
    Moteur m;
    ASSERT_TRUE(demarrer(m, "Casque PipeWire")) << testing::PrintToString(m.erreur);
    ASSERT_EQ(m.erreur, std::nullopt);
    m.jouer(source, son);
    ASSERT_TRUE(attendre([&] { return le_jeu_recoit(MELANGE); }));

    monde.arreter();
    EXPECT_TRUE(attendre([&] { return m.flux_bloque(); }));
    m.arreter();
    // While the server is away a refresh finds nothing, and the start fails at once.
    EXPECT_FALSE(demarrer(m, "Casque PipeWire"));

    clients.reset();
    monde.demarrer();
    clients = micro();
    ASSERT_TRUE(demarrer(m, "Casque PipeWire")) << testing::PrintToString(m.erreur);
    EXPECT_EQ(m.erreur, std::nullopt);
    m.jouer(source, son);
    EXPECT_TRUE(attendre([&] { return le_jeu_recoit(MELANGE); }));
    EXPECT_FALSE(m.flux_bloque());

    // PortAudio met the server that went away; later refreshes leave it as it is instead of
    // terminating it, which would take the process down.
    m.arreter();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(demarrer(m, "Casque PipeWire")) << testing::PrintToString(m.erreur);
}

TEST_F(ReprisePipeWire, UnCasqueQuiDisparaitArreteLeFluxEtLeCasqueAutomatiquePrendSaPlace) {
    MondePipeWire monde;
    // A second headset, which the desktop makes its default once the first one is gone.
    ASSERT_EQ(monde.outil({"pw-cli", "create-node", "adapter",
                           "{ factory.name=support.null-audio-sink node.name=tambrel_test_casque2 node.description=\"Casque USB\" "
                           "media.class=Audio/Sink object.linger=true audio.position=[FL FR] }"}),
              0);
    auto clients = micro();
    Moteur m;
    ASSERT_TRUE(demarrer(m, "Casque PipeWire")) << testing::PrintToString(m.erreur);
    ASSERT_NE(m.flux_casque, nullptr);
    ASSERT_TRUE(attendre([&] { return le_jeu_recoit(0.25f); }));
    EXPECT_FALSE(m.flux_bloque());

    ASSERT_EQ(monde.outil({"pw-cli", "destroy", "tambrel_test_casque"}), 0);
    EXPECT_TRUE(attendre([&] { return m.flux_bloque(); }));
    ASSERT_TRUE(attendre([&] { return monde.outil({"pactl", "set-default-sink", "tambrel_test_casque2"}) == 0; }));

    // What the watchdog does: the engine stopped, the devices read again, the headset resolved.
    m.arreter();
    tam_tests::AppareilsLus lus;
    const ListeAppareils sorties = lister(false);
    EXPECT_EQ(trouver(sorties, "Casque PipeWire"), std::nullopt);
    // The desktop's default output.
    const std::optional<std::string> repli = choix_auto_casque(sorties);
    ASSERT_EQ(repli, "Casque USB");
    ASSERT_TRUE(demarrer(m, repli)) << testing::PrintToString(m.erreur);
    EXPECT_EQ(m.erreur, std::nullopt);
    EXPECT_NE(m.flux_casque, nullptr);
    EXPECT_TRUE(attendre([&] { return le_jeu_recoit(0.25f); }));
}
