// The sound dialog: what its controls show when it opens, the size it opens at, what the caller
// reads after each way of closing it, the logo column, and the icon and colour card.
#include "outils_editeur.h"

#include "config/i18n.h"
#include "widgets/editeur/dialog_son.h"
#include "widgets/editeur/editeur_coupe.h"
#include "widgets/entrees_fixes.h"

#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace tam_widgets;
using tam_config::Reglages;
using tam_i18n::t;
using tam_tests::bouton_texte;
using tam_tests::son_bib;

namespace {

// The order matters to the tests below: index 0, "Ambiance", is what an unknown category falls
// back to, and setCurrentIndex(1) means "EMS".
const std::vector<std::string> CATEGORIES = {"Ambiance", "EMS", "Police"};

// Builds the dialog without a parent widget, so the returned pointer is its sole owner and each
// test's dialog dies at the end of its scope. No preview table is passed: these tests do not touch
// the trim section beyond its height.
std::unique_ptr<DialogSon> dialog(const std::shared_ptr<tam_library::Son>& son,
                                  const std::vector<std::string>& categories = CATEGORIES) {
    return std::make_unique<DialogSon>(nullptr, son, categories);
}

// Replaces the logo preview's picture maker for one test.
struct ApercuTemporaire {
    // The initialiser list copies the current maker into `avant` before the body overwrites it;
    // the other way round, the destructor would put the test's own maker back.
    explicit ApercuTemporaire(ApercuSon f) : avant(_apercu_son) { _apercu_son = f; }
    // Restoring in the destructor also covers a test that leaves its scope early on a failed
    // ASSERT, so a fake picture does not reach the next test.
    ~ApercuTemporaire() { _apercu_son = avant; }
    ApercuSon avant;
};

// The colour row's marks, in its order: "blanc" (chosen), "gris" (the Auto button not chosen),
// "noir" (a swatch not chosen).
std::vector<std::string> marques(const DialogSon& d) {
    std::vector<std::string> r;
    // Each entry pairs a button with its colour; the mark is read from the text of the button's
    // style sheet, so a change of these border colours in the dialog has to be repeated here.
    for (const auto& [b, c] : d.pastilles) {
        const QString s = b->styleSheet();
        // White is looked for first, so an entry whose sheet also holds one of the other two
        // colours still counts as chosen. A sheet with none of them gives "?", which is in no
        // expected row and so fails the comparison.
        if (s.contains(QStringLiteral("solid white"))) r.push_back("blanc");
        else if (s.contains(QStringLiteral("#2c3250"))) r.push_back("gris");
        else if (s.contains(QStringLiteral("#0d0f18"))) r.push_back("noir");
        else r.push_back("?");
    }
    return r;
}

// The marks when entry `choisie` of the row (0 Auto, 1 … 8 the swatches; -1 none) is chosen.
std::vector<std::string> marques_attendues(int choisie) {
    // Builds the nine marks as if nothing were chosen, then overwrites one. For 3 the row is gris,
    // noir, noir, blanc and five times noir; for 0 the white replaces the grey of Auto.
    std::vector<std::string> r(9, "noir");
    r[0] = "gris";
    // The guard keeps -1 from being cast to a huge index; the row then stays without any white.
    if (choisie >= 0) r[static_cast<std::size_t>(choisie)] = "blanc";
    return r;
}

} // namespace

// Opening turns the stored factor into whole percents, and the label must agree with the slider
// both at opening and after a move.
TEST(DialogSon, LaPuissanceDuSonDevientUnPourcentageArrondiAuPair) {
    struct Cas {
        double volume;
        int valeur;
    };
    // 0.125 is the rounding case: 12.5 lies half-way and goes to the even 12, where rounding
    // halves up would give 13. 2.5 would be 250 but stops at 200.
    for (const Cas& c : {Cas{0.8, 80}, Cas{2.5, 200}, Cas{0.125, 12}, Cas{0.0, 0}, Cas{1.0, 100}}) {
        const auto d = dialog(son_bib({{"volume", c.volume}}));
        EXPECT_EQ(d->vol->value(), c.valeur) << c.volume;
        EXPECT_EQ(d->vol_lbl->text(), QString::number(c.valeur) + QStringLiteral(" %")) << c.volume;
        // 37 is none of the opening values, so the label can show it only by following the slider.
        d->vol->setValue(37);
        EXPECT_EQ(d->vol_lbl->text(), QStringLiteral("37 %"));
    }
}

TEST(DialogSon, LesControlesPartentDuSon) {
    // The path feeds three controls at once: "Police" the category, "Femme" the gender and the
    // file name without its extension the name field. The pin is stored as the number 1 and must
    // still check its box.
    const auto son = son_bib({{"touche", "ctrl+f5"}, {"favori", true}, {"epingle", 1}}, "Police/Femme/appel_radio.mp3");
    const auto d = dialog(son);
    EXPECT_EQ(d->windowTitle(), t("dlg_titre"));
    EXPECT_EQ(d->nom->text(), QStringLiteral("appel_radio"));
    EXPECT_EQ(d->cat->count(), 3);
    EXPECT_EQ(d->cat->currentText(), QStringLiteral("Police"));
    // The gender is compared through the entry's data, which does not depend on the language of
    // the displayed text.
    EXPECT_EQ(d->genre->currentData().toString(), QStringLiteral("F"));
    EXPECT_TRUE(d->chk_fav->isChecked());
    EXPECT_TRUE(d->chk_pin->isChecked());
    EXPECT_EQ(d->btn_touche->text(), QStringLiteral("CTRL+F5"));
    // The button shows the shortcut in capitals, while the value the caller reads keeps the stored
    // spelling.
    EXPECT_EQ(d->touche, std::optional<std::string>("ctrl+f5"));
    EXPECT_EQ(d->onde->minimumHeight(), 150);
    // isHidden() is used because the dialog has not been shown: isVisible() would be false for
    // every child and prove nothing about the fold.
    EXPECT_TRUE(d->zone_apparence->isHidden());
    EXPECT_FALSE(d->supprimer);
    EXPECT_FALSE(d->logo_choisi);
    EXPECT_FALSE(d->logo_retire);

    // The same controls for a sound with an empty record: the gender entry carries no data at all,
    // which is how "no gender" is told from "F" and "H", and the shortcut button falls back to its
    // prompt.
    const auto commun = dialog(son_bib());
    EXPECT_FALSE(commun->genre->currentData().isValid());
    EXPECT_FALSE(commun->chk_fav->isChecked());
    EXPECT_EQ(commun->btn_touche->text(), t("dlg_touche_btn"));
}

TEST(DialogSon, UneCategorieInconnueLaissePremiereEntreeEtUneListeVideNeDonneRien) {
    // "Rires" is not in CATEGORIES, so the box has nothing to select and stays on its first entry.
    const auto inconnue = dialog(son_bib({}, "Rires/ha.mp3"));
    EXPECT_EQ(inconnue->cat->currentText(), QStringLiteral("Ambiance"));
    // With no category at all the box is empty and its text is an empty string, which is what a
    // caller gets back for the category.
    const auto vide = dialog(son_bib(), {});
    EXPECT_EQ(vide->cat->count(), 0);
    EXPECT_EQ(vide->cat->currentText(), QString());
}

TEST(DialogSon, LIconeDuSonCocheSonBoutonEtRienDAutre) {
    struct Cas {
        std::optional<std::string> icone;
        bool offerte;  // the icon has a button of the grid (none: the Auto button)
    };
    for (const Cas& c : {Cas{std::nullopt, true}, Cas{"sirene", true}, Cas{"etoile", true},
                         Cas{"img:@u/Police/lspd.png", false}, Cas{"glyphe_inconnu", false}}) {
        Reglages meta = Reglages::object();
        // The automatic icon is the absence of the key, so nothing is written for it rather than
        // an empty value.
        if (c.icone) meta["icone"] = *c.icone;
        const auto d = dialog(son_bib(meta));
        // The grid is keyed by the optional icon, with the empty key for the Auto button; the size
        // is asserted first so that a changed grid stops the test before the lookups below.
        ASSERT_EQ(d->btn_ic.size(), 55u);
        int cochees = 0;
        // Each checked button adds one. The total separates "the right one is checked" from "the
        // right one and another", which the lookup alone would miss.
        for (const auto& [v, b] : d->btn_ic) cochees += b->isChecked();
        EXPECT_EQ(cochees, c.offerte ? 1 : 0) << c.icone.value_or("(auto)");
        if (c.offerte) {
            EXPECT_TRUE(d->btn_ic.at(c.icone)->isChecked()) << c.icone.value_or("(auto)");
        }
        // Holds for icons without a button too: the dialog keeps the stored value although nothing
        // is checked, so saving without touching the grid does not lose a logo.
        EXPECT_EQ(d->icone, c.icone);
    }
}

TEST(DialogSon, LeLogoDOrigineNEstOffertQuePourUnLogoDeLUtilisateur) {
    struct Cas {
        const char* icone;
        bool offert;
    };
    // What counts is the prefix: "img:@u/" marks a logo the user supplied and has an original to
    // return to, while "img:logos_police/" and a plain icon name have none.
    for (const Cas& c : {Cas{"img:@u/Police/lspd.png", true}, Cas{"img:logos_police/lspd.png", false},
                         Cas{"sirene", false}}) {
        const auto d = dialog(son_bib({{"icone", c.icone}}));
        EXPECT_EQ(!d->b_logo_origine->isHidden(), c.offert) << c.icone;
    }
}

TEST(DialogSon, LApercuDuLogoEstCeluiDuSonEtUnEchecLaisseLeCarreVide) {
    {
        // The fake maker fills exactly the size it is asked for, so the 100 by 100 picture read
        // below is also the size the dialog requests. The label is 4 pixels larger in each
        // direction.
        ApercuTemporaire a([](const tam_library::Son&, int taille) {
            QPixmap pm(taille, taille);
            pm.fill(Qt::red);
            return pm;
        });
        const auto d = dialog(son_bib());
        EXPECT_EQ(d->lbl_logo->pixmap().size(), QSize(100, 100));
        EXPECT_EQ(d->lbl_logo->size(), QSize(104, 104));
    }
    {
        // The exception must stay inside the dialog's constructor. The name checked afterwards
        // shows that the rest of the dialog was still built.
        ApercuTemporaire a([](const tam_library::Son&, int) -> QPixmap { throw std::runtime_error("dessin"); });
        const auto d = dialog(son_bib());
        EXPECT_TRUE(d->lbl_logo->pixmap().isNull());
        EXPECT_EQ(d->nom->text(), QStringLiteral("sirene"));
    }
}

TEST(DialogSon, LaTailleDOuvertureSuitLaHauteurDeLEcran) {
    struct Cas {
        std::optional<int> ecran;
        int contenu;
        QSize taille;
    };
    // A height is the content plus 80 until a limit stops it: 700 gives 780 and 300 gives 380. On
    // a screen of 1040 a content of 1000 stops at 956 instead of 1080; without a known screen,
    // 2000 stops at 900.
    for (const Cas& c : {Cas{1040, 700, QSize(820, 780)}, Cas{1040, 1000, QSize(820, 956)},
                         Cas{std::nullopt, 2000, QSize(820, 900)}, Cas{std::nullopt, 300, QSize(820, 380)}}) {
        EXPECT_EQ(taille_dialog(c.ecran, c.contenu), c.taille) << c.ecran.value_or(-1) << " / " << c.contenu;
    }
    const auto d = dialog(son_bib());
    // Just the widths are checked on a real dialog, since its height depends on the screen of the
    // machine running the test.
    EXPECT_EQ(d->width(), 820);
    EXPECT_EQ(d->minimumWidth(), 720);
}

TEST(DialogSon, EnregistrerRendChaqueChoixSansToucherAuSon) {
    const auto son = son_bib({{"volume", 0.8}, {"touche", "f1"}, {"icone", "sirene"}}, "Police/sirene.mp3");
    const auto d = dialog(son);
    d->show();
    // Without the selection the typed letters would be added to the existing name instead of
    // replacing it.
    d->nom->selectAll();
    QTest::keyClicks(d->nom, QStringLiteral("gyrophare_2"));
    // Index 1 is "EMS" in CATEGORIES, and index 2 of the gender box is the entry whose data is
    // "H".
    d->cat->setCurrentIndex(1);
    d->genre->setCurrentIndex(2);
    d->vol->setValue(130);
    d->chk_fav->click();
    d->chk_pin->click();
    // The icon and colour card starts folded, so it is opened before its buttons are used, as a
    // user would have to.
    d->b_plier->click();
    d->btn_ic.at(std::string("radio"))->click();
    // Entry 0 of the row is Auto, so the swatches are shifted by one: entry 3 is PALETTE[2], the
    // value expected below.
    d->pastilles.at(3).first->click();
    bouton_texte(*d, t("dlg_ok"))->click();

    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_FALSE(d->supprimer);
    EXPECT_EQ(d->nom->text(), QStringLiteral("gyrophare_2"));
    EXPECT_EQ(d->cat->currentText(), QStringLiteral("EMS"));
    EXPECT_EQ(d->genre->currentData().toString(), QStringLiteral("H"));
    EXPECT_EQ(d->vol->value(), 130);
    // The shortcut was not touched, and the caller still reads the stored one: an unchanged field
    // comes back filled, not empty.
    EXPECT_EQ(d->touche, std::optional<std::string>("f1"));
    EXPECT_EQ(d->icone, std::optional<std::string>("radio"));
    EXPECT_TRUE(d->btn_ic.at(std::string("radio"))->isChecked());
    EXPECT_FALSE(d->btn_ic.at(std::string("sirene"))->isChecked());
    EXPECT_EQ(d->couleur, std::optional<Rgb>(tam_library::PALETTE[2]));
    EXPECT_TRUE(d->chk_fav->isChecked());
    EXPECT_TRUE(d->chk_pin->isChecked());
    EXPECT_FALSE(d->logo_choisi);
    EXPECT_FALSE(d->logo_retire);

    // The dialog only collects: the sound is as it was.
    EXPECT_EQ(son->volume(), 0.8);
    EXPECT_EQ(son->icone, std::optional<std::string>("sirene"));
    EXPECT_FALSE(son->couleur);
    EXPECT_FALSE(son->favori);
}

TEST(DialogSon, AnnulerEchapEtLaCroixRejettent) {
    // Each way acts on an open dialog and carries a name for the failure messages.
    const std::vector<std::pair<const char*, std::function<void(DialogSon&)>>> facons = {
        {"annuler", [](DialogSon& d) { bouton_texte(d, t("dlg_annuler"))->click(); }},
        {"echap", [](DialogSon& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"croix", [](DialogSon& d) { d.close(); }},
    };
    for (const auto& [nom, fermer] : facons) {
        const auto d = dialog(son_bib());
        d->show();
        // A pending change must not hold the dialog open or turn the rejection into a save.
        d->vol->setValue(150);
        fermer(*d);
        // This check carries the weight: result() is already Rejected before a dialog is closed,
        // so the next line alone would pass on a dialog that ignored the request.
        EXPECT_FALSE(d->isVisible()) << nom;
        EXPECT_EQ(d->result(), QDialog::Rejected) << nom;
        EXPECT_FALSE(d->supprimer) << nom;
    }
}

TEST(DialogSon, SupprimerFermeAccepteQuoiQueLOnAitChange) {
    const auto d = dialog(son_bib());
    d->show();
    d->nom->setText(QStringLiteral("autre"));
    d->vol->setValue(10);
    bouton_texte(*d, t("dlg_suppr"))->click();
    EXPECT_FALSE(d->isVisible());
    // Deleting ends with the same result code as saving, so a caller has to read `supprimer`
    // before it uses any of the other values.
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_TRUE(d->supprimer);

    // Saving never asks for deletion.
    const auto e = dialog(son_bib());
    e->show();
    // Return in the name field is another way to save, besides the button.
    QTest::keyClick(e->nom, Qt::Key_Return);
    EXPECT_EQ(e->result(), QDialog::Accepted);
    EXPECT_FALSE(e->supprimer);
}

TEST(DialogSon, LaCarteIconeEtCouleurSePlieEtSeDeplie) {
    const auto d = dialog(son_bib());
    const QString titre = t("dlg_sec_apparence").toUpper();
    EXPECT_EQ(d->b_plier->text(), QStringLiteral("\u25b8  ") + titre);
    // Two rounds, so that the second opening starts from the state the first closing left rather
    // than from the constructor's. The arrow must point right when folded and down when open.
    for (int i = 0; i < 2; ++i) {
        d->b_plier->click();
        EXPECT_FALSE(d->zone_apparence->isHidden());
        EXPECT_EQ(d->b_plier->text(), QStringLiteral("\u25be  ") + titre);
        d->b_plier->click();
        EXPECT_TRUE(d->zone_apparence->isHidden());
        EXPECT_EQ(d->b_plier->text(), QStringLiteral("\u25b8  ") + titre);
    }
}

TEST(DialogSon, LaRangeeDesCouleursMarqueLeChoixCourant) {
    struct Cas {
        const char* nom;
        Reglages couleur;  // null: none stored
        int marquee;       // the entry of the row marked, -1 none
    };
    // The triple 60, 160, 255 equals a palette colour and marks entry 3. A colour outside the
    // palette marks nothing, not even Auto, because the sound does have a colour of its own.
    const Cas cas[] = {
        {"automatique", nullptr, 0},
        {"triple de la palette", Reglages::array({60, 160, 255}), 3},
        {"hors palette", Reglages::array({1, 2, 3}), -1},
    };
    for (const Cas& c : cas) {
        Reglages meta = Reglages::object();
        // "None stored" is tested as a missing key, not as a key holding null.
        if (!c.couleur.is_null()) meta["couleur"] = c.couleur;
        const auto d = dialog(son_bib(meta));
        ASSERT_EQ(d->pastilles.size(), 9u);
        EXPECT_EQ(marques(*d), marques_attendues(c.marquee)) << c.nom;
    }

    const auto d = dialog(son_bib());
    // Entry 5 is PALETTE[4] because of the Auto button in front. The swatch's sheet must still
    // hold its own fill, rgb(40, 220, 210), once the white border is on it.
    d->pastilles.at(5).first->click();
    EXPECT_EQ(d->couleur, std::optional<Rgb>(tam_library::PALETTE[4]));
    EXPECT_EQ(marques(*d), marques_attendues(5));
    EXPECT_TRUE(d->pastilles.at(5).first->styleSheet().contains(QStringLiteral("rgb(40, 220, 210)")));
    // Auto empties the optional colour and takes the mark back from the swatch.
    d->pastilles.at(0).first->click();
    EXPECT_FALSE(d->couleur);
    EXPECT_EQ(marques(*d), marques_attendues(0));
}

// Gives each logo test a readable picture, an unreadable one, a dialog whose sound already has a
// user's logo, and a file chooser that answers from `reponse` and records what it was asked.
class LogoDialog : public testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on both files
    // being on disk.
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        image = dossier.filePath(QStringLiteral("petit.png"));
        // Twice as wide as high and smaller than the preview, so that both the enlarging and the
        // kept proportions show in the result.
        QImage i(40, 20, QImage::Format_ARGB32);
        i.fill(Qt::blue);
        ASSERT_TRUE(i.save(image));
        // The extension says picture and the content is plain text, so refusing it takes an
        // attempt to read the file, not a look at its name.
        faux = dossier.filePath(QStringLiteral("faux.png"));
        QFile f(faux);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ceci n'est pas une image");
        f.close();
        // A user's logo, so the button for the original logo is visible from the start and can be
        // clicked by the tests.
        d = dialog(son_bib({{"icone", "img:@u/Police/lspd.png"}}));
        // Replaces the native file window, which would block the test. The lambda holds `this`,
        // which is valid because the fixture owns the dialog.
        d->demander_fichier = [this](QWidget* parent, const QString& titre, const QString& filtre) {
            demandes.push_back({parent, titre, filtre});
            return reponse;
        };
    }

    struct Demande {
        QWidget* parent;
        QString titre, filtre;
    };
    // Declared before the dialog and therefore destroyed after it: the folder and its pictures
    // outlive the dialog that reads them.
    QTemporaryDir dossier;
    QString image, faux;
    std::unique_ptr<DialogSon> d;
    // What the chooser returns next; an empty string stands for a cancelled choice.
    QString reponse;
    std::vector<Demande> demandes;

    void changer(const QString& chemin) {
        // The answer is set before the click because the dialog calls the chooser while handling
        // it.
        reponse = chemin;
        bouton_texte(*d, t("logo_changer"))->click();
    }
};

TEST_F(LogoDialog, UneImageChoisieDevientLeNouveauLogoAgrandieAuCarre) {
    changer(image);
    ASSERT_EQ(demandes.size(), 1u);
    EXPECT_EQ(demandes[0].parent, d.get());
    EXPECT_EQ(demandes[0].titre, t("logo_changer"));
    EXPECT_EQ(demandes[0].filtre, t("logo_filtre"));
    EXPECT_EQ(d->logo_choisi, std::optional<QString>(image));
    EXPECT_FALSE(d->logo_retire);
    // 40 by 20 is enlarged by 2.5, the factor at which the width reaches 100, so the height
    // becomes 50 and the picture is not stretched.
    EXPECT_EQ(d->lbl_logo->pixmap().size(), QSize(100, 50));
    EXPECT_FALSE(d->b_logo_origine->isHidden());
}

TEST_F(LogoDialog, UnChoixAnnuleOuIlisibleNeChangeRien) {
    // Starting from a removed logo makes "nothing changes" visible: flag, message and hidden
    // button all differ from the opening state, so a failed choice that reset them would be
    // caught.
    d->b_logo_origine->click();
    ASSERT_EQ(d->lbl_logo->text(), t("logo_origine_ok"));
    // A cancelled choice, a file that is no picture and a path that does not exist must all end
    // the same way.
    for (const QString& chemin : {QString(), faux, dossier.filePath(QStringLiteral("absent.png"))}) {
        changer(chemin);
        EXPECT_FALSE(d->logo_choisi);
        EXPECT_TRUE(d->logo_retire);
        EXPECT_EQ(d->lbl_logo->text(), t("logo_origine_ok"));
        EXPECT_TRUE(d->b_logo_origine->isHidden());
    }
}

TEST_F(LogoDialog, LeLogoDOrigineEtUnNouveauChoixSeSuccedent) {
    changer(image);
    // The last action wins: going back to the original drops the chosen file, and choosing again
    // below clears the removal, so the caller does not find both set.
    d->b_logo_origine->click();
    EXPECT_FALSE(d->logo_choisi);
    EXPECT_TRUE(d->logo_retire);
    EXPECT_TRUE(d->b_logo_origine->isHidden());
    EXPECT_EQ(d->lbl_logo->text(), t("logo_origine_ok"));
    // The message takes the place of the picture in a label 104 pixels wide, hence the wrapping.
    EXPECT_TRUE(d->lbl_logo->wordWrap());

    changer(image);
    EXPECT_EQ(d->logo_choisi, std::optional<QString>(image));
    EXPECT_FALSE(d->logo_retire);
    EXPECT_FALSE(d->b_logo_origine->isHidden());
    EXPECT_EQ(d->lbl_logo->pixmap().size(), QSize(100, 50));
}

// The name field holds the file's name whole, whatever its length or characters: only what the
// user types is cut, by code points (an emoji is one), and a changed name that the disk would not
// take is shown cleaned before the save goes through.
TEST(DialogSon, LeChampDuNomGardeLeNomDuFichierEtCoupeCeQuiEstTapeParPointsDeCode) {
    const std::string emoji = "\xF0\x9F\x9A\x93";  // a police car, two UTF-16 units
    // With the emoji this makes 90 code points but 91 UTF-16 units, so a limit of 90 counted in
    // UTF-16 units would cut the name.
    const std::string lettres89(89, 'a');
    // Well past the 90 that typing allows: a file's own name is shown whole all the same.
    const std::string long118(118, 'b');
    for (const std::string& nom : {lettres89 + emoji, long118, std::string("Qui ?"), std::string("ligne\nbrisée")}) {
        const auto d = dialog(son_bib(Reglages::object(), "Police/" + nom + ".mp3"));
        d->show();
        EXPECT_EQ(d->nom->text().toStdString(), nom);
        // The first Return saves, even for "Qui ?": a name left as it was is not cleaned, so
        // opening and saving a sound does not rename its file.
        QTest::keyClick(d->nom, Qt::Key_Return);
        EXPECT_EQ(d->result(), QDialog::Accepted) << nom;
        EXPECT_EQ(d->nom->text().toStdString(), nom);
    }
    const auto d = dialog(son_bib(Reglages::object(), "Police/" + lettres89 + emoji + ".mp3"));
    d->show();
    // The cursor goes to the end without selecting, so the letters typed next are additions. The
    // field already holds 90 code points and both are dropped.
    d->nom->end(false);
    QTest::keyClicks(d->nom, QStringLiteral("xy"));
    EXPECT_EQ(d->nom->text().toStdString(), lettres89 + emoji);
    d->nom->selectAll();
    // The selection is replaced by 95 letters, of which the first 90 stay.
    QTest::keyClicks(d->nom, QString::fromStdString(std::string(95, 'c')));
    EXPECT_EQ(d->nom->text().toStdString(), std::string(90, 'c'));
}

TEST(DialogSon, UnNomChangeQueLeDisqueRefuseSeMontreCorrigeAvantDEtreEnregistre) {
    struct Cas {
        const char* tape;
        const char* montre;
    };
    // Refused characters are removed and nothing takes their place: dropping the "?" from "Qui ?
    // encore" leaves two spaces in a row. Dots are removed at both ends of "..cache.".
    const Cas cas[] = {
        {"Qui ? encore", "Qui  encore"},
        {"Re: sirene*", "Re sirene"},
        {"..cache.", "cache"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tape);
        const auto d = dialog(son_bib());
        d->show();
        d->nom->selectAll();
        QTest::keyClicks(d->nom, QString::fromUtf8(c.tape));
        // Typing a refused character says nothing yet; the correction and its notice come with the
        // attempt to save.
        EXPECT_FALSE(d->lbl_nom_corrige->isVisible());
        bouton_texte(*d, t("dlg_ok"))->click();
        // The first save only rewrites the name and shows the notice, so the user sees the final
        // name. The second finds nothing left to clean and closes the dialog.
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->nom->text(), QString::fromUtf8(c.montre));
        EXPECT_TRUE(d->lbl_nom_corrige->isVisible());
        bouton_texte(*d, t("dlg_ok"))->click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(d->nom->text(), QString::fromUtf8(c.montre));
    }
}

// A name that cleaning leaves empty cannot be saved: the editor stays open with the name as typed
// and every other choice, says why where the cleaned names are said, and saves once the name is
// mended.
TEST(DialogSon, UnNomQueLeNettoyageVideEstRefuseDansLEditeurQuiGardeTout) {
    // Refused characters alone, spaces alone and dots alone: different rules of the cleaning, all
    // leading to an empty name.
    for (const char* tape : {"/?*", "   ", "...", "<>:\"|\\"}) {
        SCOPED_TRACE(tape);
        const auto d = dialog(son_bib({{"volume", 0.8}}, "Police/sirene.mp3"));
        d->show();
        d->vol->setValue(130);
        d->chk_fav->click();
        d->cat->setCurrentIndex(1);
        // Set straight on the member, without going through the shortcut button; what matters here
        // is that the value survives the refusals.
        d->touche = "f11";
        d->nom->selectAll();
        QTest::keyClicks(d->nom, QString::fromUtf8(tape));
        bouton_texte(*d, t("dlg_ok"))->click();
        EXPECT_TRUE(d->isVisible());
        EXPECT_NE(d->result(), QDialog::Accepted);
        // The refused name stays as typed. Showing the cleaned one would leave an empty field with
        // nothing to mend.
        EXPECT_EQ(d->nom->text(), QString::fromUtf8(tape));
        EXPECT_TRUE(d->lbl_nom_corrige->isVisible());
        EXPECT_EQ(d->lbl_nom_corrige->text(), t("dlg_nom_vide"));
        // Enter in the field is the same save: refused again.
        QTest::keyClick(d->nom, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());

        // Typing again takes the notice away; a good name saves everything that was set.
        d->nom->selectAll();
        QTest::keyClicks(d->nom, QStringLiteral("sirene 2"));
        EXPECT_FALSE(d->lbl_nom_corrige->isVisible());
        bouton_texte(*d, t("dlg_ok"))->click();
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_EQ(d->nom->text(), QStringLiteral("sirene 2"));
        // These values were set before two refused saves, so they show that a refusal resets none
        // of the controls.
        EXPECT_EQ(d->vol->value(), 130);
        EXPECT_TRUE(d->chk_fav->isChecked());
        EXPECT_EQ(d->cat->currentText(), QStringLiteral("EMS"));
        EXPECT_EQ(d->touche, std::optional<std::string>("f11"));
    }
}
