// The push-to-talk key dialog with a keyboard service played by the test: the first key chosen,
// later captures that replace it or keep it, no key, no keyboard service, and the two faults of a
// capture still waiting: a result after the dialog closed, and the talk key acting on the dialog.
#include "config/erreur.h"
#include "config/i18n.h"
#include "plateforme/clavier.h"
#include "tests/widgets/dialogues/outils_dialogues.h"
#include "widgets/dialogues/dialog_touche_ptt.h"
#include "widgets/etat.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

using namespace tam_widgets;

namespace {

// A keyboard service whose reads wait until the test answers them, or until they are cancelled.
// The answer "!" makes the read fail.
class ClavierJoue : public tam_plateforme::Clavier {
public:
    void repondre(std::string texte) {
        {
            std::lock_guard<std::mutex> v(verrou_);
            reponses_.push_back(std::move(texte));
        }
        cv_.notify_all();
    }
    int annulees() {
        std::lock_guard<std::mutex> v(verrou_);
        return annulees_;
    }
    int en_cours() {
        std::lock_guard<std::mutex> v(verrou_);
        return en_cours_;
    }
    void vider() {
        std::lock_guard<std::mutex> v(verrou_);
        reponses_.clear();
    }
    std::size_t restantes() {
        std::lock_guard<std::mutex> v(verrou_);
        return reponses_.size();
    }

    std::optional<std::string> lire_combinaison(std::stop_token arret) override {
        std::unique_lock<std::mutex> v(verrou_);
        ++en_cours_;
        const bool pret = cv_.wait(v, arret, [&] { return !reponses_.empty(); });
        --en_cours_;
        if (!pret) {
            ++annulees_;
            return std::nullopt;
        }
        const std::string r = reponses_.front();
        reponses_.pop_front();
        if (r == "!") throw tam_config::Erreur("lecture impossible");
        return r;
    }

    tam_plateforme::Crochet crocheter_appui(std::string_view, tam_plateforme::RappelTouche) override { return 0; }
    tam_plateforme::Crochet crocheter_relache(std::string_view, tam_plateforme::RappelTouche) override { return 0; }
    void retirer(tam_plateforme::Crochet) override {}
    void tout_retirer() override {}
    bool enfonce(std::string_view) override { return false; }
    void appuyer(std::string_view) override {}
    void relacher(std::string_view) override {}

private:
    std::mutex verrou_;
    std::condition_variable_any cv_;
    std::deque<std::string> reponses_;
    int annulees_ = 0;
    int en_cours_ = 0;
};

class TouchePTT : public ::testing::Test {
protected:
    void SetUp() override {
        ETAT.capture = false;
        d = std::make_unique<DialogTouchePTT>(nullptr, &clavier);
        ASSERT_TRUE(tam_tests::montrer(*d));
    }
    void TearDown() override {
        d.reset();
        ETAT.capture = false;
    }

    // Clicks the capture button, answers with `texte` and waits until the answer has come back.
    void capturer(const std::string& texte) {
        d->b_capter->click();
        ASSERT_TRUE(d->en_attente());
        ASSERT_TRUE(QTest::qWaitFor([&] { return clavier.en_cours() == 1; }));
        clavier.repondre(texte);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->en_attente(); }));
    }

    ClavierJoue clavier;
    std::unique_ptr<DialogTouchePTT> d;
};

} // namespace

TEST_F(TouchePTT, LaPremiereToucheCaptureeActiveValiderQuiDevientLeBoutonParDefaut) {
    EXPECT_FALSE(d->b_ok->isEnabled());
    EXPECT_FALSE(d->b_ok->isDefault());

    d->b_capter->click();
    EXPECT_TRUE(ETAT.capture);
    EXPECT_FALSE(d->b_capter->isEnabled());
    EXPECT_EQ(d->b_capter->text(), tam_i18n::t("ptt_attente"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clavier.en_cours() == 1; }));
    clavier.repondre("n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->en_attente(); }));

    EXPECT_FALSE(ETAT.capture);
    EXPECT_EQ(d->touche, QStringLiteral("n"));
    EXPECT_EQ(d->b_capter->text(), tam_i18n::t("pttq_choisie", "N"));
    EXPECT_TRUE(d->b_capter->isEnabled());
    EXPECT_TRUE(d->b_ok->isEnabled());
    EXPECT_TRUE(d->b_ok->isDefault());

    d->b_ok->setFocus();
    tam_tests::appuyer(*d, Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->touche, QStringLiteral("n"));
    EXPECT_FALSE(d->aucune);
}

TEST_F(TouchePTT, EntreeApresLaCaptureValideLaToucheChoisie) {
    // The user clicks the capture button, types the key, then presses Enter wherever the focus
    // went when the button was disabled during the wait.
    QTest::mouseClick(d->b_capter, Qt::LeftButton);
    ASSERT_TRUE(d->en_attente());
    ASSERT_TRUE(QTest::qWaitFor([&] { return clavier.en_cours() == 1; }));
    clavier.repondre("n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->en_attente(); }));
    ASSERT_NE(QApplication::focusWidget(), d->b_ok);
    tam_tests::appuyer(*d, Qt::Key_Return);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->touche, QStringLiteral("n"));
    EXPECT_FALSE(d->aucune);
}

TEST_F(TouchePTT, UneSecondeCaptureRemplaceLaToucheOuLaGardeQuandElleNeDonneRien) {
    struct Cas {
        std::string reponse;
        QString touche;
        QString texte;
    };
    const Cas cas[] = {
        {"ctrl+k", QStringLiteral("ctrl+k"), tam_i18n::t("pttq_choisie", "CTRL+K")},
        {"esc", QStringLiteral("caps lock"), tam_i18n::t("pttq_cliquer")},
        {"", QStringLiteral("caps lock"), tam_i18n::t("pttq_cliquer")},
        {"!", QStringLiteral("caps lock"), tam_i18n::t("pttq_cliquer")},
    };
    for (const Cas& c : cas) {
        d = std::make_unique<DialogTouchePTT>(nullptr, &clavier);
        ASSERT_TRUE(tam_tests::montrer(*d));
        capturer("caps lock");
        capturer(c.reponse);
        EXPECT_EQ(d->touche, c.touche) << c.reponse;
        EXPECT_EQ(d->b_capter->text(), c.texte) << c.reponse;
        EXPECT_TRUE(d->b_ok->isEnabled()) << c.reponse;
        EXPECT_FALSE(ETAT.capture) << c.reponse;
    }
}

TEST_F(TouchePTT, JeParleSansToucheApresUneCaptureNeGardeAucuneTouche) {
    capturer("n");
    d->b_aucune->click();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(d->touche, std::nullopt);
    EXPECT_TRUE(d->aucune);
}

TEST_F(TouchePTT, SansServiceClavierLaCaptureEchoueAussitotEtRienNEstChoisi) {
    DialogTouchePTT sans(nullptr, nullptr);
    ASSERT_TRUE(tam_tests::montrer(sans));
    sans.b_capter->click();
    EXPECT_FALSE(sans.en_attente());
    EXPECT_FALSE(ETAT.capture);
    EXPECT_EQ(sans.b_capter->text(), tam_i18n::t("pttq_cliquer"));
    EXPECT_TRUE(sans.b_capter->isEnabled());
    EXPECT_FALSE(sans.b_ok->isEnabled());
    EXPECT_EQ(sans.touche, std::nullopt);
}

TEST_F(TouchePTT, FermerPendantLAttenteAnnuleLaCaptureDontLeResultatTardifNeToucheARien) {
    const std::pair<const char*, std::function<void()>> facons[] = {
        {"échap", [&] { tam_tests::appuyer(*d, Qt::Key_Escape); }},
        {"plus tard", [&] { d->b_tard->click(); }},
        {"fermeture", [&] { d->close(); }},
    };
    int annulees = 0;
    for (const auto& [nom, fermer] : facons) {
        d = std::make_unique<DialogTouchePTT>(nullptr, &clavier);
        ASSERT_TRUE(tam_tests::montrer(*d));
        d->b_capter->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return clavier.en_cours() == 1; })) << nom;
        fermer();
        EXPECT_EQ(d->result(), QDialog::Rejected) << nom;
        EXPECT_FALSE(ETAT.capture) << nom;
        // The read was stopped when the dialog closed, not left waiting for the next key.
        EXPECT_EQ(clavier.annulees(), ++annulees) << nom;
        EXPECT_EQ(clavier.en_cours(), 0) << nom;

        // Another capture runs now elsewhere in the program; the key typed for it is not this
        // dialog's: its flag stays up and the dialog keeps no key.
        ETAT.capture = true;
        clavier.repondre("n");
        QTest::qWait(50);
        EXPECT_TRUE(ETAT.capture) << nom;
        EXPECT_EQ(d->touche, std::nullopt) << nom;
        d.reset();
        QCoreApplication::processEvents();
        ETAT.capture = false;
        // What the other capture would have read is left for it.
        EXPECT_EQ(clavier.restantes(), 1u) << nom;
        clavier.vider();
    }
}

TEST_F(TouchePTT, PendantLAttenteLaToucheTapeeNAgitPasSurLeDialogue) {
    d->b_capter->click();
    ASSERT_TRUE(d->en_attente());
    // The capture button is disabled: the focus has gone to another button.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_NE(focus, d->b_capter);
    for (const Qt::Key touche : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter, Qt::Key_N, Qt::Key_Tab}) {
        tam_tests::appuyer(*d, touche);
        QTest::keyClick(d->b_tard, touche);
        EXPECT_TRUE(d->isVisible()) << touche;
        EXPECT_TRUE(d->en_attente()) << touche;
        EXPECT_EQ(QApplication::focusWidget(), focus) << touche;
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return clavier.en_cours() == 1; }));
    clavier.repondre("space");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->en_attente(); }));
    EXPECT_EQ(d->touche, QStringLiteral("space"));
    EXPECT_TRUE(d->isVisible());
    // Once the key is chosen, the dialog's keys work again.
    tam_tests::appuyer(*d, Qt::Key_Escape);
    EXPECT_EQ(d->result(), QDialog::Rejected);
}

TEST(TextesTouchePTT, LAideNeProposeQueCeQueLaCapturePrend) {
    for (const char* langue : {"fr", "en"}) {
        tam_i18n::set_langue(langue);
        const QString aide = tam_i18n::t("pttq_aide").toLower();
        EXPECT_FALSE(aide.contains(QStringLiteral("souris")) || aide.contains(QStringLiteral("mouse"))) << langue;
    }
    tam_i18n::set_langue("fr");
}

// A key that another key of the program uses is refused in the dialog, as soon as it is pressed:
// the line under the capture button says why, and the button shows the key the dialog kept (the
// invitation while none is chosen); a key taken or a new capture takes the line away.
TEST_F(TouchePTT, UneToucheDejaPriseEstRefuseeDansLeDialogueQuiGardeLaSienne) {
    const QString pourquoi = tam_i18n::t("nav_conflit", QStringLiteral("« <b>Sirène</b> &amp; co »"));
    d->refus = [&](const QString& combo) {
        return combo == QStringLiteral("f8") ? std::optional(pourquoi) : std::nullopt;
    };
    struct Etape {
        const char* reponse;
        bool refusee;
        std::optional<QString> touche;  // what the dialog holds after the answer
        QString bouton;
    };
    const Etape etapes[] = {
        {"f8", true, std::nullopt, tam_i18n::t("pttq_cliquer")},
        {"n", false, QStringLiteral("n"), tam_i18n::t("pttq_choisie", "N")},
        {"f8", true, QStringLiteral("n"), tam_i18n::t("pttq_choisie", "N")},
        {"ctrl+k", false, QStringLiteral("ctrl+k"), tam_i18n::t("pttq_choisie", "CTRL+K")},
    };
    for (const Etape& e : etapes) {
        SCOPED_TRACE(e.reponse);
        d->b_capter->click();
        EXPECT_TRUE(d->lbl_refus->isHidden());
        ASSERT_TRUE(QTest::qWaitFor([&] { return clavier.en_cours() == 1; }));
        clavier.repondre(e.reponse);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->en_attente(); }));
        EXPECT_EQ(d->touche, e.touche);
        EXPECT_EQ(d->b_capter->text(), e.bouton);
        EXPECT_EQ(d->b_ok->isEnabled(), e.touche.has_value());
        EXPECT_EQ(d->lbl_refus->isVisible(), e.refusee);
        if (e.refusee) {
            EXPECT_EQ(d->lbl_refus->text(), pourquoi);
            // The sound's name is shown as it is written, not as markup.
            EXPECT_EQ(d->lbl_refus->textFormat(), Qt::PlainText);
        }
    }
}
