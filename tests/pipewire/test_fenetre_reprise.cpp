// The main window on a PipeWire desktop whose sound servers end and come back in stages, as a
// session restart or a crash leaves them: the devices go with the PulseAudio layer, the server a
// moment later, then all three start again and the devices come back one by one. The watchdog
// alone must link the chosen devices again and the game must hear the program's sounds, after
// every such restart, and while the server is away the settings page says so.
#include "app/application.h"
#include "app/fenetre/dialogues_assistant.h"
#include "app/fenetre/fenetre.h"
#include "app/unite.h"
#include "audio/couche.h"
#include "audio/decodage.h"
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "audio/systeme_audio.h"
#include "config/dossiers.h"
#include "config/i18n.h"
#include "plateforme/cable_son.h"
#include "../audio/enregistrement.h"
#include "../audio/outils_audio.h"
#include "../harness/commande.h"
#include "../harness/serveur_pipewire.h"
#include "tests/app/fixture_fenetre.h"

#include <QLabel>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using tambrel::Fenetre;
using tam_i18n::t;
using tam_tests::executer;

namespace {

// The desktop's headset and microphone as its session brings them (modules of the PulseAudio
// layer): they go away with it.
void ajouter_casque() {
    EXPECT_EQ(executer({"pactl", "load-module", "module-null-sink", "sink_name=casque_session",
                        "sink_properties=device.description=CasqueSession"})
                  .code,
              0);
}
void ajouter_micro() {
    EXPECT_EQ(executer({"pactl", "load-module", "module-null-sink", "sink_name=micro_session_source",
                        "sink_properties=device.description=SourceMicro"})
                  .code,
              0);
    EXPECT_EQ(executer({"pactl", "load-module", "module-remap-source", "master=micro_session_source.monitor",
                        "source_name=micro_session", "source_properties=device.description=MicroSession"})
                  .code,
              0);
}

// The first-run dialogs would wait for the user; the settings say they are done, and none opens.
class SansDialogues final : public tambrel::DialoguesAssistant {
public:
    bool cable_virtuel(QWidget*, std::function<bool()>) override { return false; }
    tambrel::ReponseSonDefaut defauts_systeme(QWidget*, const tambrel::DefautsSurCable&,
                                              std::function<tambrel::DefautsSurCable()>) override {
        return {};
    }
    tambrel::ReponseTouchePtt touche_ptt(QWidget*, RefusTouche) override { return {}; }
};

// One stage of a restart: the servers stopped, whether the window has closed its streams over the
// loss before the next stage (the devices went with the session), and the pause after it.
struct Etape {
    std::vector<std::string> serveurs;
    bool apres_la_perte;
    int pause_ms;
};

struct Redemarrage {
    const char* nom;
    std::vector<Etape> arrets;
    // The servers that start again (none: all three, as a desktop session starts them).
    std::vector<std::string> relances;
    // The devices come back headset first, else microphone first, with this pause between them.
    bool casque_d_abord;
    int entre_appareils_ms;
    // The server stays away until the window sees it and says so.
    bool absence_vue;
};

} // namespace

class FenetreReprise : public tam_tests::SurServeurPipeWire {};

TEST_F(FenetreReprise, ApresChaqueRedemarrageParEtapesLaFenetreRelieSesAppareilsEtLeJeuEntendSesSons) {
    // Its only devices are the cable and the session's.
    tam_tests::ServeurPipeWirePrive serveur(false, false);
    // The cable as the program makes it: in the server's configuration, back at each start.
    ASSERT_NO_THROW(tam_plateforme::creer_cable());
    ajouter_casque();
    ajouter_micro();

    tam_tests::DossierTemporaire programme;
    tam_config::initialiser(programme.chemin());
    tambrel::programme_filtre = TAMBREL;
    tam_audio::configurer_decodeur(TAMBREL);
    tam_i18n::set_langue("fr");
    tambrel::remplacer_dialogues_assistant([] { return std::make_unique<SansDialogues>(); });
    std::filesystem::create_directories(tam_config::CONFIG().parent_path());
    tam_tests::ecrire_fichier(tam_config::CONFIG(), R"({"micro": "MicroSession", "sortie": "CABLE Input", "casque": "CasqueSession",
                                                      "ptt_demande": true, "ignorer_son_windows": true})");
    tam_audio::initialiser();
    ASSERT_TRUE(tam_tests::attendre(
        [] {
            tam_audio::rafraichir_audio();
            return tam_audio::trouver(tam_audio::lister(true), "MicroSession") &&
                   tam_audio::trouver(tam_audio::lister(false), "CasqueSession");
        },
        10000));

    auto f = std::make_unique<Fenetre>();
    std::unique_ptr<QScrollArea> page(f->page_reglages());
    const auto relie = [&] {
        return f->moteur->en_marche() && !f->moteur->erreur && !f->_reprise && !f->_micro_bloque && f->moteur->rappels_recus() &&
               f->micro_nom == "MicroSession" && f->casque_nom == "CasqueSession" && f->moteur->flux_casque != nullptr;
    };
    ASSERT_TRUE(tam_tests::attendre(relie, 10000)) << testing::PrintToString(f->moteur->erreur);
    const float niveau = 0.25f * static_cast<float>(f->moteur->gain_sons.load());
    const auto le_jeu_entend = [&] {
        tam_tests::EnregistreurPulse jeu("tambrel_cable_sortie");
        f->moteur->jouer(tam_tests::source(1.0), tam_tests::son_constant(48000 * 5, 8192, 8192));
        const bool entendu = tam_tests::attendre(
            [&] {
                if (jeu.trames() < 9600) return false;
                const std::vector<float> r = jeu.arreter();
                return !tam_tests::series(r, {niveau, niveau}).empty();
            },
            10000);
        f->moteur->tout_arreter();
        return entendu;
    };
    ASSERT_TRUE(le_jeu_entend());

    const std::vector<Redemarrage> redemarrages = {
        // The session's servers first, PipeWire a moment after the window has closed its streams
        // over the devices' loss, then the three again.
        {"session puis PipeWire", {{{"pipewire-pulse", "wireplumber"}, true, 1000}, {{"pipewire"}, false, 1000}}, {}, true, 0, true},
        // As `systemctl --user restart pipewire` orders it: the session first, PipeWire at once.
        {"ordre de systemctl", {{{"pipewire-pulse", "wireplumber"}, false, 300}, {{"pipewire"}, false, 200}}, {}, false, 1500, false},
        // PipeWire first: its clients end with it.
        {"PipeWire d'abord", {{{"pipewire"}, false, 1500}}, {}, true, 2500, false},
        // The PulseAudio layer alone, with the devices it holds, PipeWire and WirePlumber staying up.
        {"PulseAudio seul", {{{"pipewire-pulse"}, true, 1500}}, {"pipewire-pulse"}, false, 2000, false},
        // WirePlumber alone for a while (nothing stops), then the devices, then PipeWire long after.
        {"WirePlumber, puis le reste",
         {{{"wireplumber"}, false, 3000}, {{"pipewire-pulse"}, true, 2500}, {{"pipewire"}, false, 0}},
         {},
         true,
         1000,
         true},
    };
    for (const Redemarrage& r : redemarrages) {
        SCOPED_TRACE(r.nom);
        for (const Etape& e : r.arrets) {
            serveur.arreter(e.serveurs);
            if (e.apres_la_perte) {
                ASSERT_TRUE(tam_tests::attendre([&] { return !f->moteur->en_marche(); }, 10000));
            }
            tam_tests::patienter(e.pause_ms);
        }
        if (r.absence_vue) {
            // The watchdog sees the server gone: the page says so and calls nothing coherent.
            ASSERT_TRUE(tam_tests::attendre([] { return !tam_audio::couche().serveur_joignable(); }, 6000));
            EXPECT_EQ(f->lbl_alertes->text().toStdString(), t("alerte_serveur").toStdString());
            EXPECT_EQ(f->lbl_etat->text().toStdString(),
                      (QStringLiteral("● ") + t("arret") + u'\n' + t("err_serveur")).toStdString());
        }
        if (r.relances.empty()) serveur.demarrer();
        else serveur.relancer(r.relances);
        if (r.casque_d_abord) ajouter_casque();
        else ajouter_micro();
        tam_tests::patienter(r.entre_appareils_ms);
        if (r.casque_d_abord) ajouter_micro();
        else ajouter_casque();
        // Back by itself within a few seconds of the devices' return.
        EXPECT_TRUE(tam_tests::attendre(relie, 15000)) << testing::PrintToString(f->moteur->erreur) << " micro "
                                             << f->micro_nom.value_or("—") << " casque " << f->casque_nom.value_or("—");
        EXPECT_TRUE(le_jeu_entend());
        EXPECT_FALSE(f->lbl_alertes->text().contains(t("alerte_serveur")));
    }
    f->close();
    tambrel::remplacer_dialogues_assistant({});
}
