// Started bare on a PipeWire desktop, as the start-at-login entry or a desktop launcher starts it
// (no pw-jack, no JACK server), the program finds PipeWire's devices: it runs itself again on
// PipeWire's JACK library. The test program `sonde_jack` starts as the program does and lists the
// outputs it sees; here it runs in the test PipeWire server's world without PipeWire's library
// put first.
#include "../harness/commande.h"
#include "../harness/serveur_pipewire.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

class SansEnveloppe : public tam_tests::SurServeurPipeWire {};

TEST_F(SansEnveloppe, LeProgrammeLanceSansPwJackTrouveLesAppareilsDePipeWire) {
    // As a launcher would start it: the desktop's environment, without pw-jack's library path.
    tam_tests::Variable sans_chemin("LD_LIBRARY_PATH", std::nullopt);
    tam_tests::Variable sans_marque("TAMBREL_JACK_PIPEWIRE", std::nullopt);
    const std::string sortie = tam_tests::executer({SONDE_JACK, "--lister"}).texte;
    EXPECT_NE(sortie.find("pipewire=1\n"), std::string::npos) << sortie;
    EXPECT_NE(sortie.find("relance=1\n"), std::string::npos) << sortie;
    // Started again through its own file, not through /proc/self/exe: ps and top still name it.
    EXPECT_NE(sortie.find("nom=sonde_jack\n"), std::string::npos) << sortie;
    EXPECT_NE(sortie.find("appareil=Casque PipeWire\n"), std::string::npos) << sortie;
    EXPECT_NE(sortie.find("appareil=CABLE Input\n"), std::string::npos) << sortie;
}

TEST_F(SansEnveloppe, LanceAvantLeServeurDeSonLeProgrammeLeTrouveQuandIlDemarre) {
    // A start at login, before the user's audio is up: no server answers at the program's start.
    tam_tests::ServeurPipeWirePrive prive(false);
    prive.arreter();
    tam_tests::Variable sans_chemin("LD_LIBRARY_PATH", std::nullopt);
    tam_tests::Variable sans_marque("TAMBREL_JACK_PIPEWIRE", std::nullopt);
    std::string sortie;
    std::thread sonde([&] { sortie = tam_tests::executer({SONDE_JACK, "--attendre", "Casque PipeWire"}).texte; });
    // The program looks for its server meanwhile; it comes up a moment later.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    prive.demarrer();
    sonde.join();
    EXPECT_NE(sortie.find("pipewire=1\n"), std::string::npos) << sortie;
    EXPECT_NE(sortie.find("appareil=Casque PipeWire\n"), std::string::npos) << sortie;
}
