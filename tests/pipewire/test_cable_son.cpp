// The platform layer's virtual cable, on a PipeWire server of the test's own that has none: it is
// created where both the program (its JACK device lists) and the game (pactl's sources, monitors
// left out) look for it, it carries what reaches its sink, a second creation adds nothing, it
// comes back at each start of the server and carries the program's sound whole, a half cable is
// completed, and without a sound server the failure says why in the interface's language.
#include "plateforme/cable_son.h"

#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "config/erreur.h"
#include "config/i18n.h"
#include "../audio/enregistrement.h"
#include "../audio/outils_audio.h"
#include "../harness/commande.h"
#include "../harness/serveur_pipewire.h"
#include "../outils/attente.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

using namespace tam_plateforme;
using tam_tests::executer;

namespace {

// The devices that pactl lists, as the game sees them: name, description, and whether it is a
// monitor (sources only).
struct Vu {
    std::string nom, description;
    bool moniteur = false;
};

std::vector<Vu> vus(const char* quoi) {
    std::vector<Vu> liste;
    std::istringstream texte(executer({"env", "LC_ALL=C", "pactl", "list", quoi}).texte);
    for (std::string l; std::getline(texte, l);) {
        if (!l.empty() && l[0] != '\t') liste.emplace_back();
        else if (liste.empty()) continue;
        else if (l.starts_with("\tName: ")) liste.back().nom = l.substr(7);
        else if (l.starts_with("\tDescription: ")) liste.back().description = l.substr(14);
        else if (l.starts_with("\tMonitor of Sink: ")) liste.back().moniteur = l.substr(18) != "n/a";
    }
    return liste;
}

// The names of the devices described `description` (real sources only, for sources).
std::vector<std::string> decrits(const char* quoi, const std::string& description) {
    std::vector<std::string> noms;
    for (const Vu& v : vus(quoi))
        if (v.description == description && !v.moniteur) noms.push_back(v.nom);
    return noms;
}

// Plays half a second of a constant into sink `sink` and gives what source `source` recorded.
std::vector<float> traverser(const std::string& sink, const std::string& source, const tam_tests::DossierTemporaire& dossier) {
    std::vector<float> son(24000 * 2);
    for (std::size_t k = 0; k < son.size(); k += 2) {
        son[k] = 0.25f;
        son[k + 1] = -0.125f;
    }
    const auto brut = dossier / "son.raw";
    std::ofstream(brut, std::ios::binary).write(reinterpret_cast<const char*>(son.data()),
                                                static_cast<std::streamsize>(son.size() * sizeof(float)));
    tam_tests::EnregistreurPulse jeu(source);
    EXPECT_TRUE(tam_tests::attendre([&] { return jeu.trames() >= 4800; }));
    EXPECT_EQ(executer({"pacat", "--playback", "--device=" + sink, "--raw", "--format=float32le", "--rate=48000",
                        "--channels=2", brut.string()})
                  .code,
              0);
    // pacat ends once the server has played it all; the recording then takes a little longer.
    EXPECT_TRUE(tam_tests::attendre_encore([&] { return jeu.trames(); }, 4800));
    return jeu.arreter();
}

bool ListeContient(const tam_audio::ListeAppareils& liste, const std::string& nom) {
    return std::any_of(liste.begin(), liste.end(), [&](const tam_audio::Appareil& a) { return a.nom == nom; });
}

} // namespace

class CableSon : public tam_tests::SurServeurPipeWire {};

TEST_F(CableSon, SurUnServeurSansCableIlEstCreeLaOuLeProgrammeEtLeJeuLeCherchent) {
    tam_tests::ServeurPipeWirePrive serveur(false);
    EXPECT_FALSE(etat_cable().sortie);
    EXPECT_FALSE(etat_cable().entree);
    EXPECT_FALSE(cable_existe());

    ASSERT_NO_THROW(creer_cable());
    EXPECT_TRUE(cable_existe());
    const std::vector<std::string> sinks = decrits("sinks", "CABLE Input");
    const std::vector<std::string> sources = decrits("sources", "CABLE Output");
    ASSERT_EQ(sinks.size(), 1u);
    ASSERT_EQ(sources.size(), 1u);
    {
        tam_tests::AppareilsLus lus;
        EXPECT_EQ(tam_audio::choix_auto_sortie(tam_audio::lister(false)), "CABLE Input");
        EXPECT_TRUE(ListeContient(tam_audio::lister(true), "CABLE Output"));
    }
    tam_tests::DossierTemporaire dossier;
    const auto s = tam_tests::series(traverser(sinks[0], sources[0], dossier), {0.25f, -0.125f});
    ASSERT_FALSE(s.empty());
    EXPECT_GE(std::max_element(s.begin(), s.end(), [](auto a, auto b) { return a.second < b.second; })->second, 20000u);

    // Asked again, the server gets nothing more.
    ASSERT_NO_THROW(creer_cable());
    EXPECT_EQ(decrits("sinks", "CABLE Input").size(), 1u);
    EXPECT_EQ(decrits("sources", "CABLE Output").size(), 1u);
}

TEST_F(CableSon, LeCableCreeRevientAChaqueDemarrageDuServeurEtPorteLeSonDuProgrammeSansClic) {
    tam_tests::ServeurPipeWirePrive serveur(false);
    ASSERT_NO_THROW(creer_cable());
    // The server's configuration holds it, saying what it is and how to remove it.
    const auto fichier = serveur.configuration() / "pipewire" / "pipewire.conf.d" / "tambrel-cable.conf";
    std::ostringstream contenu;
    contenu << std::ifstream(fichier).rdbuf();
    EXPECT_THAT(contenu.str(), testing::HasSubstr("Tambrel's virtual audio cable"));
    EXPECT_THAT(contenu.str(), testing::HasSubstr("To remove the cable: delete this file"));

    for (int demarrage = 1; demarrage <= 2; ++demarrage) {
        serveur.redemarrer();
        ASSERT_TRUE(tam_tests::attendre([] { return cable_existe(); })) << "démarrage " << demarrage;
        EXPECT_EQ(decrits("sinks", "CABLE Input"), std::vector<std::string>{"tambrel_cable"});
        EXPECT_EQ(decrits("sources", "CABLE Output"), std::vector<std::string>{"tambrel_cable_sortie"});
    }
    // The cable is there: nothing more to make.
    ASSERT_NO_THROW(creer_cable());
    EXPECT_EQ(decrits("sinks", "CABLE Input").size(), 1u);

    // The engine plays half a second into "CABLE Input" through the JACK layer; the game records
    // "CABLE Output".
    tam_tests::AppareilsLus lus;
    const tam_audio::ListeAppareils sorties = tam_audio::lister(false);
    const auto micro = tam_audio::trouver(tam_audio::lister(true), "Micro PipeWire");
    const auto cable = tam_audio::trouver(sorties, tam_audio::choix_auto_sortie(sorties));
    ASSERT_TRUE(micro && cable);
    ASSERT_EQ(tam_audio::choix_auto_sortie(sorties), "CABLE Input");
    tam_tests::EnregistreurPulse jeu("tambrel_cable_sortie");
    tam_audio::Moteur m;
    ASSERT_TRUE(m.demarrer(micro, cable, std::nullopt)) << testing::PrintToString(m.erreur);
    const auto enregistrees = [&] { return jeu.trames(); };
    ASSERT_TRUE(tam_tests::attendre_encore(enregistrees, 9600));
    m.jouer(tam_tests::source(1.0), tam_tests::son_constant(24000, 8192, -4096));
    ASSERT_TRUE(tam_tests::attendre([&] { return !m.actif(); }));
    ASSERT_TRUE(tam_tests::attendre_encore(enregistrees, 24000));
    m.arreter();
    const std::vector<float> r = jeu.arreter();

    // The sound × gain_sons (0.8) in one run, and nothing but silence around it: no click.
    const tam_tests::Trame niveau{0.25f * 0.8f, -0.125f * 0.8f};
    const auto s = tam_tests::series(r, niveau);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_GE(s[0].second, 24000u - 2048u);
    EXPECT_LE(s[0].second, 24000u);
    std::size_t autres = 0;
    for (std::size_t k = 0; k < r.size() / 2; ++k)
        if (!tam_tests::egale(r, k, niveau) && !tam_tests::egale(r, k, {0.0f, 0.0f})) ++autres;
    EXPECT_EQ(autres, 0u);
}

TEST_F(CableSon, UnCableSansSaSourceEstCompleteSurSonPropreSink) {
    tam_tests::ServeurPipeWirePrive serveur(false);
    // A sink the user made earlier under a name of their own.
    ASSERT_EQ(executer({"pw-cli", "create-node", "adapter",
                        "{ factory.name=support.null-audio-sink node.name=mon_cable node.description=\"CABLE Input\" "
                        "media.class=Audio/Sink object.linger=true audio.position=[FL FR] }"})
                  .code,
              0);
    ASSERT_TRUE(tam_tests::attendre([] { return etat_cable().sortie; }));
    EXPECT_FALSE(cable_existe());

    ASSERT_NO_THROW(creer_cable());
    EXPECT_EQ(decrits("sinks", "CABLE Input"), std::vector<std::string>{"mon_cable"});
    const std::vector<std::string> sources = decrits("sources", "CABLE Output");
    ASSERT_EQ(sources.size(), 1u);
    tam_tests::DossierTemporaire dossier;
    EXPECT_FALSE(tam_tests::series(traverser("mon_cable", sources[0], dossier), {0.25f, -0.125f}).empty());
}

TEST_F(CableSon, SansServeurDeSonLaCreationEchoueEnDisantPourquoiDansLaLangueDeLInterface) {
    tam_tests::DossierTemporaire vide;
    struct Cas {
        const char* nom;
        std::string chemin;
        const char* langue;
        const char* raison;
        const char* detail;
    };
    // No server answers; no pactl at all; in both languages.
    for (const Cas& c : {Cas{"sans serveur", "/usr/bin:/bin", "fr", "Aucun serveur de son ne répond", "Connection"},
                         Cas{"sans pactl", (vide / "bin").string(), "fr", "Aucun serveur de son ne répond",
                             "pactl introuvable"},
                         Cas{"sans serveur", "/usr/bin:/bin", "en", "No sound server answers", "Connection"},
                         Cas{"sans pactl", (vide / "bin").string(), "en", "No sound server answers", "pactl not found"}}) {
        tam_i18n::set_langue(c.langue);
        tam_tests::Variable chemin("PATH", c.chemin);
        tam_tests::Variable execution("XDG_RUNTIME_DIR", vide.chemin().string());
        tam_tests::Variable pipewire("PIPEWIRE_RUNTIME_DIR", vide.chemin().string());
        tam_tests::Variable pulse("PULSE_SERVER", "unix:" + (vide / "pulse" / "native").string());
        EXPECT_FALSE(cable_existe()) << c.nom;
        try {
            creer_cable();
            ADD_FAILURE() << c.nom << " : aucune erreur";
        } catch (const tam_config::Erreur& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr(c.raison)) << c.nom << " " << c.langue;
            EXPECT_THAT(e.what(), testing::HasSubstr("pulseaudio-utils")) << c.nom << " " << c.langue;
            EXPECT_THAT(e.what(), testing::HasSubstr(c.detail)) << c.nom << " " << c.langue;
        }
    }
    tam_i18n::set_langue("fr");
}
