// A JACK server that goes away under running streams: the stall watch sees it at once and closing
// the streams does not wait on the vanished server. The test runs its own server, so the shared
// one of the other audio tests is never touched.
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "audio/portaudio.h"
#include "../harness/commande.h"
#include "../harness/pilote_clients_jack.h"
#include "../outils/dossier_temporaire.h"
#include "outils_audio.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

using namespace tam_audio;

namespace {

int serveur(const std::string& action, const std::string& nom, const tam_tests::DossierTemporaire& dossier) {
    return tam_tests::executer({"bash", SCRIPT_JACK, action, nom, dossier.chemin().string()}).code;
}

// The test's own server, stopped at the end whatever happens.
class ServeurPrive {
public:
    ServeurPrive() : nom_("tambrel-perdu-" + std::to_string(::getpid())) {
        if (serveur("demarrer", nom_, dossier_) != 0) throw std::runtime_error("jackd ne démarre pas");
    }
    ~ServeurPrive() { arreter(); }
    bool arreter() { return serveur("arreter", nom_, dossier_) == 0; }
    const std::string& nom() const { return nom_; }

private:
    tam_tests::DossierTemporaire dossier_;
    std::string nom_;
};

} // namespace

TEST(ServeurPerdu, LesFluxSontBloquesQuandLeServeurSArreteEtSeFermentSansLAttendre) {
    ServeurPrive prive;
    tam_tests::Variable variable("JACK_DEFAULT_SERVER", prive.nom());
    {
        tam_tests::ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0.25", "--ecoute", "Casque", "2"});
        initialiser_portaudio();
        const ListeAppareils sorties = lister(false);
        Moteur m;
        ASSERT_TRUE(m.demarrer(trouver(lister(true), "Micro test"), trouver(sorties, "CABLE Input"), trouver(sorties, "Casque")))
            << testing::PrintToString(m.erreur);
        ASSERT_EQ(m.erreur, std::nullopt);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(m.flux_bloque());

        ASSERT_TRUE(prive.arreter());
        const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m.flux_bloque() && std::chrono::steady_clock::now() < fin) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(m.flux_bloque());
        m.arreter();
        EXPECT_FALSE(m.en_marche());
        EXPECT_EQ(m.flux_casque, nullptr);
        // Restarting on the vanished server fails without waiting either.
        EXPECT_FALSE(m.demarrer(trouver(lister(true), "Micro test"), trouver(sorties, "CABLE Input"), std::nullopt));
        EXPECT_EQ(m.erreur->code, "flux");
    }
    // PortAudio would wait on the abandoned streams: it stays as it is.
    rafraichir_portaudio();
    EXPECT_TRUE(flux_abandonnes());
    EXPECT_TRUE(portaudio_initialise());
}
