// The sound dialog's hotkey on a keyboard service played by the test: the button's text, a capture
// and its answers, the clear button, and a capture that waits: the keys pressed for it stay away
// from the dialog, the button starts no second capture, and closing the dialog cancels it so that
// a late answer changes nothing.
#include "outils_editeur.h"
#include "tests/widgets/clavier_joue.h"

#include "config/i18n.h"
#include "widgets/editeur/dialog_son.h"
#include "widgets/entrees_fixes.h"
#include "widgets/etat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

using namespace tam_widgets;
using tam_i18n::t;
using tam_tests::bouton_texte;
using tam_tests::ClavierJoue;
using tam_tests::son_bib;

namespace {

class ToucheDialog : public testing::Test {
protected:
    void SetUp() override { ETAT.capture = false; }
    void TearDown() override { ETAT.capture = false; }

    std::unique_ptr<DialogSon> dialog(const std::optional<std::string>& touche = std::nullopt,
                                      tam_plateforme::Clavier* service = nullptr) {
        tam_config::Reglages meta = tam_config::Reglages::object();
        if (touche) meta["touche"] = *touche;
        auto d = std::make_unique<DialogSon>(nullptr, son_bib(meta), std::vector<std::string>{"Police"}, std::nullopt,
                                             service);
        d->show();
        return d;
    }
    bool attendre_lectures(int n) {
        return QTest::qWaitFor([&] { return clavier.lectures_en_cours() == n; }, 5000);
    }

    ClavierJoue clavier;
};

} // namespace

TEST_F(ToucheDialog, LeBoutonMontreLaToucheEnMajusculesOuLInvite) {
    EXPECT_EQ(dialog("ctrl+f5")->btn_touche->text(), QStringLiteral("CTRL+F5"));
    EXPECT_EQ(dialog("alt gr+²")->btn_touche->text(), QStringLiteral("ALT GR+²"));
    EXPECT_EQ(dialog()->btn_touche->text(), t("dlg_touche_btn"));
}

TEST_F(ToucheDialog, UneCaptureDonneLaNouvelleToucheSaufEchapSeuleOuRien) {
    struct Cas {
        const char* nom;
        const char* texte;  // null: the service stopped
        bool echec;
        const char* attendue;
    };
    const Cas cas[] = {
        {"combinaison", "ctrl+k", false, "ctrl+k"},
        {"echap seule", "esc", false, "f1"},
        {"echap avec une touche", "ctrl+esc", false, "ctrl+esc"},
        {"lecture vide", "", false, "f1"},
        {"service arrete", nullptr, false, "f1"},
        {"lecture en echec", nullptr, true, "f1"},
    };
    for (const Cas& c : cas) {
        const auto d = dialog("f1", &clavier);
        d->btn_touche->click();
        EXPECT_TRUE(ETAT.capture) << c.nom;
        EXPECT_TRUE(d->capture_en_cours()) << c.nom;
        EXPECT_EQ(d->btn_touche->text(), t("ptt_attente")) << c.nom;
        ASSERT_TRUE(attendre_lectures(1)) << c.nom;
        clavier.repondre({c.texte != nullptr ? std::optional<std::string>(c.texte) : std::nullopt, c.echec});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->capture_en_cours(); }, 5000)) << c.nom;
        EXPECT_FALSE(ETAT.capture) << c.nom;
        EXPECT_EQ(d->touche, std::optional<std::string>(c.attendue)) << c.nom;
        EXPECT_EQ(d->btn_touche->text(), QString::fromUtf8(c.attendue).toUpper()) << c.nom;
    }
}

TEST_F(ToucheDialog, SansServiceDeClavierLaCaptureFinitAussitotSurLaToucheDAvant) {
    const auto d = dialog("f2");
    d->btn_touche->click();
    EXPECT_FALSE(ETAT.capture);
    EXPECT_FALSE(d->capture_en_cours());
    EXPECT_EQ(d->touche, std::optional<std::string>("f2"));
    EXPECT_EQ(d->btn_touche->text(), QStringLiteral("F2"));
}

TEST_F(ToucheDialog, EffacerRetireLaTouche) {
    const auto d = dialog("f2");
    bouton_texte(*d, t("effacer"))->click();
    EXPECT_FALSE(d->touche);
    EXPECT_EQ(d->btn_touche->text(), t("dlg_touche_btn"));
}

TEST_F(ToucheDialog, PendantUneCaptureLesTouchesNAtteignentPasLeDialogue) {
    const auto d = dialog("f1", &clavier);
    d->btn_touche->setFocus();
    d->btn_touche->click();
    ASSERT_TRUE(attendre_lectures(1));

    // What the user presses for the capture: neither a second capture nor the end of the dialog.
    for (const Qt::Key k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(d->btn_touche, k);
    QTest::keyClick(d->btn_touche, Qt::Key_Escape);
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QTest::keyClick(d->nom, Qt::Key_Escape);
    d->btn_touche->click();
    QTest::qWait(100);
    EXPECT_EQ(clavier.lectures_en_cours(), 1);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->btn_touche->text(), t("ptt_attente"));
    // Clearing meanwhile empties the key, the button keeps saying that a key is awaited.
    bouton_texte(*d, t("effacer"))->click();
    EXPECT_FALSE(d->touche);
    EXPECT_EQ(d->btn_touche->text(), t("ptt_attente"));

    clavier.repondre({"esc"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->capture_en_cours(); }, 5000));
    EXPECT_FALSE(d->touche);
    EXPECT_EQ(d->btn_touche->text(), t("dlg_touche_btn"));
    // Once the capture has answered, Escape closes the dialog again.
    QTest::keyClick(d.get(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(clavier.lectures_en_cours(), 0);
}

TEST_F(ToucheDialog, FermerLeDialoguePendantUneCaptureLAnnule) {
    for (const bool accepter : {false, true}) {
        const auto d = dialog("f1", &clavier);
        const int avant = clavier.annulees();
        d->btn_touche->click();
        ASSERT_TRUE(attendre_lectures(1));
        if (accepter) d->accept();
        else d->reject();
        EXPECT_EQ(clavier.annulees(), avant + 1);
        EXPECT_EQ(clavier.lectures_en_cours(), 0);
        EXPECT_FALSE(ETAT.capture);
        EXPECT_FALSE(d->capture_en_cours());
        EXPECT_EQ(d->touche, std::optional<std::string>("f1"));
        EXPECT_EQ(d->btn_touche->text(), QStringLiteral("F1"));
    }
}

TEST_F(ToucheDialog, UneReponseEnRouteQuandLeDialogueFermeNeChangeRien) {
    const auto d = dialog("f1", &clavier);
    d->btn_touche->click();
    ASSERT_TRUE(attendre_lectures(1));
    // The key is read and its answer sent towards the GUI thread, which has not taken it yet.
    clavier.repondre({"ctrl+k"});
    for (int i = 0; i < 500 && (clavier.lectures_en_cours() != 0 || clavier.reponses_restantes() != 0); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    d->reject();
    // Another capture of the program starts (the wheel key's, say).
    ETAT.capture = true;
    QTest::qWait(100);
    EXPECT_EQ(d->touche, std::optional<std::string>("f1"));
    EXPECT_EQ(d->btn_touche->text(), QStringLiteral("F1"));
    EXPECT_TRUE(ETAT.capture);
}

// A hotkey that switches views, opens the wheel or is the game's talk key is refused in the
// editor, where it was pressed: the line under the button says why and the sound keeps the key it
// had; a kept key so refused holds the save back, the editor open, until it is changed or cleared.
TEST_F(ToucheDialog, UneToucheRefuseeEstDiteDansLEditeurQuiGardeLaSienne) {
    const auto refus = [](const std::string& combo) -> std::optional<QString> {
        if (combo == "f9") return t("nav_touche_prise", "F9");
        if (combo == "v") return t("ptt_touche_prise", "V");
        return std::nullopt;
    };
    struct Etape {
        const char* reponse;
        const char* touche;  // the dialog's key after the answer
        std::optional<QString> dit;
    };
    const Etape etapes[] = {
        {"f9", "f1", t("nav_touche_prise", "F9")},
        {"ctrl+k", "ctrl+k", std::nullopt},
        {"v", "ctrl+k", t("ptt_touche_prise", "V")},
        {"esc", "ctrl+k", std::nullopt},
    };
    const auto d = dialog("f1", &clavier);
    d->refus_touche = refus;
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.reponse);
        d->btn_touche->click();
        EXPECT_TRUE(d->lbl_refus_touche->isHidden());
        ASSERT_TRUE(attendre_lectures(1));
        clavier.repondre({e.reponse});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->capture_en_cours(); }, 5000));
        EXPECT_EQ(d->touche, std::optional<std::string>(e.touche));
        EXPECT_EQ(d->btn_touche->text(), QString::fromUtf8(e.touche).toUpper());
        EXPECT_EQ(d->lbl_refus_touche->isVisible(), e.dit.has_value());
        if (e.dit) {
            EXPECT_EQ(d->lbl_refus_touche->text(), *e.dit);
        }
    }
    bouton_texte(*d, t("dlg_ok"))->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);

    // The sound already holds a key that became the next-category key since.
    const auto garde = dialog("f9", &clavier);
    garde->refus_touche = refus;
    garde->vol->setValue(150);
    bouton_texte(*garde, t("dlg_ok"))->click();
    EXPECT_TRUE(garde->isVisible());
    EXPECT_NE(garde->result(), QDialog::Accepted);
    EXPECT_TRUE(garde->lbl_refus_touche->isVisible());
    EXPECT_EQ(garde->lbl_refus_touche->text(), t("nav_touche_prise", "F9"));
    bouton_texte(*garde, t("effacer"))->click();
    EXPECT_TRUE(garde->lbl_refus_touche->isHidden());
    bouton_texte(*garde, t("dlg_ok"))->click();
    EXPECT_EQ(garde->result(), QDialog::Accepted);
    EXPECT_FALSE(garde->touche);
    EXPECT_EQ(garde->vol->value(), 150);
}
