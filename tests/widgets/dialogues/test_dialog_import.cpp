// The import destination dialog: the category proposed, the new name cleaned and cut by whole
// characters, the for-whom entry, and the confirm button that Enter presses in the name field.
#include "config/i18n.h"
#include "tests/widgets/dialogues/outils_dialogues.h"
#include "widgets/dialogues/dialog_import.h"
#include "widgets/entrees_fixes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tam_widgets;

namespace {

// The third name holds a colon, which a typed name would lose, so it can tell a listed name from a
// cleaned one. With three names, the entry for a new category sits at index 3, the number the
// tests below use.
const std::vector<std::string> CATEGORIES = {"Police", "EMS", "Sirènes: été"};

} // namespace

// Each case builds a dialog that is never shown and reads its state straight after construction,
// so the results come from the constructor alone.
TEST(DialogImport, LaCategorieProposeeEstChoisieOuDevientLeNouveauNom) {
    struct Cas {
        std::vector<std::string> categories;
        QString defaut;
        int index;
        bool nouveau_visible;
        QString nouveau;
        std::optional<QString> categorie;
    };
    // The match is exact: "EMS" is found at index 1, while "ems" is not and becomes the text of a
    // new name at index 3. With no category at all, the new entry is the only one, at index 0, and
    // an empty name gives no category.
    const Cas cas[] = {
        {CATEGORIES, QStringLiteral("EMS"), 1, false, QString(), QStringLiteral("EMS")},
        // A listed name comes back exactly, even with characters a new name would lose.
        {CATEGORIES, QStringLiteral("Sirènes: été"), 2, false, QString(), QStringLiteral("Sirènes: été")},
        {CATEGORIES, QStringLiteral("Klaxons"), 3, true, QStringLiteral("Klaxons"), QStringLiteral("Klaxons")},
        {CATEGORIES, QStringLiteral("ems"), 3, true, QStringLiteral("ems"), QStringLiteral("ems")},
        {CATEGORIES, QString(), 3, true, QString(), std::nullopt},
        {{}, QString(), 0, true, QString(), std::nullopt},
    };
    for (const Cas& c : cas) {
        DialogImport d(nullptr, 3, c.categories, c.defaut);
        EXPECT_EQ(d.combo->count(), static_cast<int>(c.categories.size()) + 1);
        EXPECT_EQ(d.combo->itemText(d.combo->count() - 1), tam_i18n::t("imp_nouvelle"));
        EXPECT_EQ(d.combo->currentIndex(), c.index) << c.defaut.toStdString();
        // isHidden() tells whether the field itself was hidden; isVisible() would be false in
        // every case here, as the dialog is not shown.
        EXPECT_EQ(!d.nouveau->isHidden(), c.nouveau_visible) << c.defaut.toStdString();
        EXPECT_EQ(d.nouveau->text(), c.nouveau) << c.defaut.toStdString();
        EXPECT_EQ(d.categorie(), c.categorie) << c.defaut.toStdString();
    }
}

TEST(DialogImport, UnNouveauNomEstNettoyeEtCoupeParCaracteresEntiers) {
    // This character takes two UTF-16 units in a QString, so a cut counted in units could split
    // it: 39 letters and one emoji are 40 characters but 41 units.
    const QString emoji = QStringLiteral("\U0001F6A8");
    struct Cas {
        QString tape;
        std::optional<QString> categorie;
    };
    // White space goes first, then the trailing dots: a blank before the dots stays.
    const Cas cas[] = {
        {QStringLiteral("  Mes  sons: <nuit>|?*\"/\\ .. "), QStringLiteral("Mes  sons nuit ")},
        {QStringLiteral("a\tb\u0001c"), QStringLiteral("abc")},
        {QStringLiteral("..."), std::nullopt},
        {QStringLiteral("   "), std::nullopt},
        {QStringLiteral("<>:|"), std::nullopt},
        {QString(39, u'x') + emoji + QStringLiteral("yz"), QString(39, u'x') + emoji},
        {emoji.repeated(41), emoji.repeated(40)},
    };
    // In the first case the colon, the angle brackets and the other signs go, while the double
    // blank inside the name stays. In the last one, 41 emojis are cut to 40, that is 80 units.
    for (const Cas& c : cas) {
        DialogImport d(nullptr, 1, CATEGORIES, QString());
        d.nouveau->clear();
        d.nouveau->insert(c.tape);
        EXPECT_EQ(d.categorie(), c.categorie) << c.tape.toStdString();
    }
}

// The same dialog is used twice: first with a name that cleans down to nothing, then with a usable
// one.
TEST(DialogImport, EntreeDansLeNomImporteEtUnNomInutilisableNeFaitRien) {
    DialogImport d(nullptr, 2, CATEGORIES, QString());
    ASSERT_TRUE(tam_tests::montrer(d));
    // QDialog passes Enter on to its default button, which is how the key pressed in the name
    // field reaches the import.
    EXPECT_TRUE(d.b_ok->isDefault());
    d.nouveau->setFocus();
    QTest::keyClicks(d.nouveau, QStringLiteral(" .. "));
    tam_tests::appuyer(d, Qt::Key_Return);
    // The refusal must hold for a direct click as well as for Enter.
    d.b_ok->click();
    EXPECT_TRUE(d.isVisible());

    // Emptied first, or the new letters would follow the " .. " already typed.
    d.nouveau->clear();
    QTest::keyClicks(d.nouveau, QStringLiteral("Klaxons"));
    tam_tests::appuyer(d, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.categorie(), QStringLiteral("Klaxons"));
}

// The dialog opens on the new entry because "Klaxons" is not listed. Moving to a listed category
// hides the field but keeps its text, so coming back restores the answer.
TEST(DialogImport, ChoisirUneCategorieCacheLeNomSansLOublier) {
    DialogImport d(nullptr, 2, CATEGORIES, QStringLiteral("Klaxons"));
    d.combo->setCurrentIndex(0);
    EXPECT_TRUE(d.nouveau->isHidden());
    EXPECT_EQ(d.categorie(), QStringLiteral("Police"));
    d.combo->setCurrentIndex(3);
    EXPECT_FALSE(d.nouveau->isHidden());
    EXPECT_EQ(d.categorie(), QStringLiteral("Klaxons"));
}

// Only the exact codes "F" and "H" select an entry; an absent, empty, unknown or lower-case one
// falls back to no genre.
TEST(DialogImport, PourQuiPreselectionneLeGenreConnuSinonToutLeMonde) {
    struct Cas {
        std::optional<QString> genre;
        std::optional<QString> attendu;
    };
    const Cas cas[] = {
        {std::nullopt, std::nullopt}, {QString(), std::nullopt}, {QStringLiteral("X"), std::nullopt},
        {QStringLiteral("f"), std::nullopt}, {QStringLiteral("F"), QStringLiteral("F")},
        {QStringLiteral("H"), QStringLiteral("H")},
    };
    for (const Cas& c : cas) {
        DialogImport d(nullptr, 1, CATEGORIES, QStringLiteral("Police"), c.genre);
        EXPECT_EQ(d.genre(), c.attendu) << c.genre.value_or(QStringLiteral("-")).toStdString();
    }
    DialogImport d(nullptr, 1, CATEGORIES, QStringLiteral("Police"));
    d.combo_genre->setCurrentIndex(2);
    EXPECT_EQ(d.genre(), QStringLiteral("H"));
}

TEST(DialogImport, AnnulerEchapEtFermetureRejettent) {
    const std::pair<const char*, std::function<void(DialogImport&)>> facons[] = {
        {"annuler", [](DialogImport& d) {
             // The button is looked up by its translated label. If none matched, nothing would be
             // clicked and the visibility check would fail.
             for (QPushButton* b : d.findChildren<QPushButton*>())
                 if (b->text() == tam_i18n::t("dlg_annuler")) b->click();
         }},
        {"échap", [](DialogImport& d) { tam_tests::appuyer(d, Qt::Key_Escape); }},
        {"fermeture", [](DialogImport& d) { d.close(); }},
    };
    for (const auto& [nom, fermer] : facons) {
        DialogImport d(nullptr, 1, CATEGORIES, QStringLiteral("Police"));
        ASSERT_TRUE(tam_tests::montrer(d));
        fermer(d);
        EXPECT_FALSE(d.isVisible()) << nom;
        // A dialog that was never closed also has the result Rejected, so this line means
        // something only together with the visibility check.
        EXPECT_EQ(d.result(), QDialog::Rejected) << nom;
    }
}
