// Every set-up dialog, in French and in English, in each state the user can bring it to: shown as
// the program shows it (its style sheet and font), every text is whole once the dialog has laid
// itself out again, and no two texts overlap; a dialog keeps its header where it was when a line
// appears or goes under it.
#include "config/i18n.h"
#include "tests/outils/textes_entiers.h"
#include "tests/widgets/clavier_joue.h"
#include "tests/widgets/dialogues/outils_dialogues.h"
#include "widgets/dialogues/carte_choix.h"
#include "widgets/dialogues/dialog_import.h"
#include "widgets/dialogues/dialog_nouveau_profil.h"
#include "widgets/dialogues/dialog_son_windows.h"
#include "widgets/dialogues/dialog_touche_ptt.h"
#include "widgets/dialogues/dialog_vbcable.h"
#include "widgets/entrees_fixes.h"
#include "widgets/style.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace tam_widgets;

namespace {

// One state of a dialog: its name and what brings the dialog there from the previous state.
struct Etat {
    std::string nom;
    // Holds a reference to the dialog it was built for, so it must run while that dialog is alive,
    // and in list order, since each state starts from what the previous one left.
    std::function<void()> faire;
};

// A dialog and the states it goes through, one after the other, from its opening.
struct Parcours {
    std::string nom;
    // Builds the dialog without showing it; the test shows it before asking for its states.
    std::function<std::unique_ptr<QDialog>()> ouvrir;
    // Must be given the dialog made by `ouvrir` of the same entry, because it casts it to that
    // concrete type.
    std::function<std::vector<Etat>(QDialog&)> etats;
};

const std::vector<std::string> CATEGORIES = {"Police", "EMS", "Sirènes d'été"};
// The tests use these as taken names: "police" matches the second apart from its case, and the
// third is the longest, which makes it the hardest to fit when a message quotes it.
const std::vector<std::string> PROFILS = {"Principal", "Police", "Patrouille de nuit du centre-ville nord"};

// The push-to-talk entry captures `clavier` by reference, so the keyboard must outlive both the
// returned list and the dialogs opened from it.
std::vector<Parcours> parcours(tam_tests::ClavierJoue& clavier) {
    return {
        {"import, catégorie existante",
         [] { return std::make_unique<DialogImport>(nullptr, 3, CATEGORIES, QStringLiteral("EMS"), QStringLiteral("F")); },
         [](QDialog& q) {
             // Nothing verifies this cast at run time. It holds because the `ouvrir` just above
             // makes a DialogImport, and the same pairing is needed in every entry that casts.
             auto& d = static_cast<DialogImport&>(q);
             return std::vector<Etat>{
                 {"nouvelle catégorie choisie", [&d] { d.combo->setCurrentIndex(d.combo->count() - 1); }},
                 {"nom tapé", [&d] { d.nouveau->setText(QStringLiteral("Klaxons")); }},
                 {"catégorie existante reprise", [&d] { d.combo->setCurrentIndex(2); }},
                 {"pour les hommes", [&d] { d.combo_genre->setCurrentIndex(2); }},
             };
         }},
        {"import, nouvelle catégorie",
         [] { return std::make_unique<DialogImport>(nullptr, 12, CATEGORIES, QStringLiteral("Klaxons")); },
         [](QDialog& q) {
             // "Klaxons" is not in CATEGORIES, so this dialog opens on a new name, which the only
             // state then clears.
             auto& d = static_cast<DialogImport&>(q);
             return std::vector<Etat>{{"nom effacé", [&d] { d.nouveau->clear(); }}};
         }},
        {"import, aucune catégorie",
         [] { return std::make_unique<DialogImport>(nullptr, 1, std::vector<std::string>{}, QString()); },
         [](QDialog&) { return std::vector<Etat>{}; }},
        {"nouveau profil",
         [] { return std::make_unique<DialogNouveauProfil>(nullptr, QStringLiteral("Principal"), PROFILS); },
         [](QDialog& q) {
             auto& d = static_cast<DialogNouveauProfil&>(q);
             return std::vector<Etat>{
                 {"nom pris", [&d] { d.nom->setText(QStringLiteral("police")); }},
                 {"nom libre", [&d] { d.nom->setText(QStringLiteral("Police 2")); }},
                 {"le plus long nom pris", [&d] { d.nom->setText(QString::fromStdString(PROFILS[2])); }},
                 {"profil vide", [&d] {
                      // The previous state left a taken name in the field, so a free one is typed
                      // before the box is ticked.
                      d.nom->setText(QStringLiteral("EMS de nuit"));
                      d.c_vide->setChecked(true);
                  }},
             };
         }},
        {"câble",
         [] { return std::make_unique<DialogVBCable>(nullptr, [] { return false; }, DialogVBCable::Creation{}); },
         [](QDialog& q) {
             // The check always answers false and there is no creator, so neither click can accept
             // the dialog and both states can be measured while it is open.
             auto& d = static_cast<DialogVBCable&>(q);
             return std::vector<Etat>{
                 {"contrôle sans câble", [&d] { d.b_verif->click(); }},
                 {"création impossible", [&d] { d.b_creer->click(); }},
             };
         }},
        {"touche du jeu",
         [&clavier] { return std::make_unique<DialogTouchePTT>(nullptr, &clavier); },
         [](QDialog& q) {
             auto& d = static_cast<DialogTouchePTT&>(q);
             // The second state hands the key straight to `_recue` instead of answering through
             // the keyboard service. The long combination gives the button a wide text to fit.
             return std::vector<Etat>{
                 {"en attente", [&d] { d.b_capter->click(); }},
                 {"touche choisie", [&d] { d._recue(QStringLiteral("ctrl+shift+alt gr+page down")); }},
             };
         }},
        {"sortie et entrée sur le câble",
         [] {
             // Opens with both devices on the cable. The check then returns no first device but
             // still the second, so the click leads to a state where only one remains to be
             // changed.
             return std::make_unique<DialogSonWindows>(
                 nullptr, std::string("CABLE Input (VB-Audio Virtual Cable)"), std::string("CABLE Output (VB-Audio Virtual Cable)"),
                 [] { return DialogSonWindows::Defauts{std::nullopt, std::string("CABLE Output (VB-Audio Virtual Cable)")}; },
                 [] { return false; });
         },
         [](QDialog& q) {
             auto& d = static_cast<DialogSonWindows&>(q);
             return std::vector<Etat>{{"entrée encore sur le câble", [&d] { d.b_verif->click(); }}};
         }},
        {"entrée seule sur le câble",
         [] {
             // Here the check returns just what the dialog opened with, so the click must leave a
             // whole layout although nothing has been put right.
             return std::make_unique<DialogSonWindows>(
                 nullptr, std::nullopt, std::string("CABLE Output"),
                 [] { return DialogSonWindows::Defauts{std::nullopt, std::string("CABLE Output")}; }, [] { return false; });
         },
         [](QDialog& q) {
             auto& d = static_cast<DialogSonWindows&>(q);
             return std::vector<Etat>{{"contrôle, encore", [&d] { d.b_verif->click(); }}};
         }},
    };
}

class DialoguesEntiers : public ::testing::TestWithParam<const char*> {
protected:
    // Runs before the test body builds any dialog, so texts are created in the language under test
    // and measured with the program's style and font.
    void SetUp() override {
        qApp->setStyleSheet(QString::fromUtf8(tam_widgets::QSS));
        qApp->setFont(QFont(QStringLiteral("Segoe UI"), 10));
        tam_i18n::set_langue(GetParam());
    }
    // The language and the style sheet belong to the whole process, so they are put back for the
    // tests that follow.
    void TearDown() override {
        tam_i18n::set_langue("fr");
        qApp->setStyleSheet(QString());
    }

    // The layout is settled first, since sizes read before that would belong to the previous
    // state. ADD_FAILURE does not stop the test, so one run reports every fault found in every
    // state, with `ou` naming the dialog and state.
    static void verifier(QDialog& d, const std::string& ou) {
        tam_tests::poser_mise_en_page(d);
        SCOPED_TRACE(ou);
        for (const std::string& faute : tam_tests::textes_coupes(d)) ADD_FAILURE() << faute;
        for (const std::string& faute : tam_tests::textes_chevauches(d)) ADD_FAILURE() << faute;
    }

    // A member, so it outlives the dialogs, which are locals of the test bodies.
    tam_tests::ClavierJoue clavier;
};

TEST_P(DialoguesEntiers, ChaqueEtatDeChaqueDialogueMontreSesTextesEntiers) {
    for (const Parcours& p : parcours(clavier)) {
        std::unique_ptr<QDialog> d = p.ouvrir();
        ASSERT_TRUE(tam_tests::montrer(*d)) << p.nom;
        verifier(*d, p.nom + " : à l'ouverture");
        // The list is built once for the open dialog, and its states run on that same dialog
        // without reopening it, which also tests the passage from one state to the next.
        for (const Etat& e : p.etats(*d)) {
            e.faire();
            verifier(*d, p.nom + " : " + e.nom);
        }
        d->reject();
    }
}

// Where each text of `d` that ends above the height `y` is, once laid out.
using Places = std::vector<std::pair<const QWidget*, QRect>>;
Places textes_au_dessus(QDialog& d, int y) {
    tam_tests::poser_mise_en_page(d);
    Places r;
    for (const QWidget* w : tam_tests::textes_visibles(d)) {
        const QRect ou = tam_tests::place(w).entiere;
        // `QRect::bottom()` is top + height - 1, so a text at 10 with height 20 ends at 29: it is
        // kept for y = 30 and dropped for y = 29. A text that crosses y is left out.
        if (ou.bottom() < y) r.emplace_back(w, ou);
    }
    return r;
}

// The texts of `apres` that are not where `avant` had them.
std::vector<std::string> deplaces(const Places& avant, const Places& apres) {
    std::vector<std::string> r;
    for (const auto& [w, ou] : apres) {
        const auto it = std::find_if(avant.begin(), avant.end(), [&](const auto& p) { return p.first == w; });
        if (it == avant.end()) r.push_back(tam_tests::decrire(w) + " was not there");
        else if (it->second != ou)
            r.push_back(tam_tests::decrire(w) + " from " + tam_tests::decrire(it->second) + " to " + tam_tests::decrire(ou));
    }
    return r;
}

// The top of `ligne` in its dialog, once laid out (the line shown).
int haut_de(QDialog& d, const QWidget* ligne) {
    tam_tests::poser_mise_en_page(d);
    return ligne->mapTo(&d, QPoint(0, 0)).y();
}

TEST_P(DialoguesEntiers, CeQuiEstAuDessusDUneLigneQuiApparaitNeBougePas) {
    DialogNouveauProfil profil(nullptr, QStringLiteral("Principal"), PROFILS);
    ASSERT_TRUE(tam_tests::montrer(profil));
    // The texts above the line as the dialog opens, with the line still hidden.
    const auto ouvert = textes_au_dessus(profil, profil.height());
    profil.nom->setText(QStringLiteral("police"));
    // Measured once while the line is shown, then kept for the names below, some of which hide the
    // line.
    const int y = haut_de(profil, profil.lbl_err);
    const auto au_dessus = textes_au_dessus(profil, y);
    // With an empty list the comparisons would pass without comparing anything.
    ASSERT_GE(au_dessus.size(), 3u);
    for (const std::string& d : deplaces(ouvert, au_dessus)) ADD_FAILURE() << d;
    // Goes through an empty name, a free one and one taken apart from its case, so the line
    // changes or disappears and the texts above are compared with the same reference each time.
    for (const char* nom : {"", "Police 2", "PRINCIPAL"}) {
        SCOPED_TRACE(nom);
        profil.nom->setText(QString::fromUtf8(nom));
        for (const std::string& d : deplaces(au_dessus, textes_au_dessus(profil, y))) ADD_FAILURE() << d;
    }

    DialogVBCable cable(nullptr, [] { return false; }, DialogVBCable::Creation{});
    ASSERT_TRUE(tam_tests::montrer(cable));
    const auto cable_ouvert = textes_au_dessus(cable, cable.height());
    cable.b_verif->click();
    const int y_etat = haut_de(cable, cable.lbl_etat);
    const auto cable_au_dessus = textes_au_dessus(cable, y_etat);
    ASSERT_GE(cable_au_dessus.size(), 3u);
    for (const std::string& d : deplaces(cable_ouvert, cable_au_dessus)) ADD_FAILURE() << d;
    // Replaces the failed check's message with the one for a missing creator, in the same line;
    // the texts above `y_etat` must stay put for this change as well.
    cable.b_creer->click();
    for (const std::string& d : deplaces(cable_au_dessus, textes_au_dessus(cable, y_etat))) ADD_FAILURE() << d;
}

// The last argument names each instance after its language, so a failure shows "fr" or "en"
// instead of an index. GoogleTest accepts only letters, digits and underscores here.
INSTANTIATE_TEST_SUITE_P(Langues, DialoguesEntiers, ::testing::Values("fr", "en"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
