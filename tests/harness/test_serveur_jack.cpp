// The JACK test server that the audio tests compare recordings on, frame by frame: however late a
// client is (as on a loaded machine, where the test clients, without real-time priority, often
// miss a cycle's deadline), no frame is lost or repeated.
#include "pilote_clients_jack.h"
#include "../outils/attente.h"
#include "../outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ServeurJackDeTest, UnClientEnRetardNeFaitPerdreNiRepeterAucuneTrame) {
    tam_tests::Variable serveur("JACK_DEFAULT_SERVER", SERVEUR_JACK);
    // 20 ms late one cycle in 25, where a cycle lasts 5.3 ms.
    tam_tests::ClientsJack clients({"--micro", "Micro lent", "0.25", "--ecoute", "Enregistreur", "1", "--retard", "Micro lent", "20"});
    clients.relier("Micro lent:out_1", "Enregistreur:in_1");
    // A second of the microphone, and a few cycles more: the connection counts from a cycle on.
    const std::size_t relie = clients.trames("Enregistreur");
    ASSERT_TRUE(tam_tests::attendre([&] { return clients.trames("Enregistreur") >= relie + 48000 + 2048; },
                                    std::chrono::seconds(30)));

    // The server did run late, yet no client missed a cycle and the recording holds nothing but
    // the microphone's value from the first frame that reached it on.
    EXPECT_GT(clients.xruns(), 0u);
    EXPECT_EQ(clients.trous(), 0u);
    const std::vector<float> r = clients.enregistrement("Enregistreur");
    std::size_t k = 0;
    while (k < r.size() && r[k] == 0.0f) ++k;
    ASSERT_GE(r.size() - k, 48000u);
    std::size_t autres = 0;
    for (; k < r.size(); ++k) autres += std::fabs(r[k] - 0.25f) > 1e-6f;
    EXPECT_EQ(autres, 0u);
}
