// The status refresh: the 33 ms tick (level meters, push-to-talk label, status chip), the
// configuration warnings and engine state, the device summary, and what the mix plays as the
// now-playing list sees it.
#include "tests/app/fixture_fenetre.h"

#include "audio/tons.h"
#include "library/son.h"

#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QPushButton>

using tambrel::Fenetre;
using tam_i18n::t;
using namespace tam_tests;

namespace {

// Statut gives a window widgets owned by the test instead of the ones its own pages would build,
// so each test can call a single refresh method and read the result straight from the label, chip
// or meter.
class Statut : public FixtureFenetre {
protected:
    void SetUp() override {
        // The devices and the latency must be in place before the window is made, because its
        // constructor already starts the engine on them.
        appareils_standard();
        // The two latencies are added and shown in milliseconds: 0.004 + 0.008 s gives the 12 ms
        // expected on the chip and on the settings page.
        couche.latence = {0.004, 0.008};
        f = std::make_unique<Fenetre>();
        f->chip = &chip;
        f->jauge_voix = &voix;
        f->jauge_sons = &sons;
        f->lbl_ptt = &ptt;
        f->lbl_alertes = &alertes;
        f->lbl_etat = &etat;
        f->lbl_resume = &resume;
    }

    QPushButton chip;
    tam_widgets::Jauge voix, sons;
    QLabel ptt, alertes, etat, resume;
    // Declared last so that it is destroyed first: members go in reverse order, and the window
    // holds pointers to the widgets above.
    std::unique_ptr<Fenetre> f;
};

TEST_F(Statut, LaPuceNEstReecriteQuAuChangementDeLEtatDuMoteur) {
    f->maj_ui();
    EXPECT_EQ(chip.text(), QStringLiteral("● Audio actif  ·  12 ms"));
    EXPECT_EQ(chip.styleSheet(), QStringLiteral("background: rgba(8,22,14,0.92); border: 1px solid #46e678; color: #8dffb0;"));
    // A marker that any rewrite would erase. It survives the next tick only if maj_ui leaves the
    // chip alone while the engine's state is unchanged.
    chip.setText(QStringLiteral("touchée"));
    f->maj_ui();
    EXPECT_EQ(chip.text(), QStringLiteral("touchée"));
    f->moteur->arreter();
    f->maj_ui();
    EXPECT_EQ(chip.text(), QStringLiteral("● Audio arrêté"));
    EXPECT_EQ(chip.styleSheet(), QStringLiteral("background: rgba(30,8,10,0.92); border: 1px solid #f05555; color: #ff9c9c;"));
    // A rebuilt frame forgets the state: its new chip is filled at the next tick.
    chip.setText(QString());
    // The engine is still stopped here, so without this reset the tick would find the same state
    // as before and leave the new chip blank.
    f->dernier_etat_chip.reset();
    f->maj_ui();
    EXPECT_EQ(chip.text(), QStringLiteral("● Audio arrêté"));
}

// The rows form one sequence, each starting from the levels the previous one left. A level jumps
// to its target when that is higher, otherwise it is multiplied by 0.86. In the last row the voice
// target is 0.3 / 0.4 = 0.75, above the decayed 0.86^4 ≈ 0.55, so the voice rises while the sounds
// keep falling.
TEST_F(Statut, LesJaugesMontentAussitotEtRetombentDe14PourCentParTic) {
    struct Pas {
        float micro, sons;
        bool muet;
        double voix, niv_sons;
    };
    const std::vector<Pas> pas = {
        {0.4f, 0.667f, false, 1.0, 1.0},      // 0.4 of full scale fills the voice meter
        {0.1f, 0.0f, false, 0.86, 0.86},      // falls back by the factor 0.86
        {0.0f, 0.0f, true, 0.86 * 0.86, 0.86 * 0.86},
        {1.0f, 0.2f, true, 0.86 * 0.86 * 0.86, 0.86 * 0.86 * 0.86},  // muted: the voice target is 0
        {0.3f, 0.3f, false, 0.75, 0.86 * 0.86 * 0.86 * 0.86},
    };
    for (std::size_t i = 0; i < pas.size(); ++i) {
        f->moteur->niveau_micro = pas[i].micro;
        f->moteur->niveau_sons = pas[i].sons;
        f->moteur->mute = pas[i].muet;
        f->maj_ui();
        EXPECT_NEAR(f->niv_voix, pas[i].voix, 1e-4) << i;
        EXPECT_NEAR(f->niv_sons, pas[i].niv_sons, 1e-3) << i;
        EXPECT_NEAR(voix.niveau(), pas[i].voix, 1e-4) << i;
        EXPECT_NEAR(sons.niveau(), pas[i].niv_sons, 1e-3) << i;
    }
    // Once the level falls under a thousandth, the meter shows nothing and stays still.
    f->moteur->niveau_micro = 0.0f;
    f->moteur->niveau_sons = 0.0f;
    // From 0.75, about 44 ticks at 0.86 are enough to pass under 0.001; after 60 the voice level
    // is near 0.00009.
    for (int i = 0; i < 60; ++i) f->maj_ui();
    EXPECT_EQ(voix.niveau(), 0.0);
    EXPECT_EQ(sons.niveau(), 0.0);
    // Only the value handed to the meter is cut to zero; the window's own level goes on shrinking
    // and stays positive.
    EXPECT_GT(f->niv_voix, 0.0);
}

TEST_F(Statut, LEtiquetteDeLaToucheDuJeu) {
    struct Cas {
        // Kept as a settings value rather than a string, so that a row can hold null as well as an
        // empty key. Both mean that push-to-talk is off.
        tam_config::Reglages ptt;
        bool enfonce;
        QString texte, style;
    };
    const std::vector<Cas> cas = {
        {"f1", false, t("ptt_on", "F1"), QString()},
        {"f1", true, t("ptt_press", "F1"), QStringLiteral("color: #46e678;")},
        {nullptr, true, t("ptt_off"), QString()},
        {"", false, t("ptt_off"), QString()},
    };
    // The same label serves every row, so the order matters: the null row follows the green one
    // and proves that the colour is removed, even with the key still marked as pressed.
    for (const Cas& c : cas) {
        f->cfg["ptt"] = c.ptt;
        f->ptt_enfonce = c.enfonce;
        f->maj_ui();
        EXPECT_EQ(ptt.text(), c.texte) << c.ptt.dump();
        EXPECT_EQ(ptt.styleSheet(), c.style) << c.ptt.dump();
    }
}

// The warnings are worked out from the three device names alone, set here without restarting the
// engine. The loop warning needs the output and the headset to be the same named device: two
// absent names do not raise it, nor does a cable as headset when the output is empty.
TEST_F(Statut, LesAvertissementsDeConfigurationUnParLigneDansLOrdre) {
    using Nom = std::optional<std::string>;
    struct Cas {
        Nom micro, sortie, casque;
        std::vector<const char*> cles;
    };
    const std::vector<Cas> cas = {
        {"Micro test", "CABLE Input", "Casque test", {}},
        {{}, "CABLE Input", "Casque test", {"alerte_sans_micro"}},    // the engine cannot start: never "coherent"
        {"CABLE Output", "CABLE Input", {}, {"alerte_micro"}},
        {"Micro test", {}, {}, {"alerte_sortie"}},
        {"Micro test", "Haut-parleurs", "Haut-parleurs", {"alerte_sortie", "alerte_boucle"}},
        {"VoiceMeeter Out", "", "CABLE Input", {"alerte_micro", "alerte_sortie"}},
        {"Micro test", "CABLE Input", "CABLE Input", {"alerte_boucle"}},
    };
    for (const Cas& c : cas) {
        f->micro_nom = c.micro;
        f->sortie_nom = c.sortie;
        f->casque_nom = c.casque;
        f->maj_alertes();
        QStringList attendu;
        for (const char* cle : c.cles) attendu << t(cle);
        if (c.cles.empty()) {
            EXPECT_EQ(alertes.text(), t("ok_config"));
            EXPECT_EQ(alertes.objectName(), QStringLiteral("ok"));
        } else {
            EXPECT_EQ(alertes.text(), attendu.join(u'\n'));
            EXPECT_EQ(alertes.objectName(), QStringLiteral("alerte"));
        }
    }
}

TEST_F(Statut, LEtatDuMoteurSurLaPageDesReglages) {
    f->maj_alertes();
    EXPECT_EQ(etat.text(), QStringLiteral("● ") + t("actif") + QStringLiteral(" — ") + t("lat") + QStringLiteral(" ≈ 12 ms"));
    EXPECT_EQ(etat.styleSheet(), QStringLiteral("color: #46e678;"));
    f->micro_nom.reset();
    // The test does not call maj_alertes again: the failed start itself has to refresh both the
    // state and the warnings.
    f->demarrer_audio(true);
    EXPECT_EQ(etat.text(), QStringLiteral("● ") + t("arret") + u'\n' + t("err_no_mic"));
    EXPECT_EQ(etat.styleSheet(), QStringLiteral("color: #ffb86b;"));
    // The warnings above it say the same.
    EXPECT_EQ(alertes.text(), t("alerte_sans_micro"));
}

// The latency can change while the stream stays open, so both displays have to follow it without a
// restart.
TEST_F(Statut, LaPuceEtLaPageSuiventLaLatenceQuandLeServeurChangeDePeriode) {
    f->maj_ui();
    f->maj_alertes();
    const QString page = QStringLiteral("● ") + t("actif") + QStringLiteral(" — ") + t("lat") + QStringLiteral(" ≈ ");
    ASSERT_EQ(chip.text(), QStringLiteral("● Audio actif  ·  12 ms"));
    // The server now runs the stream at a longer period: the watchdog's next tick tells.
    couche.latence = {0.016, 0.0213};
    // Makes the stream's callbacks look recent; otherwise the watchdog could take the stream for a
    // stalled one and open it again, which the count below forbids.
    rappels_frais(*f);
    const std::size_t ouvertures = couche.ouvertures.size();
    f->surveiller_audio();
    ASSERT_EQ(couche.ouvertures.size(), ouvertures) << "le flux a été rouvert";
    // 0.016 + 0.0213 s is 37.3 ms, shown as 37. The watchdog tick updates the page by itself,
    // while the chip waits for the next maj_ui.
    EXPECT_EQ(etat.text(), page + QStringLiteral("37 ms"));
    f->maj_ui();
    EXPECT_EQ(chip.text(), QStringLiteral("● Audio actif  ·  37 ms"));
}

TEST_F(Statut, SansLaPageDesReglagesLesAvertissementsNeTouchentRien) {
    f->lbl_alertes = nullptr;
    f->lbl_etat = nullptr;
    f->maj_alertes();
    EXPECT_TRUE(alertes.text().isEmpty());
    EXPECT_TRUE(etat.text().isEmpty());
}

// An absent name and an empty one read the same: a dash for the microphone and the output, the
// word for "none" for the headset.
TEST_F(Statut, LeResumeDesAppareils) {
    struct Cas {
        const char* langue;
        std::optional<std::string> micro, sortie, casque;
        QString texte;
    };
    const std::string trente(30, 'a');
    // One character over the limit of 30, and 32 bytes in UTF-8. The name is cut to é, 28 b and
    // the ellipsis, 30 characters in all, so the count must be in characters and not in bytes.
    const std::string trente_et_un = "é" + std::string(30, 'b');
    const std::vector<Cas> cas = {
        {"fr", "Micro test", "CABLE Input", "Casque test", QStringLiteral("Micro  Micro test\nSortie  CABLE Input\nCasque  Casque test")},
        {"fr", {}, "", {}, QStringLiteral("Micro  —\nSortie  —\nCasque  (Aucun)")},
        {"fr", trente, trente_et_un, "",
         QString::fromStdString("Micro  " + trente + "\nSortie  é" + std::string(28, 'b') + "…\nCasque  (Aucun)")},
        {"en", "Micro test", "CABLE Input", "Casque test", QStringLiteral("Mic  Micro test\nOut  CABLE Input\nHeadset  Casque test")},
        {"en", {}, "", {}, QStringLiteral("Mic  —\nOut  —\nHeadset  (None)")},
    };
    for (const Cas& c : cas) {
        tam_i18n::set_langue(c.langue);
        f->micro_nom = c.micro;
        f->sortie_nom = c.sortie;
        f->casque_nom = c.casque;
        f->maj_resume();
        EXPECT_EQ(resume.text(), c.texte) << c.langue;
    }
    // The language outlives the test, and other tests here compare with literal French texts.
    tam_i18n::set_langue("fr");
}

TEST(EtatLecture, SeulsLesSonsDeLaBibliothequeAvecDesTramesFontUneLigne) {
    const tam_config::Reglages vide = tam_config::Reglages::object();
    auto a = std::make_shared<tam_library::Son>("A/a.ogg", "/x/A/a.ogg", "A", 1, 1, vide);
    auto b = std::make_shared<tam_library::Son>("A/b.ogg", "/x/A/b.ogg", "A", 1, 1, vide);
    auto c = std::make_shared<tam_library::Son>("A/c.ogg", "/x/A/c.ogg", "A", 1, 1, vide);
    auto bip = std::make_shared<tam_audio::SourceBip>();
    // Each entry gives the source, its position and its length in frames. For a, 12000 / 48000 is
    // 0.25; c, at 50000 of 48000, is held at 1.0 with nothing left; b is dropped for its zero
    // length, which could not be divided by.
    const std::vector<tam_audio::EnCours> en_cours = {
        {a, 12000, 48000},
        {bip, 100, 24000},   // the test beep is no sound of the library
        {b, 0, 0},           // nothing to play
        {c, 50000, 48000},   // past its end
    };
    const tambrel::EtatLecture e = tambrel::etat_lecture(en_cours);
    ASSERT_EQ(e.lignes.size(), 2u);
    EXPECT_EQ(e.lignes[0].son, a);
    EXPECT_DOUBLE_EQ(e.lignes[0].avance, 0.25);
    EXPECT_DOUBLE_EQ(e.lignes[0].reste, 0.75);
    EXPECT_EQ(e.lignes[1].son, c);
    EXPECT_DOUBLE_EQ(e.lignes[1].avance, 1.0);
    EXPECT_DOUBLE_EQ(e.lignes[1].reste, 0.0);
    // The whole map is compared, so an extra entry for the beep or for b would fail too.
    EXPECT_EQ(e.progression, (std::map<std::uint64_t, double>{{a->id, 0.25}, {c->id, 1.0}}));
}

// While nothing of the window can be seen, the banner's scene, the wheel editor's breathing (the
// wheel is empty here) and the status tick stop; back in sight they go on from where they were.
TEST_F(Statut, UneFenetreQuOnNeVoitPlusArreteSesAnimationsEtLesReprendOuElleEnEtait) {
    f->show();
    // The banner and the wheel editor may not exist yet when show returns, so the event loop runs
    // until they do. The lambda below dereferences both.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f->banniere && f->editeur_roue; }, 5000));
    const auto animee = [&] {
        return std::vector<bool>{f->banniere->timer->isActive(), f->editeur_roue->respiration()->isActive(),
                                 f->timer_ui->isActive()};
    };
    const std::vector<bool> tout(3, true), rien(3, false);
    ASSERT_EQ(animee(), tout);
    struct Cas {
        const char* nom;
        std::function<void(Fenetre&)> cacher, montrer;
    };
    const Cas cas[] = {
        {"réduite", [](Fenetre& w) { w.showMinimized(); }, [](Fenetre& w) { w.showNormal(); }},
        {"cachée", [](Fenetre& w) { w.hide(); }, [](Fenetre& w) { w.show(); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.cacher(*f);
        // Lets the pending show, hide and window state events reach the window before its timers
        // are checked.
        QCoreApplication::processEvents();
        EXPECT_FALSE(f->fenetre_vue());
        EXPECT_EQ(animee(), rien);
        const std::int64_t tick = f->banniere->tick;
        const double phase = f->editeur_roue->phase();
        // Long enough for several ticks if something still ran: the scene and the breathing must
        // hold their exact values, whatever their timers report.
        QTest::qWait(200);
        EXPECT_EQ(f->banniere->tick, tick);
        EXPECT_EQ(f->editeur_roue->phase(), phase);
        c.montrer(*f);
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->fenetre_vue());
        EXPECT_EQ(animee(), tout);
        ASSERT_TRUE(QTest::qWaitFor([&] { return f->banniere->tick > tick; }, 2000));
        // The scene resumes from its stored tick and does not catch up on the time spent out of
        // sight; the margin of 3 covers ticks that pass while the test polls.
        EXPECT_LE(f->banniere->tick, tick + 3);
    }
}

} // namespace
