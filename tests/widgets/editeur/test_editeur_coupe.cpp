// The trim editor's model and mouse behaviour: the peak columns, the clamps of the trim and the
// power, the handle and power drags at their limits, the hover rule with its cursors, and the
// columns of a long sound computed away from the GUI thread.
#include "outils_editeur.h"

#include "widgets/editeur/editeur_coupe.h"
#include "widgets/editeur/pics_coupe.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace tam_widgets;
using tam_tests::appuyer;
using tam_tests::decode;
using tam_tests::decode_constant;
using tam_tests::glisser;
using tam_tests::relacher;
using tam_tests::secondes;
using tam_tests::souris;
using tam_tests::survoler;
using Element = EditeurCoupe::Element;

namespace {

// The sample rate links frame counts to seconds in these tests: a length of n frames is expected
// to last n / SR seconds.
constexpr int SR = tam_audio::SAMPLERATE;

// A widget of 720 × 126: its zone is (10, 8, 700, 100), centre line at 58, power lines at 33 and 83
// at 100 %; `duree` seconds of samples, the trim given.
std::unique_ptr<EditeurCoupe> editeur(double duree = 7.0, std::optional<double> debut = std::nullopt,
                                      std::optional<double> fin = std::nullopt) {
    // At the default 7 s, one second spans 100 px of the 700 px zone, so a time t lies at x = 10 +
    // 100 × t. The pointer positions in the mouse tests come from this; another duration changes
    // the scale.
    auto e = std::make_unique<EditeurCoupe>();
    e->resize(720, 126);
    e->definir(secondes(duree), SR, debut, fin);
    return e;
}

} // namespace

TEST(EditeurCoupe, UnSonDevientSeptCentsAMilleTroisCentQuatreVingtDixNeufColonnes) {
    struct Cas {
        std::size_t trames, colonnes;
    };
    // The expected counts follow from a whole step of n / 700 frames, at least 1, then n / step
    // columns, both rounded down. 1399 frames give step 1 and 1399 columns, while 1400 give step 2
    // and 700. 48000 frames give step 68, and 48000 / 68 = 705.9 leaves 705 columns.
    for (const Cas& c : {Cas{1, 1}, Cas{699, 699}, Cas{1399, 1399}, Cas{1400, 700}, Cas{2099, 1049}, Cas{48000, 705},
                        Cas{144000, 702}, Cas{480000, 700}}) {
        EditeurCoupe e;
        e.definir(decode_constant(c.trames), SR);
        EXPECT_EQ(e.pics().size(), c.colonnes) << c.trames << " trames";
        // The duration counts all the frames, including those left over after the last full
        // column.
        EXPECT_DOUBLE_EQ(e.duree(), static_cast<double>(c.trames) / SR);
    }
}

TEST(EditeurCoupe, UneColonneGardeLePlusFortDeSaSerieEtLesDernieresTramesSontLaissees) {
    // 2099 frames: step 2, 1049 columns; the frame left out holds the loudest sample of the file.
    EditeurCoupe e;
    e.definir(decode(2099,
                     [](std::size_t k) {
                         if (k == 2098) return 30000;
                         if (k == 5) return -2000;  // the magnitude counts, whatever the sign
                         return 1000;
                     }),
              SR);
    ASSERT_EQ(e.pics().size(), 1049u);
    // With step 2, column 2 covers frames 4 and 5, so it holds the magnitude 2000. Columns are
    // scaled by the loudest one kept, which makes this one 1.0 and the columns of 1000 exactly
    // 0.5.
    EXPECT_EQ(e.pics()[2], 1.0f);
    EXPECT_EQ(e.pics()[0], 0.5f);
    EXPECT_EQ(e.pics()[1048], 0.5f);
    // The peak comes from the same columns: the 30000 of frame 2098 falls outside them and must
    // not count here either, or the bars and the peak would disagree.
    EXPECT_DOUBLE_EQ(e.crete(), 2000 / 32768.0);
}

TEST(EditeurCoupe, LaCreteEstLePlusFortEchantillonSurLaPleineEchelle) {
    struct Cas {
        int valeur;
        double crete;
        float pic;
    };
    // Silence gives a peak of 1 / 32768 rather than 0, so that scaling the columns by the peak
    // never divides by zero; the columns themselves stay at 0. With 100 frames the step is 1,
    // hence frame 40 is column 40.
    for (const Cas& c : {Cas{-32768, 1.0, 1.0f}, Cas{16384, 0.5, 1.0f}, Cas{0, 1 / 32768.0, 0.0f}}) {
        EditeurCoupe e;
        e.definir(decode(100, [&](std::size_t k) { return k == 40 ? c.valeur : 0; }), SR);
        EXPECT_DOUBLE_EQ(e.crete(), c.crete) << c.valeur;
        EXPECT_EQ(e.pics()[40], c.pic) << c.valeur;
    }
}

TEST(EditeurCoupe, DefinirBorneLaCoupeDansLeSonEtGardeLaPuissanceEtLeCurseur) {
    struct Cas {
        std::optional<double> debut, fin;
        double attendu_debut, attendu_fin;
    };
    // The start is bounded to the sound first, then the end to what lies between that start and
    // the sound's end. A start of 5.0 in 3 s becomes 3.0 and takes the end with it; the pair 2.0
    // and 1.0 becomes 2.0 and 2.0, the start winning.
    for (const Cas& c : {Cas{std::nullopt, std::nullopt, 0.0, 3.0}, Cas{5.0, std::nullopt, 3.0, 3.0},
                        Cas{-1.0, 10.0, 0.0, 3.0}, Cas{2.0, 1.0, 2.0, 2.0}, Cas{0.5, 2.5, 0.5, 2.5}}) {
        EditeurCoupe e;
        // Power and play cursor are set before the sound is loaded, to show that loading resets
        // neither.
        e.definir_gain(1.4);
        e.definir_lecture(0.3);
        QSignalSpy changes(&e, &EditeurCoupe::change);
        e.definir(secondes(3.0), SR, c.debut, c.fin, QColor(10, 20, 30));
        EXPECT_DOUBLE_EQ(e.debut(), c.attendu_debut);
        EXPECT_DOUBLE_EQ(e.fin(), c.attendu_fin);
        // Loading a sound is not an edit by the user, so the trim it sets is not announced.
        EXPECT_EQ(changes.count(), 0);
        EXPECT_DOUBLE_EQ(e.gain(), 1.4);
        EXPECT_EQ(e.lecture(), 0.3);
        EXPECT_EQ(e.couleur(), QColor(10, 20, 30));
    }
}

TEST(EditeurCoupe, SansEchantillonsLaDureeEstNulleEtLaCreteReste) {
    EditeurCoupe e;
    e.definir(decode_constant(100, 16384), SR, 0.001, 0.002, QColor(1, 2, 3));
    // No colour is passed this time, which keeps the one given before. The missing samples bring
    // the duration to 0, and the trim with it, but the peak stays at 16384 / 32768.
    e.definir(nullptr, SR);
    EXPECT_TRUE(e.pics().empty());
    EXPECT_EQ(e.duree(), 0.0);
    EXPECT_EQ(e.debut(), 0.0);
    EXPECT_EQ(e.fin(), 0.0);
    EXPECT_DOUBLE_EQ(e.crete(), 0.5);
    EXPECT_EQ(e.couleur(), QColor(1, 2, 3));
}

TEST(EditeurCoupe, ValeursEtPuissanceSontBorneesSansSignalNiEcartMinimum) {
    auto e = editeur(3.0);
    QSignalSpy changes(e.get(), &EditeurCoupe::change);
    QSignalSpy gains(e.get(), &EditeurCoupe::gain_change);
    // Values set by code follow the same bounds as a load and may meet at one point; the 0.1 s gap
    // applies to drags alone.
    e->valeurs(2.0, 1.0);
    EXPECT_EQ(e->debut(), 2.0);
    EXPECT_EQ(e->fin(), 2.0);
    e->valeurs(-4.0, 9.0);
    EXPECT_EQ(e->debut(), 0.0);
    EXPECT_EQ(e->fin(), 3.0);
    // The power is bounded to 0 through 2 and otherwise kept as given: 1.234 is not rounded here,
    // whereas a drag rounds to hundredths.
    for (const auto& [g, attendu] : {std::pair{-1.0, 0.0}, std::pair{2.5, 2.0}, std::pair{1.234, 1.234}}) {
        e->definir_gain(g);
        EXPECT_EQ(e->gain(), attendu);
    }
    // Both setters stay silent, so code that answers a signal by writing values back does not set
    // off another one.
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(gains.count(), 0);
}

TEST(EditeurCoupe, LaSaturationCommenceAuDelaDeLaPleineEchelle) {
    struct Cas {
        int echantillon;
        double gain;
        bool sature;
    };
    // 19661 / 32768 is 0.6 to four decimals: 0.6 × 1.7 = 1.02; 16384 / 32768 × 2.0 is exactly 1.0.
    for (const Cas& c : {Cas{19661, 1.7, true}, Cas{16384, 2.0, false}, Cas{16384, 1.0, false}}) {
        EditeurCoupe e;
        e.definir(decode_constant(100, c.echantillon), SR);
        e.definir_gain(c.gain);
        // The comparison with full scale is strict: a peak times power of exactly 1.0 is not yet
        // distortion.
        EXPECT_EQ(e.sature(), c.sature) << c.echantillon << " × " << c.gain;
    }
}

TEST(EditeurCoupe, UnAppuiPrendLaPoigneeLaPlusProcheEtLaMetSousLePointeur) {
    struct Cas {
        double x;
        Element prise;
        double debut, fin;
    };
    // Handles at 1.0 s (x 110) and 5.0 s (x 510); the middle (x 310) goes to the start.
    for (const Cas& c : {Cas{165, Element::debut, 1.55, 5.0}, Cas{310, Element::debut, 3.0, 5.0},
                        Cas{311, Element::fin, 1.0, 3.01}, Cas{5, Element::debut, 0.0, 5.0},
                        Cas{800, Element::fin, 1.0, 7.0}}) {
        auto e = editeur(7.0, 1.0, 5.0);
        QSignalSpy changes(e.get(), &EditeurCoupe::change);
        // Height 100 is 17 px below the lower power line, outside its band, so only the handles
        // compete for the press.
        appuyer(*e, QPointF(c.x, 100));
        EXPECT_EQ(e->prise(), c.prise) << c.x;
        EXPECT_NEAR(e->debut(), c.debut, 1e-9) << c.x;
        EXPECT_NEAR(e->fin(), c.fin, 1e-9) << c.x;
        // The press alone moves the handle and announces it, once, with both ends of the trim,
        // even though one has not changed.
        ASSERT_EQ(changes.count(), 1);
        EXPECT_NEAR(changes[0][0].toDouble(), c.debut, 1e-9);
        EXPECT_NEAR(changes[0][1].toDouble(), c.fin, 1e-9);
    }
}

TEST(EditeurCoupe, LesPoigneesNeSeCroisentPasEtGardentUnDixiemeDeSeconde) {
    struct Cas {
        const char* nom;
        double duree, debut, fin;
        double x_prise, x_glisse;
        double attendu_debut, attendu_fin;
    };
    // The pointer at x 700 asks for 6.9 s and the start is held at 5.0 - 0.1 = 4.9 s. In the 0.05
    // s sound the same subtraction gives -0.05 s, so the limit itself has to be bounded to the
    // sound.
    const Cas cas[] = {
        // The start dragged past the end stops 0.1 s before it.
        {"debut au-dela de la fin", 7.0, 1.0, 5.0, 110, 700, 4.9, 5.0},
        // The end dragged before the start stops 0.1 s after it.
        {"fin avant le debut", 7.0, 1.0, 5.0, 510, 20, 1.0, 1.1},
        // On a sound shorter than the gap the handles stay at the sound's ends.
        {"son de 0,05 s, debut", 0.05, 0.0, 0.05, 10, 700, 0.0, 0.05},
        {"son de 0,05 s, fin", 0.05, 0.0, 0.05, 710, 10, 0.0, 0.05},
    };
    for (const Cas& c : cas) {
        auto e = editeur(c.duree, c.debut, c.fin);
        appuyer(*e, QPointF(c.x_prise, 100));
        glisser(*e, QPointF(c.x_glisse, 100));
        EXPECT_NEAR(e->debut(), c.attendu_debut, 1e-9) << c.nom;
        EXPECT_NEAR(e->fin(), c.attendu_fin, 1e-9) << c.nom;
    }
}

TEST(EditeurCoupe, LaPuissanceSuitLaDistanceALaLigneDuMilieu) {
    auto e = editeur();
    QSignalSpy gains(e.get(), &EditeurCoupe::gain_change);
    // The upper power line at 100 % lies at height 33, far from both handles (x 10 and 710).
    appuyer(*e, QPointF(360, 33));
    EXPECT_EQ(e->prise(), Element::gain);
    EXPECT_EQ(e->gain(), 1.0);
    // The power is the distance to height 58 divided by 25, rounded to hundredths and capped at 2:
    // height 40 gives 18 / 25 = 0.72, height 58.4 gives 0.016, hence 0.02, and height 0 would give
    // 2.32. Either side of the centre line counts alike.
    for (const auto& [y, g] : {std::pair{40.0, 0.72}, std::pair{83.0, 1.0}, std::pair{58.0, 0.0}, std::pair{0.0, 2.0},
                              std::pair{120.0, 2.0}, std::pair{58.4, 0.02}}) {
        glisser(*e, QPointF(360, y));
        EXPECT_DOUBLE_EQ(e->gain(), g) << y;
        EXPECT_DOUBLE_EQ(gains.last()[0].toDouble(), g) << y;
    }
    // One signal for the press, which left the power at 1.0, and one for each of the six moves.
    EXPECT_EQ(gains.count(), 7);
    EXPECT_EQ(e->debut(), 0.0);
    EXPECT_EQ(e->fin(), 7.0);
}

TEST(EditeurCoupe, LaBandeDeLaLigneDePuissanceSArreteADouzePixelsDesPoignees) {
    struct Cas {
        QPointF pos;
        Element prise;
    };
    // Handles at x 110 and 510; the power lines at 33 and 83, each with a band of 7 px.
    for (const Cas& c : {Cas{QPointF(300, 40), Element::gain}, Cas{QPointF(300, 26), Element::gain},
                        Cas{QPointF(320, 25.5), Element::fin}, Cas{QPointF(122, 33), Element::debut},
                        Cas{QPointF(122.5, 83), Element::gain}, Cas{QPointF(498, 33), Element::fin}}) {
        auto e = editeur(7.0, 1.0, 5.0);
        appuyer(*e, c.pos);
        EXPECT_EQ(e->prise(), c.prise) << c.pos.x() << ", " << c.pos.y();
    }
}

TEST(EditeurCoupe, SeulLeBoutonGaucheAgitEtToutRelachementFinitLeGlisser) {
    auto e = editeur(7.0, 1.0, 5.0);
    QSignalSpy changes(e.get(), &EditeurCoupe::change);
    souris(*e, QEvent::MouseButtonPress, QPointF(200, 100), Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(e->prise(), Element::aucun);
    EXPECT_EQ(changes.count(), 0);

    appuyer(*e, QPointF(200, 100));
    ASSERT_EQ(e->prise(), Element::debut);
    // Releasing a button other than the one that began the drag ends it too, so a drag cannot stay
    // stuck.
    relacher(*e, QPointF(200, 100), Qt::RightButton);
    EXPECT_EQ(e->prise(), Element::aucun);
    const double debut = e->debut();
    glisser(*e, QPointF(300, 100));
    EXPECT_EQ(e->debut(), debut);
    // The single signal is the one of the left press; the move after the release adds none.
    EXPECT_EQ(changes.count(), 1);
}

TEST(EditeurCoupe, LeSurvolMontreCeQuUnAppuiPrendraitAvecSonCurseur) {
    struct Cas {
        QPointF pos;
        Element survol;
        Qt::CursorShape curseur;
    };
    // Handles at x 110 and 114 (1.0 s and 1.04 s): within 9 px of both, the end wins.
    for (const Cas& c : {Cas{QPointF(112, 100), Element::fin, Qt::SizeHorCursor},
                        Cas{QPointF(102, 100), Element::debut, Qt::SizeHorCursor},
                        Cas{QPointF(400, 83), Element::gain, Qt::SizeVerCursor},
                        Cas{QPointF(400, 100), Element::aucun, Qt::PointingHandCursor}}) {
        auto e = editeur(7.0, 1.0, 1.04);
        survoler(*e, c.pos);
        EXPECT_EQ(e->survol(), c.survol) << c.pos.x() << ", " << c.pos.y();
        EXPECT_EQ(e->cursor().shape(), c.curseur) << c.pos.x() << ", " << c.pos.y();
    }
}

TEST(EditeurCoupe, PendantUnGlisserLeSurvolEtLeCurseurNeChangentPas) {
    auto e = editeur(7.0, 1.0, 5.0);
    survoler(*e, QPointF(110, 100));
    ASSERT_EQ(e->survol(), Element::debut);
    appuyer(*e, QPointF(110, 100));
    // This point lies on the lower power line, where a plain hover would mark the power and show
    // the vertical cursor.
    glisser(*e, QPointF(400, 83));
    EXPECT_EQ(e->survol(), Element::debut);
    EXPECT_EQ(e->cursor().shape(), Qt::SizeHorCursor);
}

TEST(EditeurCoupe, QuitterLEditeurRendLeCurseurDeLaMain) {
    auto e = editeur(7.0, 1.0, 5.0);
    survoler(*e, QPointF(510, 100));
    ASSERT_EQ(e->cursor().shape(), Qt::SizeHorCursor);
    QEvent depart(QEvent::Leave);
    QApplication::sendEvent(e.get(), &depart);
    // Leaving has to reset the cursor along with the hover: the next move over an empty area finds
    // the hover already at none, and so has no change to react to.
    EXPECT_EQ(e->survol(), Element::aucun);
    EXPECT_EQ(e->cursor().shape(), Qt::PointingHandCursor);
    // Coming back away from the handles changes no hover, and the cursor is the right one.
    survoler(*e, QPointF(300, 100));
    EXPECT_EQ(e->cursor().shape(), Qt::PointingHandCursor);
}

TEST(EditeurCoupe, SansEchantillonsLeSurvolMarqueLaFinEtLesAppuisNeFontRien) {
    EditeurCoupe e;
    e.resize(720, 126);
    e.definir(nullptr, SR);
    QSignalSpy changes(&e, &EditeurCoupe::change);
    // With a duration of 0 both handles sit at the zone's left edge, x 10. The pointer is 5 px
    // from them, and the end wins as it does whenever both are within reach.
    survoler(e, QPointF(15, 50));
    EXPECT_EQ(e.survol(), Element::fin);
    EXPECT_EQ(e.cursor().shape(), Qt::SizeHorCursor);
    appuyer(e, QPointF(15, 50));
    EXPECT_EQ(e.prise(), Element::aucun);
    EXPECT_EQ(changes.count(), 0);
}

TEST(EditeurCoupe, LesColonnesDUnSonLongArriventSansTenirLeFilDeLInterface) {
    // The length must exceed the direct computation limit, otherwise the columns would be ready
    // when the call returns and nothing would be tested here.
    const std::size_t n = EditeurCoupe::TRAMES_CALCUL_DIRECT + 4321;
    // The samples run from -9000 to 10999, so the loudest magnitude is 10999, the peak expected at
    // the end.
    const auto donnees = decode(n, [](std::size_t k) { return static_cast<int>(k % 20000) - 9000; });
    EditeurCoupe e;
    e.resize(720, 126);
    e.definir(donnees, SR, 2.0, 20.0);
    // The call returns at once: the trim is in place, the columns not yet, the peak unknown.
    EXPECT_TRUE(e.calcul_en_cours());
    EXPECT_TRUE(e.pics().empty());
    EXPECT_DOUBLE_EQ(e.duree(), static_cast<double>(n) / SR);
    EXPECT_EQ(e.debut(), 2.0);
    EXPECT_EQ(e.fin(), 20.0);
    e.definir_gain(2.0);
    EXPECT_FALSE(e.sature());

    // The wait runs the event loop, without which the finished columns could not reach the widget.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !e.calcul_en_cours(); }, 120000));
    // The same samples computed directly on this thread serve as the reference: both ways must
    // give identical columns.
    const PicsCoupe attendu = calculer_pics(*donnees);
    EXPECT_EQ(e.pics(), attendu.pics);
    EXPECT_DOUBLE_EQ(e.crete(), 10999 / 32768.0);
    EXPECT_EQ(e.debut(), 2.0);
}

TEST(EditeurCoupe, UnNouveauSonPendantLeCalculEcarteLesColonnesDuPrecedent) {
    const auto long_son = decode_constant(EditeurCoupe::TRAMES_CALCUL_DIRECT + 1, 20000);
    // Held by pointer so that the widget can be destroyed in the middle of a computation, further
    // down.
    auto e = std::make_unique<EditeurCoupe>();
    e->definir(long_son, SR);
    e->definir(decode_constant(1000, 4000), SR);
    // The second sound is short and computed directly, so nothing is pending any more, whatever
    // the first computation is doing.
    EXPECT_FALSE(e->calcul_en_cours());
    // Leaves time for a late result of the first sound to show up; 1000 columns and a peak of 4000
    // prove that it was dropped.
    QTest::qWait(200);
    EXPECT_EQ(e->pics().size(), 1000u);
    EXPECT_DOUBLE_EQ(e->crete(), 4000 / 32768.0);

    // Destroyed while a computation runs: the thread is stopped and its result never arrives.
    e->definir(long_son, SR);
    e.reset();
    // There is nothing left to check: the event loop only gets a chance to deliver a result to the
    // destroyed widget, which would show as a crash.
    QTest::qWait(50);
}
