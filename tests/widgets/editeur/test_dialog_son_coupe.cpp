// The sound dialog's trim section with a preview table played by the test: the section without
// samples, the fields, the waveform and the power slider kept in step, the corrections of the
// fields, keep-all, the trim result, and the preview from listen to its end or its stop.
#include "outils_editeur.h"

#include "config/i18n.h"
#include "widgets/editeur/dialog_son.h"
#include "widgets/editeur/editeur_coupe.h"
#include "widgets/entrees_fixes.h"
#include "widgets/style.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace tam_widgets;
using tam_config::Reglages;
using tam_i18n::t;
using tam_tests::bouton_texte;
using tam_tests::secondes;
using tam_tests::son_bib;
using tam_tests::TableJouee;

namespace {

// Holds the played table, the sound and the dialog of one test. Its members are public because
// some tests below pass the fixture as a Coupe& to lambdas, which could not reach protected
// members that way.
class Coupe : public testing::Test {
public:
    // The fields write their numbers in the default locale: the tests read them with a point.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    // A dialog over `duree` seconds of samples for a sound with that record, shown so that its
    // waveform has its real size.
    DialogSon& ouvrir(double duree, const Reglages& meta = Reglages::object(), bool avec_volume = true) {
        // The samples go into the table before the dialog is built, since the constructor is what
        // asks for them. Calling this again replaces the dialog and ends any reference returned
        // earlier.
        table.etat->donnees = secondes(duree);
        son = son_bib(meta);
        d = std::make_unique<DialogSon>(nullptr, son, std::vector<std::string>{"Police"}, table.table(avec_volume));
        d->show();
        // Lets the show and layout events run; until then the waveform's width, on which x()
        // depends, is not the final one.
        QApplication::processEvents();
        return *d;
    }

    // The x of a time on the waveform.
    double x(double temps) const {
        const EditeurCoupe& o = *d->onde;
        // The time axis leaves 10 pixels free on each side. On a waveform 420 wide, 2.5 s out of
        // 10 falls at 10 + 0.25 * 400 = 110. The duration must not be zero.
        return 10 + temps / o.duree() * (o.width() - 20);
    }
    // A height on the waveform away from both power lines.
    double y_libre() const { return d->onde->height() - 22.0; }

    QPushButton* tout() { return bouton_texte(*d, t("coupe_tout")); }
    // The leading space belongs to the button's text, so a comparison without it would fail.
    QString ecouter() const { return QStringLiteral(" ") + t("coupe_ecouter"); }
    QString stop() const { return QStringLiteral(" ") + t("coupe_stop"); }

    void lancer_ecoute() {
        // The position is given before the click: a table without one means that the preview is
        // over, and the timer's first tick would put the section back to idle.
        table.etat->position = std::pair<std::int64_t, std::int64_t>{0, 1};
        d->b_ecouter->click();
        // A failed ASSERT leaves this helper and not the calling test, which goes on with the
        // failure recorded.
        ASSERT_TRUE(d->_timer_ecoute->isActive());
    }

    // Declared before the dialog and so destroyed after it, as the dialog may still call the table
    // while closing.
    TableJouee table;
    std::shared_ptr<tam_library::Son> son;
    std::unique_ptr<DialogSon> d;
};

using Trim = std::pair<std::optional<double>, std::optional<double>>;

} // namespace

TEST_F(Coupe, SansEchantillonsLaSectionSeFigeEtGardeLaCoupeDuSon) {
    // A trim that differs from both the zero of the empty fields and "no trim", so the result
    // shows where it came from.
    const Reglages meta = {{"coupe", {1.0, 2.0}}};
    // Functions rather than ready tables, so that each case builds its own state when its turn
    // comes.
    const std::vector<std::pair<const char*, std::function<std::optional<ApercuAudio>()>>> cas = {
        {"sans table", [] { return std::nullopt; }},
        {"fichier illisible",
         [] {
             TableJouee t;
             t.etat->echec_obtenir = true;
             return t.table();
         }},
        {"rien d'obtenu", [] { return TableJouee().table(); }},
        {"aucune trame",
         [] {
             TableJouee t;
             // Decoding worked but gave no frame at all: a result is present, yet there is nothing
             // to trim.
             t.etat->donnees = tam_audio::faire_decode({});
             return t.table();
         }},
    };
    for (const auto& [nom, faire] : cas) {
        DialogSon dlg(nullptr, son_bib(meta), {"Police"}, faire());
        EXPECT_EQ(dlg.onde->duree(), 0.0) << nom;
        EXPECT_TRUE(dlg.onde->pics().empty()) << nom;
        for (QDoubleSpinBox* champ : {dlg.sp_debut, dlg.sp_fin}) {
            EXPECT_FALSE(champ->isEnabled()) << nom;
            EXPECT_EQ(champ->value(), 0.0) << nom;
        }
        EXPECT_FALSE(dlg.b_ecouter->isEnabled()) << nom;
        EXPECT_FALSE(bouton_texte(dlg, t("coupe_tout"))->isEnabled()) << nom;
        EXPECT_TRUE(dlg.lbl_duree->text().isEmpty()) << nom;
        // The fields show 0 but the result is the sound's stored trim. Returning the fields would
        // wipe the trim of a sound whose file cannot be read at the moment.
        EXPECT_EQ(dlg.coupe(), (Trim{1.0, 2.0})) << nom;
        // Clicking a disabled button does nothing, so this must go by without reaching for samples
        // that do not exist.
        dlg.b_ecouter->click();
    }
}

TEST_F(Coupe, LaSectionPartDeLaCoupeEtDeLaPuissanceDuSon) {
    // The trim, the power and the colour come from the record and reach the waveform and the
    // fields at opening, without any user action.
    ouvrir(10.0, {{"coupe", {1.0, 4.0}}, {"volume", 1.25}, {"couleur", {60, 160, 255}}});
    EXPECT_EQ(d->onde->debut(), 1.0);
    EXPECT_EQ(d->onde->fin(), 4.0);
    EXPECT_EQ(d->onde->gain(), 1.25);
    EXPECT_EQ(d->onde->couleur(), QColor(60, 160, 255));
    EXPECT_EQ(d->sp_debut->value(), 1.0);
    EXPECT_EQ(d->sp_fin->value(), 4.0);
    EXPECT_EQ(d->sp_fin->maximum(), 10.0);
    EXPECT_EQ(d->sp_debut->text(), t("coupe_debut") + QStringLiteral("  1.00 s"));
    // The first number is the length kept, 4.0 - 1.0 = 3.0, and the second the whole sound, both
    // with one decimal.
    EXPECT_EQ(d->lbl_duree->text(), t("coupe_duree", "3.0", "10.0"));
    EXPECT_TRUE(d->b_ecouter->isEnabled());
    EXPECT_EQ(d->b_ecouter->text(), ecouter());
    // Availability and samples are each asked for once: the waveform, the fields and the button
    // share that single answer.
    EXPECT_EQ(table.etat->compte("disponible"), 1);
    EXPECT_EQ(table.etat->compte("obtenir"), 1);
    EXPECT_EQ(d->coupe(), (Trim{1.0, 4.0}));
}

TEST_F(Coupe, LeSonEntierDonneDeuxDecimalesEtAucuneCoupe) {
    // A length with more decimals than the fields can hold: the field and its maximum both become
    // 3.14 while the waveform starts from the full length.
    ouvrir(3.14159);
    EXPECT_EQ(d->sp_debut->value(), 0.0);
    EXPECT_EQ(d->sp_fin->value(), 3.14);
    EXPECT_EQ(d->sp_fin->maximum(), 3.14);
    EXPECT_EQ(d->coupe(), (Trim{std::nullopt, std::nullopt}));
    // The untouched end takes its field's value, which is still no cut.
    d->sp_debut->setValue(1.0);
    EXPECT_EQ(d->onde->fin(), 3.14);
    // The end is now 3.14 against a length of 3.14159. The gap of 0.00159 s is below the half
    // hundredth under which an edge counts as untouched, so the end is still reported as no cut.
    EXPECT_EQ(d->coupe(), (Trim{1.0, std::nullopt}));
}

TEST_F(Coupe, AudioArreteLEcouteEstCoupeeMaisPasLaDecoupe) {
    // Set before opening, because the dialog asks about the audio while it is built.
    table.etat->disponible = false;
    ouvrir(6.0);
    EXPECT_FALSE(d->b_ecouter->isEnabled());
    EXPECT_EQ(d->b_ecouter->toolTip(), t("coupe_audio_arrete"));
    // The samples are there even though nothing can be played, so the fields stay usable and the
    // trim is returned as usual.
    d->sp_fin->setValue(3.0);
    EXPECT_EQ(d->coupe(), (Trim{std::nullopt, 3.0}));
}

TEST_F(Coupe, UnePoigneeDeplaceeReecritLesChampsEtLaDuree) {
    ouvrir(10.0);
    // Press, move and release form one gesture: pressing at 2.5 s already brings the start there,
    // and the move takes it 4 ms further.
    tam_tests::appuyer(*d->onde, QPointF(x(2.5), y_libre()));
    // 2.504 is chosen to fall between two hundredths: the field shows 2.50 and the label 10 -
    // 2.504 = 7.496 as 7.5, while the waveform keeps the exact time.
    tam_tests::glisser(*d->onde, QPointF(x(2.504), y_libre()));
    tam_tests::relacher(*d->onde, QPointF(x(2.504), y_libre()));
    EXPECT_NEAR(d->onde->debut(), 2.504, 1e-9);
    EXPECT_EQ(d->sp_debut->value(), 2.5);
    EXPECT_EQ(d->sp_fin->value(), 10.0);
    EXPECT_EQ(d->lbl_duree->text(), t("coupe_duree", "7.5", "10.0"));
    // The result is the waveform's own value, not the field's.
    EXPECT_NEAR(*d->coupe().first, 2.504, 1e-9);
}

TEST_F(Coupe, UnChampCorrigeMontreLaValeurQueLaFormeDOndeAPrise) {
    // One typed value per case: the starting trim, which field is typed in and what, then what the
    // waveform holds and what the two fields show afterwards.
    struct Cas {
        const char* nom;
        double duree, debut, fin;
        bool champ_debut;
        double saisie;
        double onde_debut, onde_fin;
        double champ_debut_vu, champ_fin_vu;
    };
    // The start and the end must stay 0.10 s apart, and the edge being typed is the one that gives
    // way. Only the length of the sound may override that gap, as in the third case, where 3.00 +
    // 0.10 would go past 3.05.
    const Cas cas[] = {
        // End 5.00 and start typed 4.95: the start goes back to 4.90, and the field says so.
        {"debut trop pres de la fin", 10.0, 0.0, 5.0, true, 4.95, 4.9, 5.0, 4.9, 5.0},
        // Start 3.00 and end typed 3.05: the end goes to 3.10.
        {"fin trop pres du debut", 10.0, 3.0, 5.0, false, 3.05, 3.0, 3.1, 3.0, 3.1},
        // ... or to the sound's end when that comes first.
        {"fin au bout du son", 3.05, 3.0, 3.05, false, 3.01, 3.0, 3.05, 3.0, 3.05},
        // Nothing to correct: both fields as typed.
        {"sans correction", 10.0, 1.0, 5.0, true, 2.25, 2.25, 5.0, 2.25, 5.0},
    };
    for (const Cas& c : cas) {
        ouvrir(c.duree, {{"coupe", {c.debut, c.fin}}});
        (c.champ_debut ? d->sp_debut : d->sp_fin)->setValue(c.saisie);
        // Compared with a tolerance because the correction adds or subtracts 0.1, which has no
        // exact binary form.
        EXPECT_NEAR(d->onde->debut(), c.onde_debut, 1e-9) << c.nom;
        EXPECT_NEAR(d->onde->fin(), c.onde_fin, 1e-9) << c.nom;
        EXPECT_DOUBLE_EQ(d->sp_debut->value(), c.champ_debut_vu) << c.nom;
        EXPECT_DOUBLE_EQ(d->sp_fin->value(), c.champ_fin_vu) << c.nom;
        // The label is worked out from the corrected edges: for the first case 5.0 - 4.9 gives
        // 0.1, not the 0.05 that was typed.
        EXPECT_EQ(d->lbl_duree->text(),
                  t("coupe_duree", QString::number(c.onde_fin - c.onde_debut, 'f', 1), QString::number(c.duree, 'f', 1)))
            << c.nom;
    }
    ouvrir(10.0, {{"coupe", {0.0, 5.0}}});
    d->sp_debut->setValue(4.95);
    // What the caller reads is the corrected start, not the typed 4.95.
    EXPECT_NEAR(*d->coupe().first, 4.9, 1e-9);
}

TEST_F(Coupe, UneValeurTapeeNeCompteQuUneFoisEntree) {
    ouvrir(10.0, {{"coupe", {3.0, 5.0}}});
    d->sp_fin->setFocus();
    // Selecting the number makes the typed digits replace 5.00 instead of being inserted into it.
    d->sp_fin->selectAll();
    // Half-way through "3.05" the end would be 3.0, too close to the start: nothing moves yet.
    QTest::keyClicks(d->sp_fin, QStringLiteral("3.05"));
    // The field already shows 3.05 but the waveform has not moved; if every keystroke counted, the
    // correction would rewrite the field while the user is still typing.
    EXPECT_EQ(d->onde->fin(), 5.0);
    EXPECT_EQ(d->sp_fin->text(), t("coupe_fin") + QStringLiteral("  3.05 s"));
    // Enter commits the value. 3.05 is less than 0.10 from the start at 3.00, so the end goes to
    // 3.10 and the field is rewritten.
    QTest::keyClick(d->sp_fin, Qt::Key_Enter);
    EXPECT_NEAR(d->onde->fin(), 3.1, 1e-9);
    EXPECT_EQ(d->sp_fin->text(), t("coupe_fin") + QStringLiteral("  3.10 s"));
}

TEST_F(Coupe, LesBordsALaDemiCentiemePresNeSontPasDesCoupes) {
    struct Cas {
        double debut, fin;
        Trim attendu;
    };
    // The limit is half a hundredth, the limit itself included: 0.004 and 0.005 from an edge are
    // no cut, 0.006 is one. A real cut is returned as it is, 0.006, although a field of two
    // decimals cannot show it.
    for (const Cas& c : {Cas{0.004, 5.996, Trim{std::nullopt, std::nullopt}}, Cas{0.006, 5.994, Trim{0.006, 5.994}},
                         Cas{0.005, 5.995, Trim{std::nullopt, std::nullopt}}}) {
        ouvrir(6.0, {{"coupe", {c.debut, c.fin}}});
        EXPECT_EQ(d->coupe(), c.attendu) << c.debut;
    }
}

TEST_F(Coupe, ToutGarderRevientAuSonEntierSansToucherALaPuissance) {
    ouvrir(8.0, {{"coupe", {1.0, 4.0}}, {"volume", 0.6}});
    // A preview is running when the button is clicked, so that its stop can be seen as well.
    lancer_ecoute();
    tout()->click();
    EXPECT_EQ(d->onde->debut(), 0.0);
    EXPECT_EQ(d->onde->fin(), 8.0);
    EXPECT_EQ(d->sp_debut->value(), 0.0);
    EXPECT_EQ(d->sp_fin->value(), 8.0);
    EXPECT_EQ(d->lbl_duree->text(), t("coupe_duree", "8.0", "8.0"));
    EXPECT_EQ(d->coupe(), (Trim{std::nullopt, std::nullopt}));
    // Keep-all concerns the time edges alone: the power stays at the 60 that came from 0.6.
    EXPECT_EQ(d->vol->value(), 60);
    EXPECT_FALSE(d->_timer_ecoute->isActive());
    EXPECT_EQ(table.etat->compte("stop"), 1);
}

TEST_F(Coupe, EcouterJoueLaPartieGardeeALaPuissanceChoisieEtSuitSaPosition) {
    ouvrir(10.0, {{"coupe", {1.0, 4.0}}, {"volume", 1.5}});
    lancer_ecoute();
    ASSERT_EQ(table.etat->ecoutes.size(), 1u);
    // A reference into the table's list of previews: it is read before another one is started,
    // since a new entry could move the list.
    const auto& e = table.etat->ecoutes[0];
    EXPECT_EQ(e.debut, 1.0);
    EXPECT_EQ(e.fin, 4.0);
    EXPECT_EQ(e.gain, 1.5);
    // The preview gets the very samples the dialog was given; no second decoding takes place.
    EXPECT_EQ(e.donnees, table.etat->donnees);
    EXPECT_EQ(d->b_ecouter->text(), stop());

    // The position counts frames within the kept part. Its 3 s are 144000 frames, so 4800 is 0.1
    // s, and the waveform must show 1.0 + 0.1 = 1.1 s of the whole sound.
    table.etat->position = std::pair<std::int64_t, std::int64_t>{4800, 144000};
    // Waiting runs the event loop, without which the timer that reads the position would not tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return d->onde->lecture() == 1.1; }, 5000));
    // The power changes the running preview at once.
    d->vol->setValue(120);
    // Exactly one entry: the running preview is adjusted in place, neither stopped nor started
    // again.
    EXPECT_EQ(table.etat->volumes, std::vector<double>{1.2});
    EXPECT_TRUE(d->_timer_ecoute->isActive());

    // Played to its end: the engine no longer knows it, the section goes back to idle.
    table.etat->position.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !d->_timer_ecoute->isActive(); }, 5000));
    EXPECT_FALSE(d->onde->lecture());
    EXPECT_EQ(d->b_ecouter->text(), ecouter());
    // The natural end also goes through one stop, which clears the playhead and puts the listen
    // label back.
    EXPECT_EQ(table.etat->compte("stop"), 1);
    // Out of a preview the power goes to the next one only.
    d->vol->setValue(90);
    EXPECT_EQ(table.etat->volumes, std::vector<double>{1.2});
}

TEST_F(Coupe, ChaqueChangementDeLaCoupeArreteLEcoute) {
    // Every way of changing the trim or leaving the dialog while it plays, and a second click on
    // the button itself.
    const std::vector<std::pair<const char*, std::function<void(Coupe&)>>> facons = {
        {"ecouter encore", [](Coupe& c) { c.d->b_ecouter->click(); }},
        {"poignee", [](Coupe& c) { tam_tests::appuyer(*c.d->onde, QPointF(c.x(2.0), c.y_libre())); }},
        {"champ", [](Coupe& c) { c.d->sp_fin->setValue(6.0); }},
        {"tout garder", [](Coupe& c) { c.tout()->click(); }},
        {"enregistrer", [](Coupe& c) { c.d->accept(); }},
        {"annuler", [](Coupe& c) { c.d->reject(); }},
        {"croix", [](Coupe& c) { c.d->close(); }},
    };
    for (const auto& [nom, faire] : facons) {
        ouvrir(10.0, {{"coupe", {1.0, 8.0}}});
        lancer_ecoute();
        // The kept part runs from 1.0 to 8.0, which is 7 s or 336000 frames.
        table.etat->position = std::pair<std::int64_t, std::int64_t>{4800, 336000};
        // Waits until the playhead is drawn; otherwise its absence at the end could mean that it
        // had not appeared yet.
        ASSERT_TRUE(QTest::qWaitFor([&] { return d->onde->lecture().has_value(); }, 5000)) << nom;
        // The table serves all the cases and its counts add up, so each case compares with the
        // count just before its action. One more means exactly one stop, even where closing could
        // ask for it twice.
        const int stops = table.etat->compte("stop");
        faire(*this);
        EXPECT_EQ(table.etat->compte("stop"), stops + 1) << nom;
        EXPECT_FALSE(d->_timer_ecoute->isActive()) << nom;
        EXPECT_FALSE(d->onde->lecture()) << nom;
        EXPECT_EQ(d->b_ecouter->text(), ecouter()) << nom;
    }
}

TEST_F(Coupe, SansEcouteFermerNArreteRienEtLaPuissanceNeChangeQueLaProchaine) {
    ouvrir(5.0);
    d->sp_fin->setValue(4.0);
    d->accept();
    // Closing with no preview running must not send a stop, which the table would have counted.
    EXPECT_EQ(table.etat->compte("stop"), 0);

    // A table without "volume": a new power is heard from the next preview.
    ouvrir(5.0, Reglages::object(), false);
    lancer_ecoute();
    d->vol->setValue(150);
    EXPECT_EQ(table.etat->compte("volume"), 0);
    // The first click stops the running preview and the second starts a new one, which takes its
    // power from the slider: 150 gives 1.5.
    d->b_ecouter->click();
    d->b_ecouter->click();
    EXPECT_EQ(table.etat->ecoutes.back().gain, 1.5);
}

TEST_F(Coupe, LaPuissanceVaDeLaFormeDOndeAuCurseurEtRetour) {
    ouvrir(10.0, {{"volume", 1.0}});
    EditeurCoupe& o = *d->onde;
    // The drawing starts 8 pixels from the top and is 26 shorter than the widget. At a height of
    // 150 the half-height is 62 and the middle 70, so 100 % lies at 39 and 150 % at 23.5.
    const double milieu = 8 + (o.height() - 26) / 2.0;
    const double demi = (o.height() - 26) / 2.0;
    // The upper power line at 100 %, dragged to 75 % of the half-height: 150 %.
    tam_tests::appuyer(o, QPointF(o.width() / 2.0, milieu - demi / 2));
    tam_tests::glisser(o, QPointF(o.width() / 2.0, milieu - demi * 0.75));
    tam_tests::relacher(o, QPointF(o.width() / 2.0, milieu - demi * 0.75));
    EXPECT_EQ(d->vol->value(), 150);
    EXPECT_EQ(d->vol_lbl->text(), QStringLiteral("150 %"));
    // The way back: moving the slider sets the waveform's gain to the percentage divided by 100.
    d->vol->setValue(40);
    EXPECT_DOUBLE_EQ(o.gain(), 0.4);
}

TEST_F(Coupe, LaMoletteChangeLesChampsMaisPasLaPuissance) {
    ouvrir(10.0, {{"coupe", {1.0, 5.0}}});
    auto molette = [](QWidget* w) {
        const QPointF centre(w->width() / 2.0, w->height() / 2.0);
        // 120 is one notch of an ordinary wheel, sent to the centre of the widget.
        QWheelEvent e(centre, w->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };
    molette(d->sp_debut);
    // One notch is worth 0.1 s, and unlike typed digits it reaches the waveform at once.
    EXPECT_DOUBLE_EQ(d->sp_debut->value(), 1.1);
    EXPECT_NEAR(d->onde->debut(), 1.1, 1e-9);
    // The slider must ignore the wheel, so the power is compared with its own value from before.
    const int avant = d->vol->value();
    molette(d->vol);
    EXPECT_EQ(d->vol->value(), avant);
}

// Under the application's style sheet, the preview button, keep-all and the trim fields of a sound
// that cannot be read are dimmer than the same controls when they can be used.
TEST_F(Coupe, LesControlesFigesDeLaCoupeSeVoientFiges) {
    // The sheet applies to the whole application, so it is taken off again at the end; left on, it
    // would change how the tests that follow are drawn.
    qApp->setStyleSheet(QString::fromUtf8(tam_widgets::QSS));
    TableJouee illisible;
    illisible.etat->echec_obtenir = true;
    DialogSon dlg(nullptr, son_bib(), {"Police"}, illisible.table());
    dlg.show();
    QApplication::processEvents();
    // Draws a widget and averages the brightness of its pixels on a scale from 0 to 255, each
    // pixel being the mean of its three channels.
    const auto clarte = [](QWidget* w) {
        QImage image(w->size(), QImage::Format_ARGB32);
        // Black underneath, so parts the widget leaves transparent add nothing to the sum.
        image.fill(Qt::black);
        w->render(&image);
        double somme = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                somme += (c.red() + c.green() + c.blue()) / 3.0;
            }
        return somme / (image.width() * image.height());
    };
    for (QWidget* w : std::initializer_list<QWidget*>{dlg.b_ecouter, bouton_texte(dlg, t("coupe_tout")), dlg.sp_debut, dlg.sp_fin}) {
        ASSERT_FALSE(w->isEnabled());
        const double fige = clarte(w);
        // The same widget is measured in both states, so size and text are equal and the
        // difference comes from the disabled look alone. It has to be at least 12 levels.
        w->setEnabled(true);
        EXPECT_LT(fige, clarte(w) - 12) << w->metaObject()->className();
    }
    qApp->setStyleSheet(QString());
}

TEST_F(Coupe, LesEchantillonsDemandesArriventApresLOuvertureQuiNAttendPas) {
    // (samples handed back, the section's state then): a sound, and a file that cannot be decoded.
    for (const bool decode : {true, false}) {
        SCOPED_TRACE(decode);
        // Trimmed at the start only: the null end stands for no cut there, and must read the same
        // before and after the samples arrive.
        son = son_bib(Reglages{{"coupe", {0.5, nullptr}}});
        ApercuAudio a = table.table();
        std::function<void(const tam_audio::Decode&)> plus_tard;
        // Keeps the continuation instead of calling it, which lets the test decide when the
        // decoding ends. With this function present the dialog leaves `obtenir` alone, as the
        // count of 0 below shows.
        a.demander = [&](const std::shared_ptr<tam_library::Son>&, QObject*, std::function<void(const tam_audio::Decode&)> suite) {
            plus_tard = std::move(suite);
        };
        d = std::make_unique<DialogSon>(nullptr, son, std::vector<std::string>{"Police"}, a);
        d->show();
        QApplication::processEvents();
        // Open without the samples, and nothing decoded on this thread.
        ASSERT_TRUE(plus_tard);
        EXPECT_EQ(table.etat->compte("obtenir"), 0);
        EXPECT_TRUE(d->attend_donnees());
        EXPECT_EQ(d->lbl_duree->text(), t("coupe_decodage"));
        for (QWidget* w : std::initializer_list<QWidget*>{d->sp_debut, d->sp_fin, d->b_ecouter, tout()}) EXPECT_FALSE(w->isEnabled());
        // While it waits, the dialog answers with the stored trim, so saving before the decoding
        // is over does not lose it.
        EXPECT_EQ(d->coupe(), (Trim{0.5, std::nullopt}));

        // Null is how a failed decoding is reported: the wait ends as well, but the controls stay
        // disabled and the label is emptied.
        plus_tard(decode ? secondes(4.0) : nullptr);
        EXPECT_FALSE(d->attend_donnees());
        for (QWidget* w : std::initializer_list<QWidget*>{d->sp_debut, d->sp_fin, d->b_ecouter, tout()}) EXPECT_EQ(w->isEnabled(), decode);
        if (decode) {
            EXPECT_DOUBLE_EQ(d->onde->duree(), 4.0);
            EXPECT_DOUBLE_EQ(d->sp_debut->value(), 0.5);
            // The start at 0.5 out of 4.0 s leaves 3.5 s kept.
            EXPECT_EQ(d->lbl_duree->text(), t("coupe_duree", QStringLiteral("3.5"), QStringLiteral("4.0")));
        } else {
            EXPECT_TRUE(d->lbl_duree->text().isEmpty());
        }
        EXPECT_EQ(d->coupe(), (Trim{0.5, std::nullopt}));
        // The dialog may hold a copy of the table, whose lambda refers to the local `plus_tard`;
        // it is destroyed here, before that variable goes out of scope.
        d.reset();
    }
}
