// Started bare on a PipeWire desktop, as the start-at-login entry or a desktop launcher starts it
// (no pw-jack, no JACK server), the program finds PipeWire's devices: it runs itself again on
// PipeWire's JACK library. The test program `sonde_jack` starts as the program does and lists the
// outputs it sees; here it runs in the test PipeWire server's world without PipeWire's library
// put first. The programs it opens for the user (the desktop's opener, the sound settings) get the
// user's environment, not the one the program made for itself and its second start.
#include "../harness/commande.h"
#include "../harness/serveur_pipewire.h"
#include "tests/outils/faux_programmes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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

TEST_F(SansEnveloppe, LesProgrammesOuvertsApresLaRelanceOntLEnvironnementDeLUtilisateur) {
    // The variables that the program sets for itself, as the user had them: none of them, then each
    // with a value of the user's own (all but the marker, which would stop the second start).
    const std::vector<std::pair<std::string, std::optional<std::string>>> cas[] = {
        {{"PIPEWIRE_LATENCY", std::nullopt},
         {"PIPEWIRE_PROPS", std::nullopt},
         {"JACK_NO_START_SERVER", std::nullopt},
         {"LD_LIBRARY_PATH", std::nullopt},
         {"SDL_AUDIODRIVER", std::nullopt},
         {"QT_QPA_PLATFORM", std::nullopt}},
        {{"PIPEWIRE_LATENCY", "1024/48000"},
         {"PIPEWIRE_PROPS", "{ application.name = moi }"},
         {"JACK_NO_START_SERVER", "oui"},
         {"LD_LIBRARY_PATH", "/opt/bibliotheques de l'utilisateur"},
         {"SDL_AUDIODRIVER", "pulseaudio"},
         {"QT_QPA_PLATFORM", "wayland"}},
    };
    tam_tests::DossierTemporaire dossier;
    for (const auto& variables : cas) {
        SCOPED_TRACE(variables.front().second ? "set by the user" : "unset by the user");
        tam_tests::FauxProgrammes faux({"xdg-open", "pavucontrol"});
        tam_tests::Variable sans_marque("TAMBREL_JACK_PIPEWIRE", std::nullopt);
        tam_tests::Variable sans_bureau("XDG_CURRENT_DESKTOP", std::nullopt);
        // A Wayland session with XWayland, where the program asks Qt for XWayland.
        tam_tests::Variable wayland("WAYLAND_DISPLAY", "wayland-0");
        tam_tests::Variable x11("DISPLAY", ":0");
        std::vector<std::unique_ptr<tam_tests::Variable>> utilisateur;
        for (const auto& [nom, valeur] : variables) utilisateur.push_back(std::make_unique<tam_tests::Variable>(nom, valeur));
        const auto attendu = tam_tests::sans_variables_du_shell(tam_tests::environnement_du_processus());

        const std::string sortie = tam_tests::executer({SONDE_JACK, "--ouvrir", dossier.chemin().string()}).texte;
        EXPECT_NE(sortie.find("relance=1\n"), std::string::npos) << sortie;
        EXPECT_NE(sortie.find("pipewire=1\n"), std::string::npos) << sortie;
        ASSERT_NE(sortie.find("ouvert=1\n"), std::string::npos) << sortie;
        ASSERT_NE(sortie.find("reglages=1\n"), std::string::npos) << sortie;
        ASSERT_TRUE(faux.attendre_appels(2));
        for (const tam_tests::AppelProgramme& appel : faux.liste()) {
            SCOPED_TRACE(appel.programme);
            for (const auto& [nom, valeur] : variables) EXPECT_EQ(appel.variable(nom), valeur) << nom;
            EXPECT_EQ(appel.variable("TAMBREL_JACK_PIPEWIRE"), std::nullopt);
            EXPECT_EQ(tam_tests::sans_variables_du_shell(appel.environnement), attendu);
        }
    }
}
