// The program's view of a PipeWire desktop (the shared test server, through PipeWire's JACK
// layer): its device lists and automatic choices with the cable there, and with other programs'
// streams running, and the desktop's default devices read through pactl, also once the cable has
// become a default.
#include "audio/peripheriques.h"
#include "plateforme/son_pactl.h"
#include "../audio/outils_audio.h"
#include "../harness/commande.h"
#include "../harness/serveur_pipewire.h"
#include "../outils/attente.h"
#include "../outils/dossier_temporaire.h"

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace tam_audio;
using tam_tests::executer;

namespace {

bool liste_contient(const ListeAppareils& liste, const std::string& nom) {
    return std::any_of(liste.begin(), liste.end(), [&](const Appareil& a) { return a.nom == nom; });
}

std::string defaut_du_serveur(bool entree) {
    std::string nom = executer({"pactl", entree ? "get-default-source" : "get-default-sink"}).texte;
    while (!nom.empty() && (nom.back() == '\n' || nom.back() == ' ')) nom.pop_back();
    return nom;
}

// Makes `nom` the server's default sink (or source) for the scope, then puts the former one back.
class Defaut {
public:
    Defaut(bool entree, const std::string& nom) : entree_(entree), avant_(defaut_du_serveur(entree)) { definir(nom); }
    ~Defaut() { definir(avant_); }
    Defaut(const Defaut&) = delete;
    Defaut& operator=(const Defaut&) = delete;

private:
    void definir(const std::string& nom) {
        executer({"pactl", entree_ ? "set-default-source" : "set-default-sink", nom});
        // The session manager takes the choice a moment later.
        EXPECT_TRUE(tam_tests::attendre([&] { return defaut_du_serveur(entree_) == nom; })) << nom;
    }
    bool entree_;
    std::string avant_;
};

using Paire = std::pair<std::optional<std::string>, std::optional<std::string>>;

// A module of the server's PulseAudio layer, loaded for the scope.
class ModulePulse {
public:
    explicit ModulePulse(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"pactl", "load-module"});
        numero_ = executer(arguments).texte;
        while (!numero_.empty() && (numero_.back() == '\n' || numero_.back() == ' ')) numero_.pop_back();
    }
    ~ModulePulse() {
        if (!numero_.empty()) executer({"pactl", "unload-module", numero_});
    }
    ModulePulse(const ModulePulse&) = delete;
    ModulePulse& operator=(const ModulePulse&) = delete;
    bool charge() const { return !numero_.empty(); }

private:
    std::string numero_;
};

// A voice chat records the microphone and a player plays into the headset, with the desktop's
// output on the cable: neither stream is a device nor an automatic choice.
void les_flux_ne_sont_pas_des_appareils() {
    tam_tests::EnregistreurPulse enregistrement("tambrel_test_micro");
    tam_tests::LecteurPulse lecture("tambrel_test_casque");
    // PipeWire's JACK layer shows them once their ports are there.
    ASSERT_TRUE(tam_tests::attendre([] {
        return executer({"pw-link", "-i"}).texte.find("parecord:") != std::string::npos &&
               executer({"pw-link", "-o"}).texte.find("pacat:") != std::string::npos;
    }));
    // With the desktop's output on the cable, the headset must not be any stream's input either.
    Defaut cable_en_sortie(false, "tambrel_cable");
    tam_tests::AppareilsLus lus;
    const ListeAppareils sorties = lister(false);
    const ListeAppareils entrees = lister(true);
    EXPECT_FALSE(liste_contient(sorties, "parecord"));
    EXPECT_FALSE(liste_contient(entrees, "pacat"));
    for (const char* appareil : {"CABLE Input", "Casque PipeWire"}) EXPECT_TRUE(liste_contient(sorties, appareil)) << appareil;
    for (const char* appareil : {"CABLE Output", "Micro PipeWire"}) EXPECT_TRUE(liste_contient(entrees, appareil)) << appareil;
    EXPECT_EQ(choix_auto_sortie(sorties), "CABLE Input");
    EXPECT_EQ(choix_auto_micro(entrees), "Micro PipeWire");
    EXPECT_EQ(choix_auto_casque(sorties), "Casque PipeWire");
}

// Another run of the program's stream layer on the same server, whose JACK client took the
// program's name first (tests/audio/sonde_jack.cpp --tenir), held until the end of the scope.
class AutreTambrel {
public:
    AutreTambrel() {
        const std::string commande = std::string(SONDE_JACK) + " --tenir " + pret_.string() + " > /dev/null";
        programme_ = ::popen(commande.c_str(), "w");
        EXPECT_NE(programme_, nullptr);
        EXPECT_TRUE(tam_tests::attendre([&] { return std::filesystem::exists(pret_); }));
    }
    ~AutreTambrel() {
        if (programme_ != nullptr) ::pclose(programme_);
    }
    AutreTambrel(const AutreTambrel&) = delete;
    AutreTambrel& operator=(const AutreTambrel&) = delete;

private:
    tam_tests::DossierTemporaire dossier_;
    std::filesystem::path pret_ = dossier_ / "pret";
    std::FILE* programme_ = nullptr;
};

} // namespace

class SurPipeWire : public tam_tests::SurServeurPipeWire {};

TEST_F(SurPipeWire, LesListesMontrentLesDeuxBoutsDuCableEtSeulLeJeuLeRecoit) {
    tam_tests::AppareilsLus lus;
    const ListeAppareils sorties = lister(false);
    const ListeAppareils entrees = lister(true);
    EXPECT_TRUE(liste_contient(sorties, "CABLE Input"));
    EXPECT_TRUE(liste_contient(entrees, "CABLE Output"));
    EXPECT_EQ(choix_auto_sortie(sorties), "CABLE Input");
    // Neither the microphone nor the headset may be an end of the cable: the desktop's own are.
    EXPECT_EQ(choix_auto_micro(entrees), "Micro PipeWire");
    EXPECT_EQ(choix_auto_casque(sorties), "Casque PipeWire");
    // A sink's monitor is what the user hears, never a microphone: the headset and the cable's
    // input end are no input devices.
    EXPECT_FALSE(liste_contient(entrees, "Casque PipeWire"));
    EXPECT_FALSE(liste_contient(entrees, "CABLE Input"));
}

TEST_F(SurPipeWire, LesPeripheriquesParDefautSontLusParPactlMemeQuandLeCableLeDevient) {
    tam_tests::AppareilsLus lus;
    const auto sortie = tam_plateforme::peripherique_son_defaut(false);
    const auto entree = tam_plateforme::peripherique_son_defaut(true);
    ASSERT_TRUE(sortie && entree);
    EXPECT_EQ(sortie->nom, "tambrel_test_casque");
    EXPECT_EQ(sortie->description, "Casque PipeWire");
    EXPECT_EQ(entree->nom, "tambrel_test_micro");
    EXPECT_EQ(entree->description, "Micro PipeWire");
    EXPECT_EQ(son_windows_sur_cable(), (Paire{std::nullopt, std::nullopt}));
    {
        Defaut cable_en_sortie(false, "tambrel_cable");
        const auto cable = tam_plateforme::peripherique_son_defaut(false);
        ASSERT_TRUE(cable);
        EXPECT_EQ(cable->description, "CABLE Input");
        // The defaults are asked once per device refresh, as the set-up dialogs' re-checks do.
        tam_audio::rafraichir_audio();
        EXPECT_EQ(son_windows_sur_cable(), (Paire{"CABLE Input", std::nullopt}));
        Defaut cable_en_entree(true, "tambrel_cable_sortie");
        tam_audio::rafraichir_audio();
        EXPECT_EQ(son_windows_sur_cable(), (Paire{"CABLE Input", "CABLE Output"}));
    }
    tam_audio::rafraichir_audio();
    EXPECT_EQ(son_windows_sur_cable(), (Paire{std::nullopt, std::nullopt}));
}

TEST_F(SurPipeWire, LesFluxDAutresProgrammesNeSontPasDesAppareilsNiDesChoixAutomatiques) {
    les_flux_ne_sont_pas_des_appareils();
}

TEST_F(SurPipeWire, UnAutreTambrelSurLeServeurNeFaitPasDesFluxDesAppareils) {
    // Its client is "Tambrel" too: the program must know its own node by its own identity.
    AutreTambrel autre;
    les_flux_ne_sont_pas_des_appareils();
}

TEST_F(SurPipeWire, UnClientJackDuProgrammeNEstPasUnAppareilMemeSIlSeDitSource) {
    // A JACK client of this very process that presents itself as a source.
    ::setenv("PIPEWIRE_PROPS", "{ media.class=Audio/Source }", 1);
    jack_client_t* client = jack_client_open("Micro du programme", JackNoStartServer, nullptr);
    ::unsetenv("PIPEWIRE_PROPS");
    ASSERT_NE(client, nullptr);
    ASSERT_NE(jack_port_register(client, "out_1", JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput, 0), nullptr);
    ASSERT_EQ(jack_activate(client), 0);
    ASSERT_TRUE(tam_tests::attendre(
        [] { return executer({"pw-link", "-o"}).texte.find("Micro du programme:") != std::string::npos; }));
    {
        tam_tests::AppareilsLus lus;
        const ListeAppareils entrees = lister(true);
        EXPECT_FALSE(liste_contient(entrees, "Micro du programme"));
        EXPECT_TRUE(liste_contient(entrees, "Micro PipeWire"));
    }
    jack_client_close(client);
}

TEST_F(SurPipeWire, UneSourceFiltreeEstUnMicroEtJamaisUnCasque) {
    // A source made of another one (a noise filter, a remapped microphone): PipeWire's JACK layer
    // shows the source and the stream that records its master as one client of the same name.
    ModulePulse filtre({"module-remap-source", "master=tambrel_test_micro", "source_name=tambrel_test_filtre",
                        "source_properties=device.description=MicroFiltre"});
    ASSERT_TRUE(filtre.charge());
    ASSERT_TRUE(tam_tests::attendre([] {
        const std::string entrees = executer({"pw-link", "-i"}).texte;
        return entrees.find("tambrel_test_filtre:") != std::string::npos &&
               executer({"pw-link", "-o"}).texte.find("tambrel_test_filtre:") != std::string::npos;
    }));
    Defaut cable_en_sortie(false, "tambrel_cable");
    tam_tests::AppareilsLus lus;
    const ListeAppareils sorties = lister(false);
    const ListeAppareils entrees = lister(true);
    EXPECT_TRUE(liste_contient(entrees, "MicroFiltre"));
    // Its stream's inputs would loop whatever the headset plays into the microphone.
    EXPECT_FALSE(liste_contient(sorties, "MicroFiltre"));
    EXPECT_EQ(choix_auto_casque(sorties), "Casque PipeWire");
}
