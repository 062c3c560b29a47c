// The key settings of the settings page: the game's push-to-talk key and the wheel key, their
// buttons' texts (the settings page's and the wheel view's) through a capture, a cancel and a
// clear, the refusal of a key that another key of the program already uses and where it is said,
// and the chosen key hooked in place of the old one.
#include "tests/app/clavier_roue.h"
#include "tests/app/fixture_fenetre.h"

#include "config/texte.h"
#include "tests/outils/sous_widget.h"
#include "tests/outils/texte_montre.h"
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

// A key already used is refused where it was pressed: right under the capture that took it (each
// key of the settings page, and the wheel view's key button) a line says why, as plain text, while
// the button shows the key kept; the activity log still has its line. A new capture, a key taken
// or a key cleared takes the line away.
TEST_F(TouchesReglages, UneToucheRefuseeEstDiteSousSaCaptureQuiMontreLaToucheGardee) {
    son("POLICE/<i>Sirène &amp; co.ogg");
    reglages({{"nav_suivant", "f9"}, {"nav_precedent", "f10"}, {"ptt", "v"}, {"roue_touche", "²"},
              {"meta", {{"POLICE/<i>Sirène &amp; co.ogg", {{"touche", "f8"}}}}}});
    Fenetre f;
    page(f);
    struct Route {
        std::string cle;
        std::function<QPushButton*()> bouton;
        QString gardee;  // the button's text with the key kept
    };
    const auto bouton_nav = [&](const char* cle) {
        return [&f, cle] { return qobject_cast<QPushButton*>(f.btn_nav.at(cle).data()); };
    };
    const std::vector<Route> routes = {
        {"nav_suivant", bouton_nav("nav_suivant"), t("nav_touche", "F9")},
        {"nav_precedent", bouton_nav("nav_precedent"), t("nav_touche", "F10")},
        {"ptt", [&] { return f.btn_ptt.data(); }, t("ptt_touche", "V")},
        {"roue_touche", [&] { return f.btn_roue.data(); }, t("nav_touche", "²")},
        {"roue_touche", [&] { return f.btn_roue_editeur.data(); }, QStringLiteral(" ") + t("roue_touche_btn", "²")},
    };
    // The capture of each key, as its button starts it, and the key it reads.
    const auto capturer = [&](const std::string& cle) {
        if (cle == "ptt") f.capturer_ptt();
        else if (cle == "roue_touche") f.capturer_roue();
        else f.capturer_nav(cle);
    };
    const auto recevoir = [&](const std::string& cle, const char* combo) {
        const QString k = QString::fromUtf8(combo);
        if (cle == "ptt") {
            f.ptt_recue(k);
        } else if (cle == "roue_touche") {
            f.roue_recue(k);
        } else {
            f._cible_nav = cle;
            f.nav_recue(k);
        }
    };
    const QString pourquoi = t("nav_conflit", QStringLiteral("« <i>Sirène &amp; co »"));
    for (const Route& r : routes) {
        QPushButton* bouton = r.bouton();
        ASSERT_TRUE(bouton);
        SCOPED_TRACE(bouton->text().toStdString());
        const Reglages avant = f.cfg;
        capturer(r.cle);
        recevoir(r.cle, "f8");
        auto* ligne = qobject_cast<QLabel*>(sous(bouton));
        ASSERT_TRUE(ligne);
        EXPECT_FALSE(ligne->isHidden());
        EXPECT_EQ(texte_montre(*ligne).toStdString(), pourquoi.toStdString());
        EXPECT_EQ(bouton->text().toStdString(), r.gardee.toStdString());
        EXPECT_EQ(f.cfg[r.cle], avant[r.cle]);
        EXPECT_EQ(messages(f).front(), pourquoi);
        // A new capture takes the line away; so do a key taken and a key cleared.
        capturer(r.cle);
        EXPECT_TRUE(ligne->isHidden());
        recevoir(r.cle, "f8");
        recevoir(r.cle, "f7");
        EXPECT_TRUE(ligne->isHidden());
        EXPECT_EQ(f.cfg[r.cle], "f7");
        recevoir(r.cle, "f8");
        if (r.cle == "ptt") f.effacer_ptt();
        else if (r.cle == "roue_touche") f.effacer_roue();
        else f.effacer_nav(r.cle);
        EXPECT_TRUE(ligne->isHidden());
        f.cfg[r.cle] = avant[r.cle];
        f.maj_boutons_nav();
        f.maj_bouton_ptt();
        f.maj_bouton_roue();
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
