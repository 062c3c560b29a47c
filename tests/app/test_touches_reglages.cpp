// The key settings of the settings page: the game's push-to-talk key and the wheel key, their
// buttons' texts (the settings page's and the wheel view's) through a capture, a cancel and a
// clear, the refusal of a wheel key that another key of the program already uses, and the chosen
// key hooked in place of the old one.
#include "tests/app/clavier_roue.h"
#include "tests/app/fixture_fenetre.h"

#include "config/texte.h"
#include "widgets/etat.h"

using tambrel::Fenetre;
using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

class TouchesReglages : public FixtureFenetre {
protected:
    QScrollArea* page(Fenetre& f) {
        page_.reset(f.page_reglages());
        return page_.get();
    }
    std::unique_ptr<QScrollArea> page_;
};

TEST_F(TouchesReglages, LaToucheDuJeuCaptureeAnnuleeOuEffaceeEtSonBouton) {
    clavier_factice();
    Fenetre f;
    page(f);
    EXPECT_EQ(f.btn_ptt->text(), t("ptt_btn"));
    f.btn_ptt->click();
    EXPECT_TRUE(tam_widgets::ETAT.capture);
    EXPECT_EQ(f.btn_ptt->text(), t("ptt_attente"));
    f.ptt_recue(QStringLiteral("ctrl+alt+v"));
    EXPECT_FALSE(tam_widgets::ETAT.capture);
    EXPECT_EQ(fichier_reglages()["ptt"], "ctrl+alt+v");
    EXPECT_EQ(f.btn_ptt->text(), t("ptt_touche", "CTRL+ALT+V"));
    // Esc and a failed capture keep the key, and the button shows it again.
    for (const char* annule : {"esc", ""}) {
        f.capturer_ptt();
        f.ptt_recue(QString::fromUtf8(annule));
        EXPECT_EQ(f.cfg["ptt"], "ctrl+alt+v");
        EXPECT_EQ(f.btn_ptt->text(), t("ptt_touche", "CTRL+ALT+V"));
    }
    f.ptt_enfonce = true;
    f.effacer_ptt();
    EXPECT_TRUE(fichier_reglages()["ptt"].is_null());
    EXPECT_EQ(f.btn_ptt->text(), t("ptt_btn"));
    // The key the program held was released before it was forgotten.
    EXPECT_FALSE(f.ptt_enfonce);
    EXPECT_LT(evenements.position("relacher ctrl+alt+v"), evenements.lire().size());
}

TEST_F(TouchesReglages, UneToucheDeRoueDejaPriseEstRefuseeEtLeJournalDitPourquoi) {
    son("POLICE/Sirene.ogg");
    son("POLICE/Radio.ogg");
    reglages({{"nav_suivant", "f9"}, {"nav_precedent", "f10"}, {"ptt", "v"}, {"roue_touche", "²"},
              {"meta", {{"POLICE/Sirene.ogg", {{"touche", "f10"}}}, {"POLICE/Radio.ogg", {{"touche", "ctrl+r"}}}}}});
    struct Cas {
        const char* touche;
        std::optional<QString> par;  // who already uses it; none: accepted
    };
    const std::vector<Cas> cas = {
        {"f9", t("nav_t")},
        // A navigation key that a sound also uses: the navigation wording wins.
        {"f10", t("nav_t")},
        {"ctrl+r", QStringLiteral("« Radio »")},
        {"v", t("ptt_t")},
        // Part of a sound's combination only, and the wheel key itself: accepted.
        {"r", std::nullopt},
        {"²", std::nullopt},
        {"shift+f1", std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.touche);
        Fenetre f;
        page(f);
        f.capturer_roue();
        f.roue_recue(QString::fromUtf8(c.touche));
        EXPECT_FALSE(tam_widgets::ETAT.capture);
        const Reglages fichier = tam_config::charger();
        if (c.par) {
            EXPECT_EQ(messages(f).front(), t("nav_conflit", *c.par));
            EXPECT_EQ(f.cfg["roue_touche"], "²");
            EXPECT_EQ(f.btn_roue->text(), t("nav_touche", "²"));
        } else {
            // On disk at once, not after the debounce.
            EXPECT_EQ(fichier["roue_touche"], c.touche);
            EXPECT_EQ(f.btn_roue->text(), t("nav_touche", tam_texte::majuscules(c.touche)));
            f.cfg["roue_touche"] = "²";
            f.sauver();
        }
    }
}

TEST_F(TouchesReglages, UneToucheDuJeuDejaPriseEstRefuseeEtLeJournalDitPourquoi) {
    son("POLICE/Sirene.ogg");
    reglages({{"nav_suivant", "f9"}, {"nav_precedent", "f10"}, {"ptt", "v"}, {"roue_touche", "²"},
              {"meta", {{"POLICE/Sirene.ogg", {{"touche", "ctrl+s"}}}}}});
    struct Cas {
        const char* touche;
        std::optional<QString> par;  // who already uses it; none: accepted
    };
    const std::vector<Cas> cas = {
        {"f9", t("nav_suivant_l")},
        {"f10", t("nav_precedent_l")},
        {"²", t("roue_touche_l")},
        {"ctrl+s", QStringLiteral("« Sirene »")},
        // Part of a sound's combination only: accepted.
        {"s", std::nullopt},
        {"ctrl+alt+v", std::nullopt},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.touche);
        Fenetre f;
        page(f);
        f.capturer_ptt();
        EXPECT_EQ(f.ptt_recue(QString::fromUtf8(c.touche)), !c.par);
        EXPECT_FALSE(tam_widgets::ETAT.capture);
        const Reglages fichier = tam_config::charger();
        if (c.par) {
            EXPECT_EQ(messages(f).front(), t("nav_conflit", *c.par));
            EXPECT_EQ(f.cfg["ptt"], "v");
            EXPECT_EQ(f.btn_ptt->text(), t("ptt_touche", "V"));
        } else {
            EXPECT_EQ(fichier["ptt"], c.touche);
            f.cfg["ptt"] = "v";
            f.sauver();
        }
    }
}

TEST_F(TouchesReglages, LaCaptureDeLaRoueAnnuleeOuEffaceeEtLeTexteDuBouton) {
    reglages({{"roue_touche", "f1"}});
    Fenetre f;
    page(f);
    EXPECT_EQ(f.btn_roue->text(), t("nav_touche", "F1"));
    f.capturer_roue();
    // Without a keyboard service the capture answers at once with nothing: the key stays.
    EXPECT_FALSE(tam_widgets::ETAT.capture);
    EXPECT_EQ(f.btn_roue->text(), t("nav_touche", "F1"));
    f.roue_recue(QStringLiteral("esc"));
    EXPECT_EQ(f.cfg["roue_touche"], "f1");
    f.effacer_roue();
    EXPECT_TRUE(fichier_reglages()["roue_touche"].is_null());
    EXPECT_EQ(f.btn_roue->text(), t("nav_btn"));
    // A page not built yet is skipped.
    page_.reset();
    f.maj_bouton_roue();
    f.maj_bouton_ptt();
}

TEST_F(TouchesReglages, LesDeuxBoutonsDeLaToucheDeRoueSuiventLaCaptureEtLEffacement) {
    reglages({{"roue_touche", "f1"}});
    ClavierRoue kb;
    tambrel::keyboard = &kb;
    Fenetre f;
    page(f);
    // The wheel view's button, as that view makes it.
    auto editeur = std::make_unique<QPushButton>();
    f.btn_roue_editeur = editeur.get();
    f.maj_bouton_roue();
    EXPECT_EQ(f.btn_roue_editeur->text(), QStringLiteral(" ") + t("roue_touche_btn", "F1"));
    // The read answers nothing (no key could be read): until the answer arrives both buttons wait,
    // then they show the key they had.
    f.capturer_roue();
    EXPECT_TRUE(tam_widgets::ETAT.capture);
    EXPECT_EQ(f.btn_roue->text(), t("ptt_attente"));
    EXPECT_EQ(f.btn_roue_editeur->text(), t("ptt_attente"));
    ASSERT_TRUE(attendre([&] { return !tam_widgets::ETAT.capture; }, 5000));
    EXPECT_EQ(f.cfg["roue_touche"], "f1");
    EXPECT_EQ(f.btn_roue->text(), t("nav_touche", "F1"));
    EXPECT_EQ(f.btn_roue_editeur->text(), QStringLiteral(" ") + t("roue_touche_btn", "F1"));
    f.effacer_roue();
    EXPECT_EQ(f.btn_roue_editeur->text(), QStringLiteral(" ") + t("roue_touche_choisir"));
    // A key with no upper case shows as it is.
    f.capturer_roue();
    f.roue_recue(QStringLiteral("²"));
    EXPECT_EQ(f.btn_roue_editeur->text(), QStringLiteral(" ") + t("roue_touche_btn", "²"));
    // The view's button gone, the setting goes on with the page's alone.
    editeur.reset();
    f.roue_recue(QStringLiteral("f2"));
    EXPECT_EQ(f.btn_roue->text(), t("nav_touche", "F2"));
}

TEST_F(TouchesReglages, LaToucheDeRoueChoisieOuvreLaRoueAPlaceDeLAncienne) {
    appareils_standard();
    son("POLICE/Sirene.ogg");
    reglages({{"nav_suivant", "f9"}, {"roue_touche", "²"}, {"meta", {{"POLICE/Sirene.ogg", {{"roue", 0}}}}}});
    ClavierRoue kb;
    tambrel::keyboard = &kb;
    Fenetre f;
    page(f);
    // The key goes down and comes up as the keyboard service reports it; whether the wheel opened.
    auto ouvre = [&](const std::string& nom) {
        kb.tenir(nom);
        QCoreApplication::processEvents();
        const bool ouverte = f.roue_ouverte;
        if (ouverte) f.fermer_roue(false);
        kb.lacher(nom);
        QCoreApplication::processEvents();
        return ouverte;
    };
    ASSERT_TRUE(ouvre("²"));
    // Refused: the old key's hooks stay.
    f.roue_recue(QStringLiteral("f9"));
    EXPECT_TRUE(ouvre("²"));
    f.roue_recue(QStringLiteral("f7"));
    EXPECT_TRUE(ouvre("f7"));
    EXPECT_FALSE(ouvre("²"));
    f.effacer_roue();
    EXPECT_FALSE(ouvre("f7"));
    EXPECT_TRUE(f._crochets_roue.empty());
    // The try button still opens it.
    f.tester_roue();
    EXPECT_TRUE(f.roue_ouverte);
    f.fermer_roue(false);
}

} // namespace
