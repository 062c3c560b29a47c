// The first-run help's decisions, with the dialogs as scripted stand-ins: which dialog comes, what
// it is given, and what its answer changes in the settings, the devices and the activity log; and
// the talk-key question as the real dialog asks it.
#include "tests/app/fixture_fenetre.h"
#include "tests/app/modaux.h"
#include "tests/outils/sous_widget.h"
#include "tests/outils/texte_montre.h"
#include "tests/widgets/clavier_joue.h"

#include "widgets/dialogues/dialog_touche_ptt.h"

using tambrel::DefautsSurCable;
using tambrel::Fenetre;
using tambrel::ReponseSonDefaut;
using tambrel::ReponseTouchePtt;
using tam_i18n::t;
using namespace tam_tests;

namespace {

// Tests add their devices to `couche` before they build the window, because the constructor
// already starts the audio on whatever devices it finds. The shared `script` then plays the user:
// `script.ouverts` records which dialogs came and in what order, and its `cable`, `defauts` and
// `ptt` functions give the answers.
class Assistant : public FixtureFenetre {
protected:
    // The window with its devices, the stand-in dialogs in place; the wizard is run by the test.
    std::unique_ptr<Fenetre> fenetre() {
        dialogues_scriptes();
        auto f = std::make_unique<Fenetre>();
        // Drops what the constructor logged while starting the audio, so the exact comparisons
        // below see only the lines of the step under test.
        f->journal.clear();
        return f;
    }
};

TEST_F(Assistant, SansCableLeDialogueDuCablePuisLaToucheSansRegarderLesDefauts) {
    couche.ajouter("Micro test", jack, 1, 0);
    couche.ajouter("Casque test", jack, 0, 2);
    // A default output that would match the cable's name is not even looked at.
    couche.defaut_sortie = tam_audio::DefautSysteme{"cable", "CABLE Input"};
    auto f = fenetre();
    f->assistant_demarrage();
    // Comparing the whole vector checks the order and also that no third dialog came, although the
    // default output carries the cable's name.
    EXPECT_EQ(script.ouverts, (std::vector<std::string>{"cable", "ptt"}));
    EXPECT_TRUE(f->journal.empty());
}

// Closed before its help came (Ctrl+C at the start): a dialog then would keep the program from
// ending.
TEST_F(Assistant, UneFenetreDejaFermeeNeDemandeRien) {
    couche.ajouter("Micro test", jack, 1, 0);
    auto f = fenetre();
    f->show();
    ASSERT_TRUE(f->close());
    f->assistant_demarrage();
    EXPECT_TRUE(script.ouverts.empty());
}

TEST_F(Assistant, UnVoicemeeterSeulCompteCommeUnCable) {
    couche.ajouter("Micro test", jack, 1, 0);
    couche.ajouter("VoiceMeeter Input", jack, 0, 2);
    auto f = fenetre();
    f->assistant_demarrage();
    EXPECT_EQ(script.ouverts, std::vector<std::string>{"ptt"});
}

TEST_F(Assistant, LeCableRemisPlusTardNeNoteRienEtNeRafraichitRien) {
    couche.ajouter("Micro test", jack, 1, 0);
    auto f = fenetre();
    // Counted after the window's own start, so a difference below can only come from
    // `proposer_vbcable`.
    const std::size_t ouvertures = couche.ouvertures.size();
    f->proposer_vbcable();
    EXPECT_EQ(script.ouverts, std::vector<std::string>{"cable"});
    EXPECT_TRUE(f->journal.empty());
    EXPECT_EQ(couche.ouvertures.size(), ouvertures);
}

TEST_F(Assistant, LeCableTrouveParLaVerificationEstNoteEtLesAppareilsRelusUneSecondeFois) {
    couche.ajouter("Micro test", jack, 1, 0);
    auto f = fenetre();
    // Without an output the window's own start fails, so the running engine at the end proves that
    // the dialog's check started it.
    ASSERT_FALSE(f->moteur->en_marche());
    // Plays the user inside the dialog: a first check finds no cable, the device then appears, and
    // the second check finds it. That last result is the dialog's answer.
    script.cable = [this](const std::function<bool()>& verifier) {
        EXPECT_FALSE(verifier());
        couche.ajouter("CABLE Input", jack, 0, 2);  // the user made the cable meanwhile
        return verifier();
    };
    f->proposer_vbcable();
    // Silent re-checks, then the cable line and a start that speaks.
    EXPECT_EQ(messages(*f), (std::vector<QString>{t("audio_demarre", 30), t("vb_ok_log")}));
    EXPECT_TRUE(f->moteur->en_marche());
    EXPECT_EQ(f->sortie_nom, "CABLE Input");
}

// One window serves all the cases, so each turn first undoes what the previous one left in the
// script, the log, the settings and the save timer.
TEST_F(Assistant, LesDefautsDuSystemeSelonCeQueLeCableAPris) {
    struct Cas {
        const char* quoi;
        std::optional<std::string> defaut_sortie, defaut_entree;
        bool ignorer;  // the stored "do not warn again"
        ReponseSonDefaut reponse;
        bool dialogue;
        DefautsSurCable recus;
        std::vector<QString> lignes;  // newest first
        bool ignorer_apres;
    };
    // In the answers, the first flag says that the defaults were corrected and the second that the
    // box was ticked. With both defaults on the cable and {true, false}, the dialog receives both
    // names, and `sw_log` is followed by `sw_ok_log`. With {false, true}, only `sw_log` is written
    // and the choice to ignore is kept.
    const std::vector<Cas> cas = {
        {"défauts intacts", "Casque test", "Micro test", false, {}, false, {}, {}, false},
        {"serveur sans défauts", {}, {}, false, {}, false, {}, {}, false},
        {"la sortie seule est le câble", "CABLE Input", "Micro test", false, {}, true, {"CABLE Input", {}},
         {t("sw_log")}, false},
        {"les deux, corrigés", "CABLE Input", "CABLE Output", false, {true, false}, true,
         {"CABLE Input", "CABLE Output"}, {t("sw_ok_log"), t("sw_log")}, false},
        {"case cochée puis plus tard", {}, "CABLE Output", false, {false, true}, true, {{}, "CABLE Output"},
         {t("sw_log")}, true},
        {"déjà ignoré", "CABLE Input", {}, true, {}, false, {}, {}, true},
    };
    couche.ajouter("Micro test", jack, 1, 0);
    couche.ajouter("CABLE Output", jack, 1, 0);
    couche.ajouter("CABLE Input", jack, 0, 2);
    couche.ajouter("Casque test", jack, 0, 2);
    auto f = fenetre();
    for (const Cas& c : cas) {
        script.ouverts.clear();
        script.defauts_recus = {};
        f->journal.clear();
        f->cfg.erase("ignorer_son_windows");
        if (c.ignorer) f->cfg["ignorer_son_windows"] = true;
        // The ticked-box case leaves this timer running. Without the stop, the "déjà ignoré" case
        // after it would find the timer active and fail.
        f->timer_save->stop();
        auto defaut = [](const std::optional<std::string>& n) {
            return n ? std::optional<tam_audio::DefautSysteme>({*n, *n}) : std::nullopt;
        };
        couche.defaut_sortie = defaut(c.defaut_sortie);
        couche.defaut_entree = defaut(c.defaut_entree);
        // Never calls the check it is given, so the outcome depends only on the defaults set above
        // and on the case's answer. It holds `c` by reference and is replaced at each turn.
        script.defauts = [&](const std::function<DefautsSurCable()>&) { return c.reponse; };

        f->verifier_son_windows();
        EXPECT_EQ(script.ouverts.size(), c.dialogue ? 1u : 0u) << c.quoi;
        EXPECT_EQ(script.defauts_recus, c.recus) << c.quoi;
        EXPECT_EQ(f->journal.size(), c.lignes.size()) << c.quoi;
        EXPECT_EQ(messages(*f), c.lignes) << c.quoi;
        EXPECT_EQ(f->cfg.value("ignorer_son_windows", false), c.ignorer_apres) << c.quoi;
        // A new "do not warn again" waits for the debounced save.
        EXPECT_EQ(f->timer_save->isActive(), c.ignorer_apres && !c.ignorer) << c.quoi;
    }
}

TEST_F(Assistant, LaVerificationDesDefautsRelitLesAppareilsEtLesDefauts) {
    couche.ajouter("Micro test", jack, 1, 0);
    couche.ajouter("CABLE Input", jack, 0, 2);
    couche.ajouter("Casque test", jack, 0, 2);
    couche.defaut_sortie = tam_audio::DefautSysteme{"cable", "CABLE Input"};
    auto f = fenetre();
    script.defauts = [&](const std::function<DefautsSurCable()>& verifier) {
        couche.defaut_sortie = tam_audio::DefautSysteme{"casque", "Casque test"};
        // Counted inside the dialog, so the increase below comes from the check itself: it must
        // read the new default and also open the streams again.
        const std::size_t ouvertures = couche.ouvertures.size();
        EXPECT_EQ(verifier(), DefautsSurCable{});
        EXPECT_GT(couche.ouvertures.size(), ouvertures);
        return ReponseSonDefaut{true, false};
    };
    f->verifier_son_windows();
    EXPECT_EQ(messages(*f), (std::vector<QString>{t("sw_ok_log"), t("sw_log")}));
}

TEST_F(Assistant, LaToucheDuJeuSelonLaReponse) {
    appareils_standard();
    struct Cas {
        const char* quoi;
        tam_config::Reglages ptt, ptt_demande;
        bool accepte;
        const char* touche;  // the captured key, nullptr for none
        bool question;
        bool fichier_ecrit;
        tam_config::Reglages ptt_apres, demande_apres;
        std::vector<QString> lignes;
    };
    // A null value stands for an absent key: the setup below then leaves `ptt_demande` out, and
    // the final comparison turns a missing key back into null.
    const tam_config::Reglages rien;  // absent
    // An accepted answer without a key still settles the question: `ptt` stays null but
    // `ptt_demande` becomes true and the file is written. The wheel key is accepted by the dialog
    // too, yet the window refuses it, so the result is that of a postponed question plus one
    // conflict line.
    const std::vector<Cas> cas = {
        {"touche f capturée", nullptr, rien, true, "f", true, true, "f", true, {t("pttq_log", "F")}},
        {"sans touche", nullptr, rien, true, nullptr, true, true, nullptr, true, {}},
        {"plus tard", nullptr, rien, false, nullptr, true, false, nullptr, rien, {}},
        {"déjà choisie dans les réglages", "ctrl+k", rien, true, "f", false, false, "ctrl+k", rien, {}},
        {"déjà répondue", nullptr, true, true, "f", false, false, nullptr, true, {}},
        // The wheel key ("²" by default): refused, nothing written, the question stays open.
        {"touche de la roue capturée", nullptr, rien, true, "²", true, false, nullptr, rien,
         {t("nav_conflit", t("roue_touche_l"))}},
    };
    for (const Cas& c : cas) {
        // The file's existence is what shows a write, so the one left by the previous case has to
        // go, and before the new window could load its answer.
        fs::remove(tam_config::CONFIG());
        script.ouverts.clear();
        script.ptt = [&] {
            ReponseTouchePtt r;
            r.accepte = c.accepte;
            if (c.touche != nullptr) r.touche = c.touche;
            return r;
        };
        auto f = fenetre();
        f->cfg["ptt"] = c.ptt;
        if (!c.ptt_demande.is_null()) f->cfg["ptt_demande"] = c.ptt_demande;
        f->demander_ptt();
        EXPECT_EQ(script.ouverts.size(), c.question ? 1u : 0u) << c.quoi;
        EXPECT_EQ(messages(*f), c.lignes) << c.quoi;
        EXPECT_EQ(f->cfg["ptt"], c.ptt_apres) << c.quoi;
        EXPECT_EQ(f->cfg.contains("ptt_demande") ? f->cfg["ptt_demande"] : rien, c.demande_apres) << c.quoi;
        // An answer is written at once; a postponed question writes nothing.
        ASSERT_EQ(fs::exists(tam_config::CONFIG()), c.fichier_ecrit) << c.quoi;
        if (c.fichier_ecrit) {
            EXPECT_EQ(fichier_reglages()["ptt"], c.ptt_apres) << c.quoi;
            EXPECT_EQ(fichier_reglages()["ptt_demande"], true) << c.quoi;
        }
    }
}

// The real talk-key question: a key that another key of the program uses is refused in the dialog,
// right under its capture button, which shows the key kept; the next key is taken and stored.
TEST_F(Assistant, LaVraieQuestionDeLaToucheDuJeuRefuseUneTouchePriseLaOuElleEstPressee) {
    appareils_standard();
    // The name holds a tag and an entity on purpose: a label that read it as rich text would show
    // something other than the characters expected below.
    son("Police/<i>Sirène &amp; co.wav");
    reglages({{"nav_suivant", "f9"}, {"meta", {{"Police/<i>Sirène &amp; co.wav", {{"touche", "f8"}}}}}});
    ClavierJoue clavier_joue;
    // Resets the global pointer on each way out of the test, including a failed ASSERT. Declared
    // after the keyboard and before the window, it is destroyed between them: the window goes
    // first, while the keyboard it may use still exists.
    struct Service {
        explicit Service(tam_plateforme::Clavier* c) { tambrel::keyboard = c; }
        ~Service() { tambrel::keyboard = nullptr; }
    } service(&clavier_joue);
    Fenetre f;
    f.journal.clear();
    tambrel::remplacer_dialogues_assistant({});
    struct Essai {
        const char* touche;
        QString dit, bouton;
    };
    // The tries run in order on one dialog. The first three are refused while no key is held, so
    // the button keeps its invitation. Then "n" is taken, and the last refusal must leave N on the
    // button.
    const Essai essais[] = {
        {"f8", t("nav_conflit", QStringLiteral("« <i>Sirène &amp; co »")), t("pttq_cliquer")},
        {"²", t("nav_conflit", t("roue_touche_l")), t("pttq_cliquer")},
        {"f9", t("nav_conflit", t("nav_suivant_l")), t("pttq_cliquer")},
        {"n", QString(), t("pttq_choisie", "N")},
        {"f8", t("nav_conflit", QStringLiteral("« <i>Sirène &amp; co »")), t("pttq_choisie", "N")},
    };
    std::vector<std::pair<QString, QString>> vus;
    ScriptModaux modaux;
    // Queued before `demander_ptt`, which does not return until the dialog closes; the script
    // works on the dialog while it is open.
    modaux.puis([&](QWidget* w) {
        auto* d = qobject_cast<tam_widgets::DialogTouchePTT*>(w);
        ASSERT_TRUE(d);
        for (const Essai& e : essais) {
            clavier_joue.repondre({e.touche});
            d->b_capter->click();
            // The key arrives after the click has returned, so the label and the button are read
            // only once the capture is over.
            ASSERT_TRUE(attendre([&] { return !d->en_attente(); }));
            auto* l = qobject_cast<QLabel*>(sous(d->b_capter));
            vus.emplace_back(l != nullptr && !l->isHidden() ? texte_montre(*l) : QString(), d->b_capter->text());
        }
        d->b_ok->click();
    });
    f.demander_ptt();
    // Stops here if the script ended early, since the loop below indexes `vus` by the number of
    // tries.
    ASSERT_EQ(vus.size(), std::size(essais));
    for (std::size_t i = 0; i < vus.size(); ++i) {
        SCOPED_TRACE(essais[i].touche);
        EXPECT_EQ(vus[i].first.toStdString(), essais[i].dit.toStdString());
        EXPECT_EQ(vus[i].second.toStdString(), essais[i].bouton.toStdString());
    }
    EXPECT_EQ(f.cfg["ptt"], "n");
    EXPECT_EQ(fichier_reglages()["ptt"], "n");
    // A single line: the refusals shown inside the dialog are not logged, unlike the wheel key
    // that a scripted dialog lets through to the window.
    EXPECT_EQ(messages(f), std::vector<QString>{t("pttq_log", "N")});
}

TEST_F(Assistant, SansDialoguesLAssistantNeMontreNiNeChangeRien) {
    couche.ajouter("Micro test", jack, 1, 0);
    // Built directly, since `fenetre()` would install the scripted dialogs. There is no cable and
    // the talk key is unanswered, so with them in place questions would come.
    auto f = std::make_unique<Fenetre>();
    const tam_config::Reglages avant = f->cfg;
    f->journal.clear();
    f->assistant_demarrage();
    EXPECT_TRUE(f->journal.empty());
    EXPECT_EQ(f->cfg, avant);
    EXPECT_FALSE(fs::exists(tam_config::CONFIG()));
}

} // namespace
