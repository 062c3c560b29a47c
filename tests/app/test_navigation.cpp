// View navigation by hotkeys: the cycle of views, what each step shows (the view, the headset
// tick, the activity line, the notice over the game), the two keys' registration on the fake
// keyboard service, their capture from the settings page and the refusal of a key that another
// key of the program already uses.
#include "tests/app/fixture_fenetre.h"

#include "icons/icone_auto.h"
#include "library/constantes.h"
#include "library/noms.h"
#include "system/decouper.h"
#include "widgets/etat.h"

#include <QPushButton>

using tambrel::Fenetre;
using tam_i18n::t;
using namespace tam_tests;

namespace {

const std::string FAV(tam_library::FAV);

class Navigation : public FixtureFenetre {
protected:
    void SetUp() override {
        appareils_standard();
        clavier_factice();
        // Alpha: three sounds, one of them for women; Beta: none; Gamma: one favourite.
        son("Alpha/a1.wav");
        son("Alpha/a2.wav");
        son("Alpha/Femme/a3.wav");
        fs::create_directories(audio() / "Beta");
        son("Gamma/g1.wav");
        cfg["meta"]["Alpha/a1.wav"]["touche"] = "f1";
        cfg["meta"]["Alpha/a2.wav"]["touche"] = "F1";
        cfg["meta"]["Alpha/Femme/a3.wav"]["touche"] = "f3";
        cfg["meta"]["Gamma/g1.wav"]["touche"] = "ctrl+g";
        cfg["meta"]["Gamma/g1.wav"]["favori"] = true;
    }
    void TearDown() override { tam_widgets::ETAT.capture = false; }

    void ouvrir() {
        reglages(cfg);
        f = std::make_unique<Fenetre>();
    }
    bool tic(const std::shared_ptr<tam_audio::SourceTon>& ton) { return f->moteur->position_locale(ton.get()).has_value(); }

    tam_config::Reglages cfg = tam_config::Reglages::object();
    std::unique_ptr<Fenetre> f;
};

TEST_F(Navigation, LesTouchesParcourentLesFavorisPuisLesCategoriesEnBoucle) {
    ouvrir();
    struct Pas {
        std::string depart;
        int sens;
        std::string arrivee;
    };
    const std::vector<Pas> pas = {
        {std::string(tam_library::ROUE), 1, FAV},        // from the wheel: the first view
        {std::string(tam_library::ROUE), -1, "Gamma"},   // or the last one
        {std::string(tam_library::REC), 1, FAV},
        {"Disparue", -1, "Gamma"},                       // a category that no longer exists
        {FAV, 1, "Alpha"},
        {"Alpha", 1, "Beta"},                            // a category without any sound
        {"Gamma", 1, FAV},                               // after the last, the first
        {FAV, -1, "Gamma"},                              // before the first, the last
    };
    for (const Pas& p : pas) {
        f->vue = p.depart;
        f->naviguer(p.sens);
        EXPECT_EQ(f->vue, p.arrivee) << p.depart << " " << p.sens;
        EXPECT_EQ(f->cfg["vue"], p.arrivee);
    }
    EXPECT_TRUE(f->timer_save->isActive());
    // Without a favourite, the favourites leave the cycle.
    f->bib->sons.trouver("Gamma/g1.wav")->favori = false;
    f->vue = "Gamma";
    f->naviguer(1);
    EXPECT_EQ(f->vue, "Alpha");
}

TEST_F(Navigation, LAvisMontreLaVueSaPlaceSesSonsEtSesTouchesSelonLeFiltreDeGenre) {
    cfg["genre"] = "H";
    ouvrir();
    f->vue = FAV;
    f->naviguer(1);
    const tam_widgets::NotifEcran& n = *f->notif;
    EXPECT_EQ(n.titre, QStringLiteral("Alpha"));
    // a3 is for women: neither counted nor its key shown; f1 and F1 are one key.
    EXPECT_EQ(n.sous, t("nav_sub", 2, 4, 2));
    EXPECT_EQ(n.touches, t("nav_touches", "F1"));
    EXPECT_EQ(n.glyphe, tam_icons::icone_auto(QStringLiteral("Alpha")));
    EXPECT_EQ(n.couleur, tam_library::couleur_categorie("Alpha"));
    EXPECT_TRUE(n.isVisible());
    EXPECT_EQ(messages(*f).front(), t("nav_log", "Alpha"));

    f->naviguer(1);
    EXPECT_EQ(n.titre, QStringLiteral("Beta"));
    EXPECT_EQ(n.sous, t("nav_sub", 3, 4, 0));
    EXPECT_EQ(n.touches, t("nav_aucune_touche"));

    f->vue = "Gamma";
    f->naviguer(1);
    EXPECT_EQ(n.titre, t("tab_fav"));
    EXPECT_EQ(n.glyphe, QStringLiteral("etoile"));
    EXPECT_EQ(n.couleur, (tam_widgets::Rgb{255, 200, 60}));
    EXPECT_EQ(n.touches, t("nav_touches", "CTRL+G"));
    EXPECT_EQ(messages(*f).front(), t("nav_log", t("tab_fav")));
}

TEST_F(Navigation, LaLigneDeTouchesGardeLesHuitPremieresDansLOrdreDeLaVue) {
    for (int i = 1; i <= 9; ++i) {
        const std::string cle = "Delta/s" + std::to_string(i) + ".wav";
        son(cle);
        cfg["meta"][cle]["touche"] = "f" + std::to_string(10 + i);
    }
    ouvrir();
    f->vue = "Beta";
    f->naviguer(1);
    EXPECT_EQ(f->notif->touches, t("nav_touches", "F11  F12  F13  F14  F15  F16  F17  F18"));
}

TEST_F(Navigation, UnPasVideLaRechercheSansLancerLaRecherche) {
    ouvrir();
    QLineEdit champ(QStringLiteral("a1"));
    int recherches = 0;
    QObject::connect(&champ, &QLineEdit::textChanged, [&] { ++recherches; });
    f->champ_recherche = &champ;
    f->recherche = QStringLiteral("a1");
    f->vue = FAV;
    f->naviguer(1);
    EXPECT_TRUE(f->recherche.isEmpty());
    EXPECT_TRUE(champ.text().isEmpty());
    EXPECT_EQ(recherches, 0);
    // The view's whole list (a3, for women, left out by the filter), not the search's.
    EXPECT_EQ(f->liste_vue.size(), 2u);
}

TEST_F(Navigation, LeTicSonneDansLeCasqueSeulDansLeSensDuPasEtSeulementMoteurEnMarche) {
    ouvrir();
    f->naviguer(1);
    EXPECT_TRUE(tic(f->ton_suivant));
    EXPECT_FALSE(tic(f->ton_precedent));
    EXPECT_FALSE(f->moteur->actif());  // nothing in the mix: the game hears no tick
    f->naviguer(-1);
    EXPECT_TRUE(tic(f->ton_precedent));

    f->moteur->retirer_local(f->ton_suivant.get());
    f->moteur->retirer_local(f->ton_precedent.get());
    f->cfg["nav_bip"] = false;
    f->naviguer(1);
    EXPECT_FALSE(tic(f->ton_suivant));

    // Engine stopped: no tick, but the view, the line and the notice all the same.
    f->cfg["nav_bip"] = true;
    f->moteur->arreter();
    f->notif->hide();
    f->vue = FAV;
    f->naviguer(1);
    EXPECT_FALSE(tic(f->ton_suivant));
    EXPECT_EQ(f->vue, "Alpha");
    EXPECT_EQ(messages(*f).front(), t("nav_log", "Alpha"));
    EXPECT_TRUE(f->notif->isVisible());
}

TEST_F(Navigation, PendantUneCaptureOuSansVueUnPasNeFaitRien) {
    ouvrir();
    f->vue = FAV;
    tam_widgets::ETAT.capture = true;
    f->naviguer(1);
    EXPECT_EQ(f->vue, FAV);
    EXPECT_TRUE(f->journal.empty() || !a_ecrit(*f, t("nav_log", "Alpha")));
    EXPECT_FALSE(f->notif->isVisible());
    tam_widgets::ETAT.capture = false;

    // No category and no favourite: not even a tick.
    fs::remove_all(audio());
    fs::create_directories(audio());
    f->bib->scanner();
    ASSERT_TRUE(f->vues_navigables().empty());
    const auto lignes = f->journal.size();
    f->naviguer(1);
    EXPECT_EQ(f->vue, FAV);
    EXPECT_EQ(f->journal.size(), lignes);
    EXPECT_FALSE(tic(f->ton_suivant));
}

TEST_F(Navigation, LesDeuxTouchesSontAccrocheesEtUneMemeCombinaisonVaEnArriere) {
    cfg["nav_suivant"] = "f9";
    cfg["nav_precedent"] = "f10";
    ouvrir();
    // With the sounds' hotkeys and the wheel key.
    EXPECT_EQ(clavier.crochetees(), (std::set<std::string>{"f1", "f3", "g", "f9", "f10", "²"}));
    f->vue = FAV;
    clavier.frapper("f9");
    QCoreApplication::processEvents();
    EXPECT_EQ(f->vue, "Alpha");
    clavier.frapper("f10");
    QCoreApplication::processEvents();
    EXPECT_EQ(f->vue, FAV);

    f->cfg["nav_suivant"] = "f10";
    f->maj_nav_raccourcis();
    EXPECT_FALSE(clavier.crochetees().contains("f9"));
    clavier.frapper("f10");
    QCoreApplication::processEvents();
    EXPECT_EQ(f->vue, "Gamma");
}

TEST_F(Navigation, LaToucheDuJeuPresseeParLeProgrammeNeChangePasDeVue) {
    // A settings file from before the refusal: the next-view key is the game's talk key too.
    cfg["nav_suivant"] = "f9";
    cfg["ptt"] = "f9";
    ouvrir();
    f->vue = FAV;
    // A sound plays for a while: the program presses the talk key, and the service reports that
    // press to the navigation key's hook.
    f->ptt_fin = f->_horloge() + 60.0;
    f->ptt_appuyer();
    ASSERT_TRUE(f->ptt_enfonce);
    clavier.frapper("f9");
    QCoreApplication::processEvents();
    EXPECT_EQ(f->vue, FAV);
    // Once the program has let it go, the key is the user's again.
    f->ptt_relacher();
    clavier.frapper("f9");
    QCoreApplication::processEvents();
    EXPECT_EQ(f->vue, "Alpha");
}

TEST_F(Navigation, UneToucheDejaPriseEstRefuseeDansLOrdreDePrioriteToucheDuJeuComprise) {
    cfg["nav_suivant"] = "f9";
    cfg["nav_precedent"] = "f10";
    cfg["ptt"] = "n";
    // Sounds that also hold the other navigation key and the wheel key ("²" by default).
    son("Gamma/g2.wav");
    son("Gamma/g3.wav");
    cfg["meta"]["Gamma/g2.wav"]["touche"] = "f10";
    cfg["meta"]["Gamma/g3.wav"]["touche"] = "²";
    ouvrir();
    struct Cas {
        std::string cle;
        QString combo;
        std::optional<QString> refus;  // the activity line; none: accepted
    };
    const std::vector<Cas> cas = {
        {"nav_suivant", QStringLiteral("f10"), t("nav_conflit", t("nav_precedent_l"))},
        {"nav_precedent", QStringLiteral("f9"), t("nav_conflit", t("nav_suivant_l"))},
        {"nav_precedent", QStringLiteral("²"), t("nav_conflit", t("roue_touche_l"))},
        // A sound of a category that is not shown; texts compared exactly.
        {"nav_suivant", QStringLiteral("ctrl+g"), t("nav_conflit", QStringLiteral("« g1 »"))},
        {"nav_suivant", QStringLiteral("F1"), t("nav_conflit", QStringLiteral("« a2 »"))},
        {"nav_precedent", QStringLiteral("f1"), t("nav_conflit", QStringLiteral("« a1 »"))},
        // The game's talk key, which the program presses around every sound.
        {"nav_suivant", QStringLiteral("n"), t("nav_conflit", t("ptt_l"))},
        {"nav_suivant", QStringLiteral("ctrl+n"), std::nullopt},
    };
    QPushButton suivant, precedent;
    f->btn_nav["nav_suivant"] = &suivant;
    f->btn_nav["nav_precedent"] = &precedent;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cle + " " + c.combo.toStdString());
        const tam_config::Reglages avant = f->cfg[c.cle];
        const auto lignes = f->journal.size();
        f->_cible_nav = c.cle;
        f->nav_recue(c.combo);
        EXPECT_FALSE(f->_cible_nav);
        if (c.refus) {
            EXPECT_EQ(f->journal.size(), lignes + 1);
            EXPECT_EQ(messages(*f).front(), *c.refus);
            EXPECT_EQ(f->cfg[c.cle], avant);
        } else {
            EXPECT_EQ(f->journal.size(), lignes);
            EXPECT_EQ(f->cfg[c.cle], c.combo.toStdString());
            EXPECT_EQ(fichier_reglages()[c.cle], c.combo.toStdString());  // written at once
            // Only the main key is hooked; the modifiers are looked at when it goes down.
            EXPECT_TRUE(clavier.crochetees().contains(tam_touches::decouper(c.combo.toStdString()).principale.value_or("")));
            EXPECT_FALSE(clavier.crochetees().contains("f9"));
        }
    }
    EXPECT_EQ(suivant.text(), t("nav_touche", "CTRL+N"));
    EXPECT_EQ(precedent.text(), t("nav_touche", "F10"));
}

TEST_F(Navigation, UneCaptureMontreLAttenteEtEchapOuRienGardentLaTouche) {
    cfg["nav_suivant"] = "f9";
    ouvrir();
    QPushButton suivant, precedent;
    f->btn_nav["nav_suivant"] = &suivant;
    f->btn_nav["nav_precedent"] = &precedent;
    f->maj_boutons_nav();
    EXPECT_EQ(suivant.text(), t("nav_touche", "F9"));
    EXPECT_EQ(precedent.text(), t("nav_btn"));

    // The fake service reads nothing: the capture answers an empty text on its thread.
    f->capturer_nav("nav_suivant");
    EXPECT_TRUE(tam_widgets::ETAT.capture);
    EXPECT_EQ(suivant.text(), t("ptt_attente"));
    ASSERT_TRUE(attendre([&] { return !tam_widgets::ETAT.capture; }));
    EXPECT_FALSE(f->_cible_nav);
    EXPECT_EQ(f->cfg["nav_suivant"], "f9");
    EXPECT_EQ(suivant.text(), t("nav_touche", "F9"));

    f->_cible_nav = "nav_suivant";
    f->nav_recue(QStringLiteral("esc"));
    EXPECT_EQ(f->cfg["nav_suivant"], "f9");
    // A late answer, once the capture has ended, changes nothing.
    f->nav_recue(QStringLiteral("f11"));
    EXPECT_EQ(f->cfg["nav_suivant"], "f9");
}

TEST_F(Navigation, EffacerUneToucheLaRetireAussitotEtGardeLAutre) {
    cfg["nav_suivant"] = "f9";
    cfg["nav_precedent"] = "f10";
    ouvrir();
    QPushButton suivant;
    f->btn_nav["nav_suivant"] = &suivant;
    f->effacer_nav("nav_suivant");
    EXPECT_TRUE(f->cfg["nav_suivant"].is_null());
    EXPECT_TRUE(fichier_reglages()["nav_suivant"].is_null());
    EXPECT_FALSE(clavier.crochetees().contains("f9"));
    EXPECT_TRUE(clavier.crochetees().contains("f10"));
    EXPECT_EQ(suivant.text(), t("nav_btn"));
}

} // namespace
