// The new profile dialog: the chosen name under the white-space and case-folding rules, the message
// of a taken name, the 40-character limit counted in characters, the two cards, and the answers
// read after it closed.
#include "config/i18n.h"
#include "tests/widgets/dialogues/outils_dialogues.h"
#include "widgets/dialogues/carte_choix.h"
#include "widgets/dialogues/dialog_nouveau_profil.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tam_widgets;

namespace {

// "Straße" is there for case folding, where "ß" equals "ss", and "<b>Gang</b>" for names with
// markup, which are compared as ordinary text.
const std::vector<std::string> EXISTANTS = {"Principal", "Police", "Straße", "<b>Gang</b>"};

// Builds n copies of one UTF-16 unit, so for letters such as "a" the length in units is also the
// number of characters.
QString points(int n, QChar c) { return QString(n, c); }

} // namespace

// Each case checks three things that must agree: the name returned, the error message and the
// state of the create button. A blank name disables the button without a message; a taken one
// disables it with a message.
TEST(DialogNouveauProfil, LeNomChoisiEtSonControle) {
    struct Cas {
        QString tape;
        QString choisi;
        bool pris;
    };
    const QString emoji = QStringLiteral("\U0001F693");
    // Blanks at the ends go, and each inner run, tabs included, becomes one blank: "  EMS
    // de\tnuit  " gives "EMS de nuit". "STRASSE" is taken because "Straße" folds to "strasse" too.
    const Cas cas[] = {
        {QStringLiteral(" \t  \u00a0"), QString(), false},
        {QStringLiteral("  EMS   de\tnuit  "), QStringLiteral("EMS de nuit"), false},
        {QStringLiteral("police"), QStringLiteral("police"), true},
        {QStringLiteral("  POLICE "), QStringLiteral("POLICE"), true},
        {QStringLiteral("polices"), QStringLiteral("polices"), false},
        {QStringLiteral("STRASSE"), QStringLiteral("STRASSE"), true},
        {QStringLiteral("<b>gang</b>"), QStringLiteral("<b>gang</b>"), true},
        // Longer input keeps its first 40 characters, never half of one.
        {points(45, u'a'), points(40, u'a'), false},
        {points(39, u'a') + emoji + QStringLiteral("b"), points(39, u'a') + emoji, false},
    };
    for (const Cas& c : cas) {
        DialogNouveauProfil d(nullptr, QStringLiteral("Principal"), EXISTANTS);
        // setText() emits textChanged just as typing does, so the dialog can react without being
        // shown or receiving keys.
        d.nom->setText(c.tape);
        EXPECT_EQ(d.nom_choisi(), c.choisi) << c.tape.toStdString();
        EXPECT_EQ(d.lbl_err->isHidden(), !c.pris) << c.tape.toStdString();
        // The message quotes the cleaned name, not the raw input: "  POLICE " is reported as
        // "POLICE". When the name is free the label's text is empty, not merely hidden.
        EXPECT_EQ(d.lbl_err->text(), c.pris ? tam_i18n::t("profil_existe", c.choisi) : QString()) << c.tape.toStdString();
        EXPECT_EQ(d.b_creer->isEnabled(), !c.choisi.isEmpty() && !c.pris) << c.tape.toStdString();
    }
}

// The name grows one step at a time through free, taken and free again, which checks that the
// message and the button go back as well as forth.
TEST(DialogNouveauProfil, UneLettreDePlusRendLeNomLibre) {
    DialogNouveauProfil d(nullptr, QStringLiteral("Principal"), EXISTANTS);
    QTest::keyClicks(d.nom, QStringLiteral("Polic"));
    EXPECT_TRUE(d.b_creer->isEnabled());
    QTest::keyClicks(d.nom, QStringLiteral("E"));
    EXPECT_FALSE(d.b_creer->isEnabled());
    EXPECT_FALSE(d.lbl_err->isHidden());
    // The message quotes the name as typed, shown as plain text.
    EXPECT_EQ(d.lbl_err->text(), tam_i18n::t("profil_existe", "PolicE"));
    EXPECT_EQ(d.lbl_err->textFormat(), Qt::PlainText);
    QTest::keyClicks(d.nom, QStringLiteral("s"));
    EXPECT_TRUE(d.b_creer->isEnabled());
    EXPECT_TRUE(d.lbl_err->isHidden());
}

TEST(DialogNouveauProfil, ALOuvertureLeNomALeFocusEtLaCopieEstChoisie) {
    DialogNouveauProfil d(nullptr, QStringLiteral("<i>Mécano</i>"), EXISTANTS);
    // Focus is set only in an active window, so the dialog must be shown before focusWidget() can
    // be compared with the name field.
    ASSERT_TRUE(tam_tests::montrer(d));
    EXPECT_EQ(QApplication::focusWidget(), d.nom);
    EXPECT_TRUE(d.c_copie->isChecked());
    EXPECT_FALSE(d.c_vide->isChecked());
    EXPECT_TRUE(d.copier());
    EXPECT_TRUE(d.lbl_err->isHidden());
    EXPECT_FALSE(d.b_creer->isEnabled());
    // The copy card names the active profile, as plain text.
    bool trouve = false;
    // The flag stays false both when no label carries this title and when the label has another
    // text format, so one check covers the two.
    for (const QLabel* l : d.c_copie->findChildren<QLabel*>())
        if (l->text() == tam_i18n::t("profil_copie_titre", "<i>Mécano</i>")) trouve = l->textFormat() == Qt::PlainText;
    EXPECT_TRUE(trouve);
    // Enter with no usable name creates nothing.
    tam_tests::appuyer(d, Qt::Key_Return);
    EXPECT_TRUE(d.isVisible());
}

TEST(DialogNouveauProfil, UneSeuleCarteEstChoisieEtEntreeCreeAvecLeChoix) {
    DialogNouveauProfil d(nullptr, QStringLiteral("Principal"), EXISTANTS);
    ASSERT_TRUE(tam_tests::montrer(d));
    // This click lands near the card's left side, and the next one, without a position, at its
    // centre. The second falls on a card already chosen and must not clear it.
    QTest::mouseClick(d.c_vide, Qt::LeftButton, {}, QPoint(20, 90));
    EXPECT_TRUE(d.c_vide->isChecked());
    EXPECT_FALSE(d.c_copie->isChecked());
    QTest::mouseClick(d.c_vide, Qt::LeftButton);
    EXPECT_TRUE(d.c_vide->isChecked());
    EXPECT_FALSE(d.copier());

    // The clicks may have moved the focus to the card, so it is put back before typing; Enter then
    // goes to the name field.
    d.nom->setFocus();
    QTest::keyClicks(d.nom, QStringLiteral("  Gang  Sud "));
    tam_tests::appuyer(d, Qt::Key_Return);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.nom_choisi(), QStringLiteral("Gang Sud"));
    EXPECT_FALSE(d.copier());
}

TEST(DialogNouveauProfil, EntreeApresLeChoixDUneCarteALaSourisCree) {
    // The name typed first, then a card clicked (it takes the focus), then Enter.
    for (const bool copie : {false, true}) {
        DialogNouveauProfil d(nullptr, QStringLiteral("Principal"), EXISTANTS);
        ASSERT_TRUE(tam_tests::montrer(d));
        // The keys go to whichever widget has the focus, so this relies on the name field having
        // it as soon as the dialog opens.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Civil"));
        QTest::mouseClick(copie ? d.c_copie : d.c_vide, Qt::LeftButton);
        // Makes sure that Enter is sent to the card: a key handled only by the name field would
        // not pass this test.
        ASSERT_EQ(QApplication::focusWidget(), copie ? d.c_copie : d.c_vide);
        tam_tests::appuyer(d, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Accepted) << copie;
        EXPECT_FALSE(d.isVisible()) << copie;
        EXPECT_EQ(d.nom_choisi(), QStringLiteral("Civil"));
        EXPECT_EQ(d.copier(), copie);
    }
}

TEST(DialogNouveauProfil, AnnulerEchapEtFermetureRejettent) {
    const std::pair<const char*, std::function<void(DialogNouveauProfil&)>> facons[] = {
        {"annuler", [](DialogNouveauProfil& d) {
             // Found by its translated label, since the test uses no member for the cancel button.
             for (QPushButton* b : d.findChildren<QPushButton*>())
                 if (b->text() == tam_i18n::t("dlg_annuler")) b->click();
         }},
        {"échap", [](DialogNouveauProfil& d) { tam_tests::appuyer(d, Qt::Key_Escape); }},
        {"fermeture", [](DialogNouveauProfil& d) { d.close(); }},
    };
    for (const auto& [nom, fermer] : facons) {
        DialogNouveauProfil d(nullptr, QStringLiteral("Principal"), EXISTANTS);
        ASSERT_TRUE(tam_tests::montrer(d));
        // With a free name typed, the create button could be used, so the rejection comes from the
        // way of closing and not from an empty name.
        d.nom->setText(QStringLiteral("Civil"));
        fermer(d);
        EXPECT_FALSE(d.isVisible()) << nom;
        // Rejected is also the result before any closing, hence the visibility check just above.
        EXPECT_EQ(d.result(), QDialog::Rejected) << nom;
    }
}
