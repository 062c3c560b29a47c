// The default devices dialog with a scripted check and settings program: one card per wrong
// device, a check that fixes one or both, the "don't warn me again" box whatever the outcome, the
// settings program, and a check that fails with an error.
#include "config/i18n.h"
#include "tests/widgets/dialogues/outils_dialogues.h"
#include "widgets/dialogues/dialog_son_windows.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tam_widgets;
using Defauts = DialogSonWindows::Defauts;

namespace {

// Default devices reported as wrong, one for output and one for input. The tests hand them to the
// dialog and expect to read them back on the cards.
const std::string SORTIE = "CABLE Input";
const std::string ENTREE = "CABLE Output";

// Each card as its three lines read: heading, wrong device, right choice.
std::vector<std::vector<QString>> cartes(const DialogSonWindows& d) {
    // Goes through the layout, so the cards come in the order shown. Each layout item must hold a
    // widget, because widget() is null for a spacer or a nested layout and is used here without a
    // test.
    std::vector<std::vector<QString>> r;
    for (int i = 0; i < d.lignes->count(); ++i) {
        std::vector<QString> lignes;
        for (const QLabel* l : d.lignes->itemAt(i)->widget()->findChildren<QLabel*>()) lignes.push_back(l->text());
        r.push_back(lignes);
    }
    return r;
}

// The cards alive among the dialog's widgets (labels are frames too, hence the exact class).
std::vector<const QFrame*> cadres(const DialogSonWindows& d) {
    // Searches the object tree instead of the layout: a card taken out of the layout but not yet
    // destroyed still counts here, while cartes() no longer sees it.
    std::vector<const QFrame*> r;
    for (const QFrame* f : d.findChildren<QFrame*>())
        if (f->metaObject() == &QFrame::staticMetaObject) r.push_back(f);
    return r;
}

// Builds the three lines expected on a card: the translated heading, a cross before the device's
// raw name, and a tick before the translated right choice.
std::vector<QString> carte(const char* cle, const std::string& faux, const char* bon) {
    return {tam_i18n::t(cle), QStringLiteral("\u2715  ") + QString::fromStdString(faux), QStringLiteral("\u2713  ") + tam_i18n::t(bon)};
}

// Plays the system for the dialog and counts its calls. The functions it hands out hold a pointer
// to this object, so a Script must outlive the dialog and not be copied in between; each test
// declares it first, so it is destroyed last.
struct Script {
    std::deque<Defauts> reponses;
    int verifications = 0;
    int ouvertures = 0;
    bool ouvert = true;  // whether a settings program starts
    DialogSonWindows::Verification verifier() {
        return [this] {
            ++verifications;
            // front() on an empty deque is undefined, so a test must queue one answer for each
            // check it triggers.
            const Defauts r = reponses.front();
            reponses.pop_front();
            return r;
        };
    }
    DialogSonWindows::Ouverture ouvrir() {
        return [this] {
            ++ouvertures;
            return ouvert;
        };
    }
};

} // namespace

TEST(DialogSonWindows, UneCarteParPeripheriqueMalRegleLaSortieDAbord) {
    struct Cas {
        std::optional<std::string> sortie, entree;
        std::vector<std::vector<QString>> attendu;
    };
    // A device's name is outside text: markup in it is shown as it is.
    const std::string balise = "<b>CABLE</b> Input";
    // An absent value means that the device is right and gets no card. When both are wrong, the
    // output's card comes first.
    const Cas cas[] = {
        {SORTIE, std::nullopt, {carte("sw_sortie", SORTIE, "sw_sortie_bon")}},
        {std::nullopt, ENTREE, {carte("sw_entree", ENTREE, "sw_entree_bon")}},
        {SORTIE, ENTREE, {carte("sw_sortie", SORTIE, "sw_sortie_bon"), carte("sw_entree", ENTREE, "sw_entree_bon")}},
        {balise, std::nullopt, {carte("sw_sortie", balise, "sw_sortie_bon")}},
    };
    for (const Cas& c : cas) {
        // No answer is queued, as nothing in this test asks for a check.
        Script s;
        DialogSonWindows d(nullptr, c.sortie, c.entree, s.verifier(), s.ouvrir());
        EXPECT_EQ(cartes(d), c.attendu) << c.sortie.value_or("-") << " / " << c.entree.value_or("-");
        for (const QLabel* l : cadres(d).front()->findChildren<QLabel*>())
            EXPECT_EQ(l->textFormat(), Qt::PlainText);
    }
}

// Starts with two wrong devices, then a check finds the output right and the input wrong under
// another name. The remaining card must show the name just reported, not the one given at
// construction.
TEST(DialogSonWindows, UnControleQuiTrouveEncoreLEntreeNeGardeQueSaCarteEtLeDit) {
    Script s;
    s.reponses = {{std::nullopt, "CABLE Output (2)"}};
    DialogSonWindows d(nullptr, SORTIE, ENTREE, s.verifier(), s.ouvrir());
    ASSERT_TRUE(tam_tests::montrer(d));
    EXPECT_TRUE(d.lbl_etat->isHidden());
    // Taken once the dialog is on screen, when its layout has given it the height for two cards.
    const int hauteur = d.height();

    d.b_verif->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.corrige);
    EXPECT_EQ(cartes(d), (std::vector<std::vector<QString>>{carte("sw_entree", "CABLE Output (2)", "sw_entree_bon")}));
    EXPECT_FALSE(d.lbl_etat->isHidden());
    EXPECT_EQ(d.lbl_etat->text(), tam_i18n::t("sw_encore"));
    // Fitted to the new content once the removed card is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Objects released with deleteLater() go only when their deferred deletion is delivered, which
    // the call above forces. One frame left in the object tree shows that the old cards are
    // destroyed, not just out of the layout.
    EXPECT_EQ(cadres(d).size(), 1u);
    EXPECT_LT(d.height(), hauteur);
}

// When a check finds both devices right, the dialog closes by itself as accepted; the box, left
// unticked, stays false in the answer.
TEST(DialogSonWindows, LesDeuxCorrigesAccepteLeDialogue) {
    Script s;
    s.reponses = {{std::nullopt, std::nullopt}};
    DialogSonWindows d(nullptr, SORTIE, ENTREE, s.verifier(), s.ouvrir());
    ASSERT_TRUE(tam_tests::montrer(d));
    d.b_verif->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(d.corrige);
    EXPECT_FALSE(d.ne_plus_afficher);
}

// Runs the four ways of closing with the box ticked and unticked, eight dialogs in all. Only the
// check that finds everything right may accept.
TEST(DialogSonWindows, LaCaseNePlusPrevenirEstLueALaFermetureQuelleQuElleSoit) {
    const std::pair<const char*, std::function<void(DialogSonWindows&)>> facons[] = {
        {"plus tard", [](DialogSonWindows& d) { d.b_tard->click(); }},
        {"échap", [](DialogSonWindows& d) { tam_tests::appuyer(d, Qt::Key_Escape); }},
        {"fermeture", [](DialogSonWindows& d) { d.close(); }},
        {"corrigé", [](DialogSonWindows& d) { d.b_verif->click(); }},
    };
    for (const bool coche : {true, false}) {
        for (const auto& [nom, fermer] : facons) {
            Script s;
            // Used only by the "corrigé" case; the other three leave it in the queue.
            s.reponses = {{std::nullopt, std::nullopt}};
            DialogSonWindows d(nullptr, SORTIE, std::nullopt, s.verifier(), s.ouvrir());
            ASSERT_TRUE(tam_tests::montrer(d));
            d.chk->setChecked(coche);
            fermer(d);
            EXPECT_FALSE(d.isVisible()) << nom;
            EXPECT_EQ(d.ne_plus_afficher, coche) << nom;
            // The name is turned into a std::string because == on two char pointers would compare
            // addresses, not letters.
            EXPECT_EQ(d.corrige, std::string(nom) == "corrigé") << nom;
            EXPECT_EQ(d.result(), d.corrige ? QDialog::Accepted : QDialog::Rejected) << nom;
        }
    }
}

TEST(DialogSonWindows, EntreeOuvreLesReglagesDuSonEtLeDialogueResteOuvert) {
    Script s;
    DialogSonWindows d(nullptr, SORTIE, ENTREE, s.verifier(), s.ouvrir());
    ASSERT_TRUE(tam_tests::montrer(d));
    tam_tests::appuyer(d, Qt::Key_Return);
    d.b_ouvrir->click();
    // One opening from Enter and one from the click: the count of 2 proves that Enter pressed the
    // same button.
    EXPECT_EQ(s.ouvertures, 2);
    EXPECT_EQ(s.verifications, 0);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.lbl_etat->isHidden());
}

// The scripted function returns false, as when no program starts. The dialog must then show its
// message and keep both cards, since nothing was checked.
TEST(DialogSonWindows, QuandAucunReglageDuSonNeSOuvreLeDialogueLeDit) {
    Script s;
    s.ouvert = false;
    DialogSonWindows d(nullptr, SORTIE, ENTREE, s.verifier(), s.ouvrir());
    ASSERT_TRUE(tam_tests::montrer(d));
    d.b_ouvrir->click();
    EXPECT_EQ(s.ouvertures, 1);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.lbl_etat->isHidden());
    EXPECT_EQ(d.lbl_etat->text(), tam_i18n::t("sw_ouvrir_rien"));
    EXPECT_EQ(cartes(d).size(), 2u);
}

TEST(DialogSonWindows, UnControleQuiEchoueParUneErreurLaisseLeDialogueTelQuelEtLeJournalLeNote) {
    // Installs the journal before anything can fail, so that the error is written in this test
    // process's own folder.
    tam_tests::journal_essai();
    Script s;
    // The return type has to be written out: a lambda that only throws would be deduced as
    // returning void and would not fit a function returning Defauts.
    DialogSonWindows d(nullptr, SORTIE, ENTREE, [] () -> Defauts { throw std::runtime_error("pactl ne répond plus"); },
                       s.ouvrir());
    ASSERT_TRUE(tam_tests::montrer(d));
    d.b_verif->click();
    EXPECT_TRUE(d.isVisible());
    // A failed check says nothing about the devices, so the "still wrong" message must not appear
    // and the cards stay.
    EXPECT_TRUE(d.lbl_etat->isHidden());
    EXPECT_EQ(cartes(d).size(), 2u);
    // The text may arrive late through the reader thread, so this polls up to 500 times with 10 ms
    // between tries, about 5 seconds, before failing.
    EXPECT_TRUE(tam_tests::journal_contient("pactl ne répond plus"));
}
