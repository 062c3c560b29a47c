// The block size on a PipeWire server of the test's own: the engine's node asks for the chosen size,
// the server's periods (what the callbacks receive) take it, and the node never holds the graph at
// its size, so that another program that asks for smaller periods gets them.
#include "audio/bibliotheque_jack.h"
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "../audio/outils_audio.h"
#include "../harness/commande.h"
#include "../harness/serveur_pipewire.h"
#include "../outils/attente.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace tam_audio;
using tam_tests::attendre;
using tam_tests::executer;

namespace {

// The properties of the program's JACK node, as the server holds them.
nlohmann::json proprietes_du_noeud() {
    const auto objets = nlohmann::json::parse(executer({"pw-dump"}).texte, nullptr, false);
    if (!objets.is_array()) return nlohmann::json::object();
    for (const auto& o : objets) {
        if (!o.is_object() || o.value("type", "") != "PipeWire:Interface:Node") continue;
        const auto p = o.value("info", nlohmann::json::object()).value("props", nlohmann::json::object());
        if (p.is_object() && p.value("node.name", "") == "Tambrel" && p.value("client.api", "") == "jack") return p;
    }
    return nlohmann::json::object();
}

// Another program of the server, from construction to the end of the scope.
class Programme {
public:
    explicit Programme(std::vector<std::string> mots) {
        std::vector<char*> argv;
        for (std::string& m : mots) argv.push_back(m.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid_ = -1;
    }
    ~Programme() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    Programme(const Programme&) = delete;
    Programme& operator=(const Programme&) = delete;
    bool lance() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

} // namespace

class BlocPipeWire : public tam_tests::SurServeurPipeWire {};

TEST_F(BlocPipeWire, LesPeriodesPrennentLaTailleChoisieSansQueLeProgrammeTienneLeGraphe) {
    tam_tests::ServeurPipeWirePrive serveur(true);
    // As the program's start does before anything opens.
    demander_periode_pipewire(PERIODE_DEPART);
    tam_tests::AppareilsLus lus;
    const ListeAppareils entrees = lister(true);
    const ListeAppareils sorties = lister(false);
    const auto micro = trouver(entrees, "Micro PipeWire");
    const auto cable = trouver(sorties, "CABLE Input");
    const auto casque = trouver(sorties, "Casque PipeWire");
    ASSERT_TRUE(micro && cable && casque);

    Moteur m;
    // As the user picks them one after the other: each start asks for its size.
    for (const int taille : {512, 256, 1024}) {
        m.blocksize = taille;
        ASSERT_TRUE(m.demarrer(micro, cable, casque)) << testing::PrintToString(m.erreur);
        EXPECT_EQ(m.erreur, std::nullopt) << taille;
        EXPECT_EQ(m.bloc_flux().source, BlocFlux::Source::pipewire) << taille;
        EXPECT_TRUE(attendre([&] { return m.bloc_flux().trames == taille; }))
            << taille << " : le serveur donne " << m.bloc_flux().trames;
        // A block waits a period on each side, whatever the devices' ports say (nothing, on the
        // virtual cable).
        EXPECT_TRUE(attendre([&] {
            m.suivre_latence();
            return m.latence_ms >= 2 * taille * 1000 / SAMPLERATE;
        })) << taille << " : " << m.latence_ms << " ms";
        // The server lists a client's new node a moment after it opened.
        nlohmann::json p;
        EXPECT_TRUE(attendre([&] {
            p = proprietes_du_noeud();
            return p.value("node.latency", "") == std::to_string(taille) + "/48000";
        })) << taille << " : " << p.dump();
        EXPECT_NE(p.value("node.lock-quantum", false), true) << p.dump();
    }

    // Another program asks for 256-frame periods while the engine asks for 1024: it gets them.
    tam_tests::DossierTemporaire dossier;
    const auto son = dossier / "silence.wav";
    ASSERT_EQ(executer({"sox", "-n", "-r", "48000", "-c", "2", son.string(), "trim", "0", "20"}).code, 0);
    // Started as a desktop starts it, not with this process's requests of PipeWire.
    const Programme autre({"env", "-u", "PIPEWIRE_LATENCY", "-u", "PIPEWIRE_PROPS", "pw-cat", "--playback", "--latency=256",
                           "--target=tambrel_test_casque", son.string()});
    ASSERT_TRUE(autre.lance());
    EXPECT_TRUE(attendre([&] { return m.bloc_flux().trames == 256; }))
        << "le serveur donne " << m.bloc_flux().trames;
    // The latency follows the period in use, not the one asked for.
    EXPECT_TRUE(attendre([&] {
        m.suivre_latence();
        return m.latence_ms >= 10 && m.latence_ms < 2 * 512 * 1000 / SAMPLERATE;
    })) << m.latence_ms << " ms";
    m.arreter();
}
