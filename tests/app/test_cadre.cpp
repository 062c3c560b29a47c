// The window's content: the page switch from the side panel and the status chip, and the language
// switch, which rebuilds the whole content later in the other language, keeps every piece of the
// window's state and leaves no control or button group of the old content behind.
#include "tests/app/fixture_page.h"

#include "app/traduction.h"
#include "icons/polices.h"
#include "library/constantes.h"
#include "widgets/style.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTranslator>

#include <map>

using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

class Cadre : public FixturePage {
protected:
    void SetUp() override {
        for (const char* s : {"Alpha/b.wav", "Alpha/bb.wav", "Alpha/Femme/bf.wav", "Beta/c.wav"}) son(s);
        ouvrir();
    }

    int boutons_coches() const {
        int n = 0;
        for (const auto& b : f->boutons_nav) n += b && b->isChecked();
        return n;
    }
    // The window's own button groups (the controls' groups are its direct children).
    int groupes() const { return static_cast<int>(f->findChildren<QButtonGroup*>(Qt::FindDirectChildrenOnly).size()); }
};

TEST_F(Cadre, LesBoutonsDuPanneauMontrentLeurPageEtLaPuceToujoursLesReglages) {
    ASSERT_EQ(f->boutons_nav.size(), 3u);
    ASSERT_EQ(f->pile->count(), 3);
    EXPECT_EQ(f->boutons_nav[0]->text(), QStringLiteral("  ") + t("nav_sb"));
    EXPECT_EQ(f->page_courante, 0);
    EXPECT_EQ(boutons_coches(), 1);
    EXPECT_TRUE(f->boutons_nav[0]->isChecked());
    EXPECT_EQ(f->chip->parentWidget(), f->banniere.data());
    for (int depart : {0, 2, 1}) {
        f->boutons_nav[static_cast<std::size_t>(depart)]->click();
        EXPECT_EQ(f->page_courante, depart);
        EXPECT_EQ(f->pile->currentIndex(), depart);
        EXPECT_EQ(boutons_coches(), 1);
        f->chip->click();
        EXPECT_EQ(f->page_courante, 1) << depart;
        EXPECT_EQ(f->pile->currentIndex(), 1);
        EXPECT_TRUE(f->boutons_nav[1]->isChecked());
        EXPECT_EQ(boutons_coches(), 1);
    }
}

TEST_F(Cadre, LaLangueDejaChoisieNeSauveNiNeReconstruit) {
    QWidget* const racine = f->centralWidget();
    std::error_code err;
    fs::remove(tam_config::CONFIG(), err);
    ASSERT_TRUE(f->btn_fr->isChecked());
    f->btn_fr->click();
    supprimer_differes();
    EXPECT_EQ(f->centralWidget(), racine);
    EXPECT_FALSE(fs::exists(tam_config::CONFIG()));
    EXPECT_TRUE(f->btn_fr->isChecked()) << "the button of the language in use stays checked";
    EXPECT_FALSE(f->btn_en->isChecked());
}

TEST_F(Cadre, UnChangementDeLangueReconstruitPlusTardDansLAutreLangueEtGardeToutLEtat) {
    // The status ticks come from the test alone: a loaded machine would let the 33 ms timer fire
    // inside the event loop's turn that rebuilds.
    f->timer_ui->stop();
    f->choisir_vue("Alpha");
    f->boutons_genre.at("F")->click();
    f->combo_tri->setCurrentIndex(f->combo_tri->findData(QStringLiteral("za")));
    emit f->combo_tri->activated(f->combo_tri->currentIndex());
    f->btn_mute->click();
    f->champ_recherche->setText(QStringLiteral("b"));
    f->boutons_nav[1]->click();
    const std::vector<std::string> recherche = montres();
    const std::vector<QString> journal = f->journal;
    f->maj_ui();
    ASSERT_FALSE(f->chip->text().isEmpty());

    QPointer<QWidget> ancienne_racine = f->centralWidget();
    QPointer<QWidget> ancienne_grille = f->grille.data();
    QPointer<QButtonGroup> ancien_groupe = f->groupe_nav.data();
    f->btn_en->click();
    // Nothing is rebuilt inside the click: its own button still exists when it returns.
    EXPECT_EQ(f->centralWidget(), ancienne_racine.data());
    EXPECT_EQ(tam_i18n::langue(), "en");
    EXPECT_EQ(fichier_reglages()["langue"], "en") << "written at once, not 1500 ms later";

    supprimer_differes();
    EXPECT_NE(f->centralWidget(), nullptr);
    EXPECT_TRUE(ancienne_racine.isNull());
    EXPECT_TRUE(ancienne_grille.isNull());
    EXPECT_TRUE(ancien_groupe.isNull());
    EXPECT_EQ(f->boutons_nav[1]->text(), QStringLiteral("  Settings"));
    EXPECT_EQ(f->page_courante, 1);
    EXPECT_EQ(f->pile->currentIndex(), 1);
    EXPECT_TRUE(f->boutons_nav[1]->isChecked());
    EXPECT_EQ(boutons_coches(), 1);
    EXPECT_TRUE(f->btn_en->isChecked());
    EXPECT_FALSE(f->btn_fr->isChecked());
    EXPECT_EQ(f->vue, std::string("Alpha"));
    EXPECT_TRUE(f->boutons_onglets.at("Alpha")->isChecked());
    EXPECT_EQ(f->champ_recherche->text(), QStringLiteral("b"));
    EXPECT_EQ(montres(), recherche);
    EXPECT_TRUE(f->boutons_genre.at("F")->isChecked());
    EXPECT_EQ(f->boutons_genre.at("F")->text(), QStringLiteral(" Female"));
    EXPECT_EQ(f->combo_tri->currentData().toString(), QStringLiteral("za"));
    EXPECT_TRUE(f->btn_mute->isChecked());
    EXPECT_EQ(f->btn_mute->text(), QStringLiteral("Microphone muted"));
    EXPECT_TRUE(f->moteur->mute);
    ASSERT_EQ(f->liste_journal->count(), static_cast<int>(journal.size()));
    for (std::size_t i = 0; i < journal.size(); ++i) EXPECT_EQ(f->liste_journal->item(static_cast<int>(i))->text(), journal[i]);
    // The lines already written stay as they were; the next one is in the new language.
    f->btn_mute->click();
    ASSERT_EQ(f->liste_journal->count(), static_cast<int>(journal.size()) + 1);
    EXPECT_TRUE(f->liste_journal->item(0)->text().endsWith(QStringLiteral("   Microphone unmuted")));
    EXPECT_EQ(f->liste_journal->item(1)->text(), journal[0]);
    EXPECT_TRUE(journal[0].endsWith(QStringLiteral("   Micro coupé"))) << journal[0].toStdString();
    // The new chip is empty until the next status tick fills it, though the audio state is the same.
    EXPECT_TRUE(f->chip->text().isEmpty());
    f->maj_ui();
    EXPECT_EQ(f->chip->text(), QStringLiteral("● Audio running  ·  30 ms"));
}

TEST_F(Cadre, DesChangementsDeLangueNeLaissentNiControleNiGroupeDerriere) {
    f->btn_en->click();
    supprimer_differes();
    const auto objets = f->findChildren<QObject*>().size();
    EXPECT_EQ(groupes(), 4) << "pages, genders, tabs and the wheel's pages";
    for (const char* code : {"fr", "en", "fr", "en"}) {
        (std::string(code) == "fr" ? f->btn_fr : f->btn_en)->click();
        supprimer_differes();
        EXPECT_EQ(tam_i18n::langue(), code);
    }
    EXPECT_EQ(f->findChildren<QObject*>().size(), objets);
    EXPECT_EQ(groupes(), 4);
    // Every pointer the window keeps names a control of the new content.
    for (QWidget* w : {static_cast<QWidget*>(f->chip.data()), static_cast<QWidget*>(f->grille.data()),
                       static_cast<QWidget*>(f->panneau_lecture.data()), static_cast<QWidget*>(f->jauge_voix.data()),
                       static_cast<QWidget*>(f->sl_voix.data()), static_cast<QWidget*>(f->defil_onglets.data()),
                       static_cast<QWidget*>(f->panneau_roue.data()), static_cast<QWidget*>(f->editeur_roue.data()),
                       static_cast<QWidget*>(f->btn_roue_editeur.data())}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->window(), f.get());
    }
}

// What Qt itself writes in the standard dialogs the program opens: a question's two buttons, an
// input box's cancel button, the widgets file dialog's labels and its folder choice button.
std::vector<std::string> textes_de_qt() {
    QMessageBox question(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("q"),
                         QMessageBox::Yes | QMessageBox::No);
    QInputDialog saisie;
    QFileDialog fichiers(nullptr, QStringLiteral("t"));
    fichiers.setOption(QFileDialog::DontUseNativeDialog);
    fichiers.setFileMode(QFileDialog::Directory);
    std::vector<QString> textes = {question.button(QMessageBox::Yes)->text(), question.button(QMessageBox::No)->text(),
                                   saisie.cancelButtonText()};
    for (const char* nom : {"lookInLabel", "fileNameLabel", "fileTypeLabel"}) {
        const auto* label = fichiers.findChild<QLabel*>(QString::fromLatin1(nom));
        textes.push_back(label ? label->text() : QString());
    }
    const auto* boutons = fichiers.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    for (const QDialogButtonBox::StandardButton b : {QDialogButtonBox::Open, QDialogButtonBox::Cancel})
        textes.push_back(boutons && boutons->button(b) ? boutons->button(b)->text() : QString());
    std::vector<std::string> utf8;
    for (const QString& texte : textes) utf8.push_back(texte.toStdString());
    return utf8;
}

class LangueQt : public FixturePage {};

// Started in either language and switched back and forth, Qt's own texts speak the interface's
// language every time, and exactly that language's translators are installed (none in English).
TEST_F(LangueQt, LesTextesDeQtSuiventChaqueChangementDeLangue) {
    const std::map<std::string, std::vector<std::string>> attendus = {
        {"fr", {"&Oui", "&Non", "Annuler", "Voir dans :", "Dossier :", "Fichiers de type :", "&Choisir", "Annuler"}},
        {"en", {"&Yes", "&No", "Cancel", "Look in:", "Directory:", "Files of type:", "&Choose", "Cancel"}},
    };
    // Qt's "qtbase" and "qt" files for French; nothing for English.
    const std::map<std::string, qsizetype> traducteurs = {{"fr", 2}, {"en", 0}};
    const auto installes = [] {
        return QCoreApplication::instance()->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).size();
    };
    struct Cas {
        const char* depart;
        std::vector<const char*> suite;
    };
    for (const Cas& c : {Cas{"fr", {"en", "fr", "en"}}, Cas{"en", {"fr", "en", "fr"}}}) {
        // A start in that language, as the program does it.
        reglages({{"langue", c.depart}});
        tambrel::traduire_qt(*qApp);
        ouvrir();
        ASSERT_EQ(tam_i18n::langue(), c.depart);
        EXPECT_EQ(textes_de_qt(), attendus.at(c.depart)) << "start in " << c.depart;
        EXPECT_EQ(installes(), traducteurs.at(c.depart)) << "start in " << c.depart;
        for (const char* langue : c.suite) {
            f->changer_langue(langue);
            supprimer_differes();
            const std::string cas = std::string("start in ") + c.depart + ", now " + langue;
            EXPECT_EQ(textes_de_qt(), attendus.at(langue)) << cas;
            EXPECT_EQ(installes(), traducteurs.at(langue)) << cas;
        }
        f.reset();
        supprimer_differes();
    }
}

} // namespace

namespace {

// The controls of the soundboard page's top bar that carry a text.
std::vector<QWidget*> controles_barre(tambrel::Fenetre& f) {
    std::vector<QWidget*> c{f.btn_profil, f.boutons_genre.at("F"), f.boutons_genre.at("H"), f.btn_roue_barre, f.combo_tri};
    return c;
}

} // namespace

// At the smallest window, the default one and a wide one, in both languages, every text of the top
// bar shows whole: each button and the sort list at least as wide as their texts ask, the search
// field wide enough for its placeholder, and nothing of the bar outside the page.
TEST_F(Cadre, LaBarreDuHautMontreChaqueTexteEnEntierDeLaPlusPetiteFenetreALaPlusLarge) {
    // The looks and the font of the program, which decide the widths.
    tam_icons::installer_substitutions_polices();
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
    qobject_cast<QApplication*>(QCoreApplication::instance())->setStyleSheet(QString::fromUtf8(tam_widgets::QSS));
    f->show();
    for (const char* langue : {"fr", "en"}) {
        f->changer_langue(langue);
        supprimer_differes();
        for (const QSize taille : {QSize(1040, 680), QSize(1180, 760), QSize(1600, 900)}) {
            f->resize(taille);
            QCoreApplication::processEvents();
            const std::string cas = std::string(langue) + " " + std::to_string(taille.width());
            ASSERT_EQ(f->width(), taille.width()) << cas;
            QWidget* page = f->champ_recherche->window();
            for (QWidget* w : controles_barre(*f)) {
                EXPECT_GE(w->width(), w->sizeHint().width()) << cas << " " << w->objectName().toStdString();
                EXPECT_GE(w->height(), w->sizeHint().height()) << cas << " " << w->objectName().toStdString();
                const QRect dans_fenetre(w->mapTo(page, QPoint(0, 0)), w->size());
                EXPECT_TRUE(page->rect().contains(dans_fenetre)) << cas << " " << w->objectName().toStdString();
            }
            QLineEdit* champ = f->champ_recherche;
            EXPECT_GE(champ->width(), champ->fontMetrics().horizontalAdvance(champ->placeholderText()) + 60) << cas;
            // The profile button and the search field are side by side when the page is wide
            // enough, and the tile frame starts below the whole bar either way.
            const int bas_barre = std::max(f->btn_roue_barre->mapTo(page, QPoint(0, f->btn_roue_barre->height())).y(),
                                           champ->mapTo(page, QPoint(0, champ->height())).y());
            EXPECT_LE(bas_barre, f->defil_onglets->mapTo(page, QPoint(0, 0)).y()) << cas;
        }
    }
    f->changer_langue("fr");
    supprimer_differes();
    qobject_cast<QApplication*>(QCoreApplication::instance())->setStyleSheet(QString());
}

// At the smallest window and the default one, in both languages, a long activity line wraps to
// the list's width: no sideways scrolling, and its row is tall enough for all of its text.
TEST_F(Cadre, UneLongueLigneDActiviteSeLitEnEntierSansDefilerDeCote) {
    tam_icons::installer_substitutions_polices();
    QApplication::setFont(QFont(QStringLiteral("Segoe UI"), 10));
    qobject_cast<QApplication*>(QCoreApplication::instance())->setStyleSheet(QString::fromUtf8(tam_widgets::QSS));
    f->show();
    f->choisir_vue("Alpha");
    const QString chemin = QStringLiteral("/home/utilisateur/.config/Tambrel/padboard_config.json : ligne 1, colonne 2");
    for (const char* langue : {"fr", "en"}) {
        f->changer_langue(langue);
        supprimer_differes();
        for (const QSize taille : {QSize(1040, 680), QSize(1180, 760)}) {
            f->resize(taille);
            f->log(QStringLiteral("⚠ ") + t("reglages_inutilisables", chemin));
            QCoreApplication::processEvents();
            const std::string cas = std::string(langue) + " " + std::to_string(taille.width());
            QListWidget* liste = f->liste_journal;
            ASSERT_TRUE(liste->isVisible()) << cas;
            EXPECT_EQ(liste->horizontalScrollBar()->maximum(), 0) << cas;
            const QListWidgetItem* ligne = liste->item(0);
            const QRect rang = liste->visualItemRect(ligne);
            EXPECT_LE(rang.right(), liste->viewport()->width()) << cas;
            // The text laid out over the row's width, less the item's margins on both sides.
            const int marge = liste->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, liste) + 1;
            const QRect besoin = liste->fontMetrics().boundingRect(QRect(0, 0, rang.width() - 2 * marge, 10000),
                                                                  Qt::TextWordWrap, ligne->text());
            EXPECT_GT(besoin.height(), liste->fontMetrics().lineSpacing()) << cas << ": the line must wrap here";
            EXPECT_GE(rang.height(), besoin.height()) << cas;
        }
    }
    f->changer_langue("fr");
    supprimer_differes();
    qobject_cast<QApplication*>(QCoreApplication::instance())->setStyleSheet(QString());
}

