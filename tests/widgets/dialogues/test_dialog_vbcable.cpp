// The virtual cable dialog with a scripted check and a scripted creator: a failed check then a
// good one, Enter at opening creating the cable, a creator without a sound server, the ways to put
// it off, and a check that fails with an error.
#include "config/erreur.h"
#include "config/i18n.h"
#include "tests/widgets/dialogues/outils_dialogues.h"
#include "widgets/dialogues/dialog_vbcable.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <stdexcept>

using namespace tam_widgets;

namespace {

// What the window would hand the dialog: its answers in turn, and the calls counted.
struct Script {
    std::deque<bool> reponses;
    // Does nothing unless a test replaces it, so `creer()` can be handed out without any set-up.
    // The tests put a throwing or a recording function here.
    std::function<void()> creation = [] {};
    int verifications = 0;
    int creations = 0;

    // The returned function keeps a pointer to this Script, so the Script must outlive the dialog
    // that holds it. The tests get this by declaring the Script first, as locals are destroyed in
    // reverse order.
    DialogVBCable::Verification verifier() {
        return [this] {
            ++verifications;
            // An empty queue answers false, and it is tested before both calls because `front()`
            // and `pop_front()` on an empty deque are undefined. With {false, true} the calls give
            // false, true, then false from there on.
            const bool r = reponses.empty() ? false : reponses.front();
            if (!reponses.empty()) reponses.pop_front();
            return r;
        };
    }
    DialogVBCable::Creation creer() {
        return [this] {
            // Counted before `creation()` runs, so an attempt that throws is counted too.
            ++creations;
            creation();
        };
    }
};

} // namespace

TEST(DialogVBCable, UnControleSansCableMontreLaLigneOrangePuisUnControleReussiAccepte) {
    Script s;
    s.reponses = {false, false, true};
    DialogVBCable d(nullptr, s.verifier(), s.creer());
    ASSERT_TRUE(tam_tests::montrer(d));
    EXPECT_TRUE(d.lbl_etat->isHidden());
    // Taken while the status line is still hidden, as the base for the growth expected after the
    // first failed check.
    const int hauteur = d.height();

    d.b_verif->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.lbl_etat->isHidden());
    EXPECT_EQ(d.lbl_etat->text(), tam_i18n::t("vb_introuvable"));
    EXPECT_GT(d.height(), hauteur);
    const QSize apres_un = d.size();

    d.b_verif->click();
    EXPECT_TRUE(d.isVisible());
    // The second failure finds the line already shown, so it must not make the dialog grow again.
    EXPECT_EQ(d.size(), apres_un);

    d.b_verif->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(s.verifications, 3);
    EXPECT_EQ(s.creations, 0);
}

TEST(DialogVBCable, EntreeALOuvertureCreeLeCablePuisLeControleAccepte) {
    Script s;
    s.reponses = {true};
    // -1 is a value the counter can't take: reading 0 afterwards proves both that the creation ran
    // and that no check came before it.
    int verifications_avant_creation = -1;
    s.creation = [&] { verifications_avant_creation = s.verifications; };
    DialogVBCable d(nullptr, s.verifier(), s.creer());
    ASSERT_TRUE(tam_tests::montrer(d));
    EXPECT_TRUE(d.b_creer->isDefault());

    tam_tests::appuyer(d, Qt::Key_Return);
    EXPECT_EQ(s.creations, 1);
    EXPECT_EQ(verifications_avant_creation, 0);
    // Only Enter was pressed, so this single check was started by the creation itself, and its
    // true answer closed the dialog.
    EXPECT_EQ(s.verifications, 1);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
}

TEST(DialogVBCable, SansServeurQuiSacheLeCreerLeDialogueDitPourquoiEtResteOuvert) {
    struct Cas {
        const char* nom;
        bool createur;
        const char* langue;
        QString raison; // the status line
    };
    // The first case has a creator that throws, and its message must appear unchanged. The other
    // two pass a default-constructed Creation, and the dialog supplies its own sentence in the
    // current language.
    for (const Cas& c : {Cas{"le serveur refuse", true, "fr", QStringLiteral("pw-cli : connexion refusée")},
                         Cas{"aucun créateur sur ce système", false, "fr", "Ce système n'a aucun moyen de créer le câble."},
                         Cas{"aucun créateur sur ce système", false, "en", "This system has no way to create the cable."}}) {
        tam_i18n::set_langue(c.langue);
        Script s;
        // A check made by mistake would answer true and accept the dialog, so the expectations
        // below could not pass unnoticed.
        s.reponses = {true};
        s.creation = [] { throw tam_config::Erreur("pw-cli : connexion refusée"); };
        DialogVBCable d(nullptr, s.verifier(), c.createur ? s.creer() : DialogVBCable::Creation());
        ASSERT_TRUE(tam_tests::montrer(d));
        d.b_creer->click();
        EXPECT_TRUE(d.isVisible()) << c.nom;
        EXPECT_FALSE(d.lbl_etat->isHidden()) << c.nom;
        EXPECT_EQ(d.lbl_etat->text(), c.raison) << c.nom << " " << c.langue;
        // Nothing was made, so nothing is checked.
        EXPECT_EQ(s.verifications, 0) << c.nom;
        d.reject();
    }
    // The language is shared by the whole process, so the last "en" case must not leak into the
    // tests that follow.
    tam_i18n::set_langue("fr");
}

TEST(DialogVBCable, LeDetailDUnEchecDeCreationVaAuJournal) {
    tam_tests::journal_essai();
    Script s;
    s.creation = [] { throw tam_config::Erreur("pw-cli : connexion refusée"); };
    DialogVBCable d(nullptr, s.verifier(), s.creer());
    // The dialog is never shown here: `click()` works on a hidden button as long as it is enabled.
    // The log line carries a prefix before the message, while the status line in the test above
    // holds the message alone.
    d.b_creer->click();
    EXPECT_TRUE(tam_tests::journal_contient("[!] Câble virtuel impossible à créer : pw-cli : connexion refusée"));
}

TEST(DialogVBCable, PlusTardEchapEtLaFermetureRejettentSansControler) {
    // Each way takes the dialog as a parameter because the loop builds a new one, with fresh
    // counters, on every turn.
    const std::pair<const char*, std::function<void(DialogVBCable&)>> facons[] = {
        {"plus tard", [](DialogVBCable& d) { d.b_tard->click(); }},
        {"échap", [](DialogVBCable& d) { tam_tests::appuyer(d, Qt::Key_Escape); }},
        {"fermeture", [](DialogVBCable& d) { d.close(); }},
    };
    for (const auto& [nom, fermer] : facons) {
        Script s;
        // With true queued, a check on the way out could turn the rejection into an acceptance.
        s.reponses = {true};
        DialogVBCable d(nullptr, s.verifier(), s.creer());
        ASSERT_TRUE(tam_tests::montrer(d));
        fermer(d);
        EXPECT_FALSE(d.isVisible()) << nom;
        EXPECT_EQ(d.result(), QDialog::Rejected) << nom;
        EXPECT_EQ(s.verifications, 0) << nom;
        EXPECT_EQ(s.creations, 0) << nom;
    }
}

TEST(DialogVBCable, UnControleQuiEchoueParUneErreurLaisseLeDialogueOuvertEtLeJournalLeNote) {
    tam_tests::journal_essai();
    // The explicit `-> bool` is needed: a lambda that only throws is deduced as returning void and
    // would not convert to a check.
    DialogVBCable d(nullptr, [] () -> bool { throw std::runtime_error("liste des périphériques illisible"); },
                    [] {});
    ASSERT_TRUE(tam_tests::montrer(d));
    d.b_verif->click();
    EXPECT_TRUE(d.isVisible());
    // A check that fails with an error has not found the cable missing, so the status line stays
    // hidden and only the log tells of it.
    EXPECT_TRUE(d.lbl_etat->isHidden());
    EXPECT_TRUE(tam_tests::journal_contient("liste des périphériques illisible"));
}
