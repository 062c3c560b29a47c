// A JACK server that goes away under running streams and comes back: the stall watch sees the loss
// at once, closing the streams does not wait on the vanished server, and once the server runs
// again a device refresh finds the devices and the cable receives the mix again. The test runs its
// own server, so the shared one of the other audio tests is never touched.
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "audio/portaudio.h"
#include "audio/systeme_audio.h"
#include "../harness/commande.h"
#include "../harness/pilote_clients_jack.h"
#include "../outils/dossier_temporaire.h"
#include "outils_audio.h"
#include "../outils/attente.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

using namespace tam_audio;
using tam_tests::attendre;

namespace {

int serveur(const std::string& action, const std::string& nom, const tam_tests::DossierTemporaire& dossier) {
    return tam_tests::executer({"bash", SCRIPT_JACK, action, nom, dossier.chemin().string()}).code;
}

// The test's own server, stopped at the end whatever happens.
class ServeurPrive {
public:
    ServeurPrive() : nom_("tambrel-perdu-" + std::to_string(::getpid())) { demarrer(); }
    ~ServeurPrive() { arreter(); }
    void demarrer() {
        if (serveur("demarrer", nom_, dossier_) != 0) throw std::runtime_error("jackd ne démarre pas");
    }
    bool arreter() { return serveur("arreter", nom_, dossier_) == 0; }
    const std::string& nom() const { return nom_; }

private:
    tam_tests::DossierTemporaire dossier_;
    std::string nom_;
};

std::unique_ptr<tam_tests::ClientsJack> appareils() {
    return std::make_unique<tam_tests::ClientsJack>(std::vector<std::string>{
        "--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0.25", "--ecoute", "Casque", "2"});
}

// Starts the engine on the test devices as the main window does after a refresh: by their names.
bool demarrer(Moteur& m) {
    rafraichir_audio();
    const ListeAppareils sorties = lister(false);
    return m.demarrer(trouver(lister(true), "Micro test"), trouver(sorties, "CABLE Input"), trouver(sorties, "Casque"));
}

// True once the cable's last recorded frames carry the microphone plus the sound.
bool melange_recu(tam_tests::ClientsJack& clients) {
    const std::vector<float> r = clients.enregistrement("CABLE Input");
    const std::size_t n = r.size() / 2;
    // 0.25 × gain_micro (1.0) + 8192 / 32768 × gain_sons (0.8)
    return n > 0 && std::fabs(r[(n - 1) * 2] - 0.45f) < 1e-5f && std::fabs(r[(n - 1) * 2 + 1] - 0.45f) < 1e-5f;
}

} // namespace

TEST(ServeurPerdu, LesFluxSontBloquesQuandLeServeurSArreteEtLeMelangeRevientQuandIlRevient) {
    ServeurPrive prive;
    tam_tests::Variable variable("JACK_DEFAULT_SERVER", prive.nom());
    const auto son = tam_tests::son_constant(48000 * 60, 8192, 8192);
    const auto source = tam_tests::source(1.0);
    auto clients = appareils();
    Moteur m;
    ASSERT_TRUE(demarrer(m));
    ASSERT_EQ(m.erreur, std::nullopt);
    m.jouer(source, son);
    ASSERT_TRUE(attendre([&] { return melange_recu(*clients); }));
    EXPECT_FALSE(m.flux_bloque());

    ASSERT_TRUE(prive.arreter());
    EXPECT_TRUE(attendre([&] { return m.flux_bloque(); }));
    m.arreter();
    EXPECT_FALSE(m.en_marche());
    // While the server is away, a refresh finds no device and the start fails at once.
    EXPECT_FALSE(demarrer(m));
    EXPECT_EQ(m.erreur, (ErreurMoteur{"no_mic", ""}));
    EXPECT_TRUE(lister(false).empty());

    clients.reset();
    prive.demarrer();
    clients = appareils();
    ASSERT_TRUE(demarrer(m));
    EXPECT_EQ(m.erreur, std::nullopt);
    m.jouer(source, son);
    EXPECT_TRUE(attendre([&] { return melange_recu(*clients); }));
    EXPECT_FALSE(m.flux_bloque());
    // Nothing was left behind, and PortAudio, which served while no server answered, does not
    // run beside the server that came back.
    EXPECT_FALSE(flux_abandonnes());
    EXPECT_FALSE(portaudio_initialise());
}

TEST(ServeurPerdu, UnRafraichissementAvantLaFermetureDesFluxNeLaissePasDeClientMort) {
    // The main window stops the engine before it refreshes; a refresh that comes first must
    // still leave the process able to close its streams and open new ones.
    ServeurPrive prive;
    tam_tests::Variable variable("JACK_DEFAULT_SERVER", prive.nom());
    auto clients = appareils();
    Moteur m;
    ASSERT_TRUE(demarrer(m));
    ASSERT_TRUE(prive.arreter());
    ASSERT_TRUE(attendre([&] { return m.flux_bloque(); }));
    rafraichir_audio();
    m.arreter();
    clients.reset();
    prive.demarrer();
    clients = appareils();
    EXPECT_TRUE(demarrer(m));
    EXPECT_EQ(m.erreur, std::nullopt);
}
