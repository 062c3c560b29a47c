// The JACK layer on the test JACK server: its devices are the other clients with their audio
// ports and latencies, and a running engine is one client of its own whose ports are connected to
// the chosen devices' ports.
#include "audio/couche.h"
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "audio/systeme_audio.h"
#include "../harness/pilote_clients_jack.h"
#include "../outils/attente.h"
#include "../outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <jack/jack.h>

#include <algorithm>
#include <atomic>
#include <set>

using namespace tam_audio;
using tam_tests::ClientsJack;

namespace {

class CoucheJackTest : public testing::Test {
protected:
    tam_tests::Variable serveur{"JACK_DEFAULT_SERVER", SERVEUR_JACK};
};

// A client of the test's own that looks at the server's graph.
class Observateur {
public:
    Observateur() {
        jack_status_t etat{};
        c_ = jack_client_open("observateur", JackNoStartServer, &etat);
        if (c_ == nullptr) throw std::runtime_error("observateur");
    }
    ~Observateur() { jack_client_close(c_); }

    // Every port of `client`, each with the ports it is connected to.
    std::map<std::string, std::set<std::string>> ports(const std::string& client) const {
        std::map<std::string, std::set<std::string>> r;
        const char** noms = jack_get_ports(c_, ("^" + client + ":").c_str(), nullptr, 0);
        for (const char** n = noms; n != nullptr && *n != nullptr; ++n) {
            std::set<std::string>& liens = r[*n];
            const char** l = jack_port_get_all_connections(c_, jack_port_by_name(c_, *n));
            for (const char** x = l; x != nullptr && *x != nullptr; ++x) liens.insert(*x);
            jack_free(l);
        }
        jack_free(noms);
        return r;
    }

private:
    jack_client_t* c_ = nullptr;
};

const Appareil* appareil(const ListeAppareils& liste, const std::string& nom) {
    auto it = std::find_if(liste.begin(), liste.end(), [&](const Appareil& a) { return a.nom == nom; });
    return it != liste.end() ? &*it : nullptr;
}

} // namespace

TEST_F(CoucheJackTest, LesAppareilsSontLesClientsAvecLeursPortsEtLeursLatences) {
    ClientsJack clients({"--latence", "480", "--micro", "Micro A", "0.1", "--latence", "960", "--ecoute", "Sortie B", "3"});
    rafraichir_audio();
    ASSERT_EQ(index_principal(), 0);
    EXPECT_EQ(couche().hote(0).nom, "JACK Audio Connection Kit");
    const ListeAppareils entrees = lister(true);
    const ListeAppareils sorties = lister(false);
    ASSERT_NE(appareil(entrees, "Micro A"), nullptr);
    ASSERT_NE(appareil(sorties, "Sortie B"), nullptr);
    EXPECT_EQ(appareil(sorties, "Micro A"), nullptr);
    EXPECT_EQ(appareil(entrees, "Sortie B"), nullptr);
    // The server's own devices are listed too, and the program's own client never is.
    EXPECT_NE(appareil(sorties, "system"), nullptr);
    EXPECT_EQ(appareil(sorties, "Tambrel"), nullptr);

    const PeripheriqueAudio micro = couche().peripherique(appareil(entrees, "Micro A")->index);
    EXPECT_EQ(micro.entrees, 1);
    EXPECT_EQ(micro.sorties, 0);
    EXPECT_DOUBLE_EQ(micro.latence_basse_entree, 0.01);
    EXPECT_DOUBLE_EQ(micro.latence_haute_entree, 0.01);
    const PeripheriqueAudio sortie = couche().peripherique(appareil(sorties, "Sortie B")->index);
    EXPECT_EQ(sortie.sorties, 3);
    EXPECT_DOUBLE_EQ(sortie.latence_basse_sortie, 0.02);
}

TEST_F(CoucheJackTest, UnMoteurEnMarcheEstUnSeulClientReliéAuxAppareilsChoisis) {
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro A", "0.1", "--ecoute", "Casque 4", "4"});
    rafraichir_audio();
    const ListeAppareils sorties = lister(false);
    Moteur m;
    ASSERT_TRUE(m.demarrer(trouver(lister(true), "Micro A"), trouver(sorties, "CABLE Input"), trouver(sorties, "Casque 4")));
    ASSERT_EQ(m.erreur, std::nullopt);

    Observateur o;
    using Liens = std::map<std::string, std::set<std::string>>;
    // The headset gets the two channels it was opened with, on its first two ports.
    EXPECT_EQ(o.ports("Tambrel"), (Liens{{"Tambrel:micro", {"Micro A:out_1"}},
                                         {"Tambrel:cable_1", {"CABLE Input:in_1"}},
                                         {"Tambrel:cable_2", {"CABLE Input:in_2"}},
                                         {"Tambrel:casque_1", {"Casque 4:in_1"}},
                                         {"Tambrel:casque_2", {"Casque 4:in_2"}}}));
    m.arreter();
    EXPECT_TRUE(o.ports("Tambrel").empty());
}

TEST_F(CoucheJackTest, LeClientDuProgrammeResteOuvertTantQueSonServeurVit) {
    // Closing a client while its server may still move it can take the process down (PipeWire's
    // JACK layer frees its links twice): a live client is never closed, whatever is refreshed,
    // started or stopped.
    ClientsJack clients({"--ecoute", "CABLE Input", "2", "--micro", "Micro A", "0.1"});
    struct Clients {
        std::atomic<int> departs{0};
        std::atomic<bool> borne{false};
        static void client(const char* nom, int arrive, void* arg) {
            auto* c = static_cast<Clients*>(arg);
            if (arrive == 0 && std::string(nom).starts_with("Tambrel")) c->departs.fetch_add(1);
            if (arrive != 0 && std::string(nom) == "borne") c->borne.store(true);
        }
    } vus;
    jack_status_t etat{};
    jack_client_t* temoin = jack_client_open("temoin", JackNoStartServer, &etat);
    ASSERT_NE(temoin, nullptr);
    jack_set_client_registration_callback(temoin, Clients::client, &vus);
    ASSERT_EQ(jack_activate(temoin), 0);

    rafraichir_audio();
    rafraichir_audio();
    Moteur m;
    const ListeAppareils sorties = lister(false);
    ASSERT_TRUE(m.demarrer(trouver(lister(true), "Micro A"), trouver(sorties, "CABLE Input"), std::nullopt));
    m.arreter();
    rafraichir_audio();
    ASSERT_TRUE(m.demarrer(trouver(lister(true), "Micro A"), trouver(lister(false), "CABLE Input"), std::nullopt));
    m.arreter();
    // The server tells of clients in order: once a client that comes after all this is seen,
    // any departure before it was seen too.
    jack_client_t* borne = jack_client_open("borne", JackNoStartServer, &etat);
    ASSERT_NE(borne, nullptr);
    EXPECT_TRUE(tam_tests::attendre([&] { return vus.borne.load(); }));
    EXPECT_EQ(vus.departs.load(), 0);
    jack_client_close(borne);
    jack_client_close(temoin);
}
