// The right-hand panel: the three gain sliders start from the engine's gains rounded to the
// nearest per cent and give them back exactly, act at once and write the settings when the handle
// is let go; the mute button; the meters and the now-playing list that follow the engine.
#include "tests/app/fixture_page.h"

#include "app/soundboard/panneau_droit.h"
#include "audio/son_decode.h"
#include "library/constantes.h"
#include "tests/audio/fichiers_son.h"

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

using Panneau = FixturePage;

// The percentage beside a slider: the label of its row, at its right (the window is shown, so laid out).
QLabel* pourcentage(QSlider* sl) {
    // Being to the right is not enough, since the rows share one parent: the vertical centres must
    // also lie less than a slider's height apart, so the label of another row is not taken.
    for (QLabel* l : sl->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (l->text().endsWith(u'%') && l->x() > sl->x() &&
            std::abs(l->geometry().center().y() - sl->geometry().center().y()) < sl->height())
            return l;
    // Null means that no label matched, so callers assert on it before they read the text.
    return nullptr;
}

TEST(ValeurCurseur, UnGainDevientLePourcentageLePlusProche) {
    // Truncation would fail here: 0.29 * 100 is 28.999999999999996 in double, which would give 28.
    // 0.004 and 0.996 check rounding down and up, to 0 and 100. NaN needs its own answer, 0,
    // because converting it to an int is undefined in C++.
    const std::vector<std::pair<double, int>> cas = {
        {0.29, 29}, {0.58, 58}, {1.13, 113}, {0.8, 80}, {0.7, 70}, {1.0, 100}, {0.0, 0}, {0.004, 0}, {0.996, 100},
        {std::nan(""), 0},
    };
    for (const auto& [gain, valeur] : cas) EXPECT_EQ(tambrel::valeur_curseur(gain), valeur) << gain;
}

TEST_F(Panneau, UnGainEnregistreRevientTelQuelApresUnAllerRetourDuCurseur) {
    // 0.29, 0.58 and 1.13 are just under their per cent once multiplied by 100.
    const Reglages cfg = {{"gain_voix", 1.13}, {"master", 0.29}, {"retour", 0.58}};
    // The settings are passed before the window exists, so the sliders take their first positions
    // from them and not from the default gains.
    ouvrir(cfg);
    // The wheel view, where the window opens, hides this panel in a window of the usual width.
    f->choisir_vue(std::string(tam_library::FAV));
    f->show();
    struct Cas {
        QSlider* sl;
        const char* cle;
        int valeur, maxi;
    };
    // The voice slider goes up to 150 and the other two stop at 100. The starting values leave
    // room for one step up, so the Right key below is not stopped by a maximum.
    for (const Cas& c : {Cas{f->sl_voix, "gain_voix", 113, 150}, Cas{f->sl_sons, "master", 29, 100},
                         Cas{f->sl_retour, "retour", 58, 100}}) {
        ASSERT_NE(c.sl, nullptr);
        EXPECT_EQ(c.sl->value(), c.valeur) << c.cle;
        EXPECT_EQ(c.sl->maximum(), c.maxi) << c.cle;
        ASSERT_NE(pourcentage(c.sl), nullptr);
        EXPECT_EQ(pourcentage(c.sl)->text(), QString::number(c.valeur) + u'%');
        // One step right and one step left make the slider set the gain again. The exact
        // comparisons below therefore test a gain computed from the slider's position, not the
        // value loaded from the file and left alone.
        QTest::keyClick(c.sl, Qt::Key_Right);
        EXPECT_EQ(pourcentage(c.sl)->text(), QString::number(c.valeur + 1) + u'%');
        QTest::keyClick(c.sl, Qt::Key_Left);
    }
    // Exact equality can hold because 113 / 100.0 is correctly rounded and gives the same double
    // as the literal 1.13. A gain off by one last bit would fail here.
    EXPECT_EQ(f->moteur->gain_micro.load(), 1.13);
    EXPECT_EQ(f->moteur->gain_sons.load(), 0.29);
    EXPECT_EQ(f->moteur->gain_retour.load(), 0.58);
    // The file is read back after an explicit save, which checks that the gains also pass through
    // the JSON text without losing a digit.
    f->sauver();
    const Reglages fichier = fichier_reglages();
    EXPECT_EQ(fichier["gain_voix"].get<double>(), 1.13);
    EXPECT_EQ(fichier["master"].get<double>(), 0.29);
    EXPECT_EQ(fichier["retour"].get<double>(), 0.58);
}

TEST_F(Panneau, LesFlechesChangentLeGainAussitotEtSeulLeLacherDeLaPoigneeEcrit) {
    ouvrir();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    std::error_code err;
    // With the settings file gone, its existence later proves that something wrote it. The
    // error_code overload keeps a missing file from throwing.
    fs::remove(tam_config::CONFIG(), err);
    QTest::keyClick(f->sl_sons, Qt::Key_Right);
    // One step of the slider is one per cent: from the default 0.8, shown as 80, the key leads to
    // 81 and so to a gain of 0.81.
    EXPECT_EQ(f->moteur->gain_sons.load(), 0.81);
    EXPECT_FALSE(fs::exists(tam_config::CONFIG()));
    // An idle timer shows that no delayed save is waiting either; without this check, the missing
    // file could just mean that the test looked too early.
    EXPECT_FALSE(f->timer_save->isActive());

    // A drag of the handle to the start of the groove, then its release.
    QSlider* sl = f->sl_retour;
    // QSlider's own way of filling this option is protected, so the fields that place the handle
    // are copied by hand. The press must land on the handle, because a press on the groove does
    // not start a drag of it.
    QStyleOptionSlider opt;
    opt.initFrom(sl);
    opt.orientation = sl->orientation();
    opt.minimum = sl->minimum();
    opt.maximum = sl->maximum();
    opt.sliderPosition = opt.sliderValue = sl->value();
    const QRect poignee = sl->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, sl);
    QTest::mousePress(sl, Qt::LeftButton, {}, poignee.center());
    // x = -50 lies left of the widget, so the position is held at the minimum, 0. The height stays
    // that of the handle.
    QTest::mouseMove(sl, QPoint(-50, poignee.center().y()));
    EXPECT_EQ(sl->value(), 0);
    EXPECT_EQ(f->moteur->gain_retour.load(), 0.0);
    // The gain already reached the engine during the drag, yet nothing is on disk until the button
    // comes up.
    EXPECT_FALSE(fs::exists(tam_config::CONFIG()));
    QTest::mouseRelease(sl, Qt::LeftButton, {}, QPoint(-50, poignee.center().y()));
    ASSERT_TRUE(fs::exists(tam_config::CONFIG()));
    EXPECT_EQ(fichier_reglages()["retour"].get<double>(), 0.0);
    // The arrow key's 0.81 was not written when it was pressed; the save made by the release
    // carries it along, since it stores the other settings too.
    EXPECT_EQ(fichier_reglages()["master"].get<double>(), 0.81);
}

TEST_F(Panneau, CouperLeMicroDeuxFoisDonneDeuxLignesEtRameneLeTexte) {
    ouvrir();
    EXPECT_EQ(f->btn_mute->text(), t("mute"));
    f->btn_mute->click();
    EXPECT_TRUE(f->moteur->mute);
    EXPECT_EQ(f->btn_mute->text(), t("mute_on"));
    f->btn_mute->click();
    EXPECT_FALSE(f->moteur->mute);
    EXPECT_EQ(f->btn_mute->text(), QStringLiteral("Couper mon micro"));
    const auto m = messages(*f);
    // The newest message comes first, so m[0] belongs to the second click and m[1] to the first.
    // The size is a lower bound because opening the window may have written lines of its own.
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[1], QStringLiteral("Micro coupé"));
    EXPECT_EQ(m[0], QStringLiteral("Micro réactivé"));
}

TEST_F(Panneau, LesJaugesEtLaListeDeLectureSuiventLeMoteur) {
    son("Alpha/a.wav");
    son("Alpha/b.wav");
    ouvrir();
    f->choisir_vue("Alpha");
    const tam_library::PtrSon a = f->bib->sons.trouver("Alpha/a.wav");
    ASSERT_TRUE(a);
    // One second of a steady sample at a quarter of full scale.
    f->moteur->jouer(a, std::make_shared<tam_audio::SonDecode>(std::vector<std::int16_t>(2 * 48000, 8192)));
    // The microphone is mono and the output stereo: 4000 frames need 4000 and 8000 floats. Three
    // calls play 12000 of the sound's 48000 frames, hence 0.25 done and 0.75 second left below.
    std::vector<float> micro(4000, 0.2f), sortie(8000);
    for (int i = 0; i < 3; ++i) f->moteur->callback_principal(micro.data(), sortie.data(), 4000);
    f->maj_ui();
    ASSERT_EQ(f->panneau_lecture->items().size(), 1u);
    EXPECT_EQ(f->panneau_lecture->items()[0].son, a);
    EXPECT_DOUBLE_EQ(f->panneau_lecture->items()[0].avance, 0.25);
    EXPECT_DOUBLE_EQ(f->panneau_lecture->items()[0].reste, 0.75);
    EXPECT_EQ(f->grille->lecture(), (tam_widgets::EtatsSons{{a->id, 0.25}}));
    EXPECT_NEAR(f->jauge_voix->niveau(), 0.5, 1e-6);
    EXPECT_NEAR(f->jauge_sons->niveau(), std::min(1.0, 1.5 * f->moteur->niveau_sons.load()), 1e-6);
    EXPECT_GT(f->jauge_sons->niveau(), 0.1);

    // The sound stops and the microphone is muted, but the input buffer still holds 0.2, so only
    // the mute can make the voice meter fall. One refresh multiplies its level by 0.86: 0.5
    // becomes 0.43 instead of dropping to 0.
    f->moteur->tout_arreter();
    f->moteur->mute = true;
    for (int i = 0; i < 3; ++i) f->moteur->callback_principal(micro.data(), sortie.data(), 4000);
    f->maj_ui();
    EXPECT_TRUE(f->panneau_lecture->items().empty());
    EXPECT_TRUE(f->grille->lecture().empty());
    EXPECT_NEAR(f->jauge_voix->niveau(), 0.5 * 0.86, 1e-6) << "muted: the voice meter falls back";
    EXPECT_EQ(f->moteur->niveau_sons.load(), 0.0f);
}

TEST_F(Panneau, UnClicSurUneTuileLaJoueEtLesCroixEtLeStopArretent) {
    for (const char* s : {"Alpha/a.wav", "Alpha/b.wav"}) ecrire_wav(audio() / s, 48000, 2, std::vector<std::int16_t>(2 * 48000, 4000));
    ouvrir();
    f->choisir_vue("Alpha");
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    const auto a = f->bib->sons.trouver("Alpha/a.wav");
    const auto b = f->bib->sons.trouver("Alpha/b.wav");
    // The clicks below go by tile index, so the order shown is checked first: tile 0 must be a and
    // tile 1 must be b.
    ASSERT_EQ(montres(), (std::vector<std::string>{"Alpha/a.wav", "Alpha/b.wav"}));
    for (int i : {0, 1}) QTest::mouseClick(f->grille->viewport(), Qt::LeftButton, {}, f->grille->_rect(i).center().toPoint());
    // The samples must have arrived before the engine is asked what it plays.
    ASSERT_TRUE(attendre_echantillons(*f));
    EXPECT_TRUE(f->moteur->joue(a.get()));
    EXPECT_TRUE(f->moteur->joue(b.get()));
    f->maj_ui();
    ASSERT_EQ(f->panneau_lecture->items().size(), 2u);

    // Emitting the list's signal stands for a click on the cross of a's row. It must stop a alone
    // and leave b playing, which gives the stop button something to stop.
    emit f->panneau_lecture->arreter(a);
    EXPECT_FALSE(f->moteur->joue(a.get()));
    EXPECT_TRUE(f->moteur->joue(b.get()));
    auto* stop = f->panneau_volumes->findChild<QPushButton*>(QStringLiteral("stop"));
    ASSERT_NE(stop, nullptr);
    stop->click();
    EXPECT_FALSE(f->moteur->actif());
    f->maj_ui();
    EXPECT_TRUE(f->panneau_lecture->items().empty());
}

} // namespace
