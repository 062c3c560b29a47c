// The tile grid's contents, layout and painting: tile sizes and columns from the viewport's width,
// the scroll range, the rows painted for a scroll position, the list replaced with or without its
// scroll position, the message of an empty grid, the playing progress and the flash animation.
#include "grille_outils.h"
#include "outils_peinture.h"

#include "widgets/etat.h"
#include "widgets/tuile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTimer>

#include <numeric>
#include <set>

using namespace tam_widgets;
using tam_tests::AppelTuile;
using tam_tests::CompteurPeintures;
using tam_tests::faire_son;
using tam_tests::faire_sons;
using tam_tests::FixtureGrille;
using tam_tests::peintures_en_attente;
using tam_tests::PtrSon;

namespace {

std::vector<int> de_a(int premier, int dernier) {
    std::vector<int> v(static_cast<std::size_t>(dernier - premier + 1));
    std::iota(v.begin(), v.end(), premier);
    return v;
}

struct Disposition {
    bool compact;
    int largeur;
    int tw, th, cols;
    bool grand;
};

using Grille = FixtureGrille;

} // namespace

TEST_F(Grille, LaTailleDesTuilesEtLesColonnesSuiventLaLargeurDuViewport) {
    const Disposition cas[] = {
        {false, 1149, 132, 160, 8, false}, {false, 1150, 166, 222, 6, true}, {true, 559, 104, 118, 4, false},
        {true, 560, 140, 162, 3, true},    {false, 100, 132, 160, 1, false}, {true, 60, 104, 118, 1, false},
    };
    grille.definir(faire_sons(2));
    for (const Disposition& d : cas) {
        SCOPED_TRACE(std::to_string(d.largeur) + (d.compact ? " compact" : ""));
        grille.definir_compact(d.compact);
        viewport(d.largeur, 600);
        EXPECT_EQ(grille.tw(), d.tw);
        EXPECT_EQ(grille.th(), d.th);
        EXPECT_EQ(grille.cols(), d.cols);
        EXPECT_EQ(grille.grand(), d.grand);
        // The painter is told the same mode, and the second tile sits one cell to the right or,
        // in a single column, one row down.
        const std::vector<AppelTuile> appels = peindre();
        ASSERT_EQ(appels.size(), 2u);
        EXPECT_EQ(appels[1].compact, d.compact);
        EXPECT_EQ(appels[1].grand, d.grand);
        const QRectF attendu =
            d.cols > 1 ? QRectF(6 + d.tw + GAP, 6, d.tw, d.th) : QRectF(6, 6 + d.th + GAP, d.tw, d.th);
        EXPECT_TRUE(tam_tests::proche(appels[1].r, attendu));
    }
}

TEST_F(Grille, LaDispositionSuitLaLargeurQueLaBarreDeDefilementLaisse) {
    // 1160 pixels wide: large tiles while everything fits, normal ones once the scroll bar takes
    // its share of the width.
    viewport(1160, 500);
    grille.definir(faire_sons(3));
    EXPECT_TRUE(grille.grand());
    grille.definir(faire_sons(200));
    peintures_en_attente();
    ASSERT_TRUE(grille.verticalScrollBar()->isVisible());
    EXPECT_EQ(grille.viewport()->width(), 1160 - grille.verticalScrollBar()->width());
    EXPECT_FALSE(grille.grand());
    EXPECT_EQ(grille.tw(), TW);
}

TEST_F(Grille, LaPlageDeDefilementCouvreLesRangeesEtLeSupplement) {
    grille.definir(faire_sons(25));
    viewport(1149, 500);
    // 4 rows of 8: 4 × 172 + 8 = 696 pixels of content.
    EXPECT_EQ(grille.verticalScrollBar()->minimum(), 0);
    EXPECT_EQ(grille.verticalScrollBar()->maximum(), 196);
    EXPECT_EQ(grille.verticalScrollBar()->pageStep(), 500);
    EXPECT_EQ(grille.verticalScrollBar()->singleStep(), 36);
    grille.definir({});
    EXPECT_EQ(grille.verticalScrollBar()->maximum(), 0);
}

TEST_F(Grille, SeulesLesRangeesVisiblesSontPeintesALeurPlace) {
    const std::vector<PtrSon> sons = faire_sons(30);
    grille.definir(sons);
    viewport(600, 500);  // 4 columns, 8 rows
    ASSERT_EQ(grille.cols(), 4);
    struct Cas {
        int defilement;
        std::vector<int> peints;
    };
    const Cas cas[] = {
        {0, de_a(0, 11)},     // rows 0 to 2
        {300, de_a(4, 19)},   // rows 1 to 4
        {171, de_a(0, 15)},   // row 0, out of view, is painted until its gap has passed too
        {178, de_a(4, 15)},   // rows 1 to 3
        {grille.verticalScrollBar()->maximum(), de_a(20, 29)},  // 884: the partial last row, from the left
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.defilement);
        defiler(c.defilement);
        ASSERT_EQ(defilement(), c.defilement);
        const std::vector<AppelTuile> appels = peindre();
        EXPECT_EQ(indices(appels, sons), c.peints);
        for (std::size_t k = 0; k < appels.size(); ++k) {
            const int i = c.peints[k];
            const QRectF attendu(6 + (i % 4) * 144, 6 + (i / 4) * 172 - c.defilement, 132, 160);
            EXPECT_TRUE(tam_tests::proche(appels[k].r, attendu)) << i;
            EXPECT_TRUE(tam_tests::proche(grille._rect(i), attendu)) << i;
        }
    }
}

TEST_F(Grille, DefinirGardeLeDefilementOuLeRameneDansLaNouvellePlage) {
    viewport(600, 500);
    grille.definir(faire_sons(40));  // 10 rows: maximum 10 × 172 + 8 − 500 = 1228
    defiler(900);
    grille.definir(faire_sons(40));
    EXPECT_EQ(defilement(), 900);
    grille.definir(faire_sons(16));  // 4 rows: maximum 196
    EXPECT_EQ(defilement(), 196);
    grille.definir(faire_sons(40), {}, false, false);
    EXPECT_EQ(defilement(), 0);
    defiler(700);
    grille.definir({}, QStringLiteral("rien"));
    EXPECT_EQ(defilement(), 0);
}

TEST_F(Grille, DefinirOublieLeSurvolMaisPasLeFlashNiLaProgression) {
    viewport(600, 500);
    const std::vector<PtrSon> sons = faire_sons(6);
    grille.definir(sons);
    QMouseEvent survol(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(grille.viewport(), &survol);
    ASSERT_EQ(grille.survol(), 0);
    grille.declencher(*sons[2]);
    grille.definir_lecture({{sons[2]->id, 0.25}, {sons[3]->id, 0.0}});
    // The same sounds in another order, with a category line.
    grille.definir({sons[3], sons[2], sons[0]}, {}, true);
    EXPECT_EQ(grille.survol(), -1);
    const std::vector<AppelTuile> appels = peindre();
    ASSERT_EQ(appels.size(), 3u);
    EXPECT_EQ(appels[0].son, sons[3].get());
    EXPECT_EQ(appels[0].flash, 0.0);
    EXPECT_EQ(appels[0].progression, std::optional<double>(0.0));
    EXPECT_EQ(appels[1].son, sons[2].get());
    EXPECT_EQ(appels[1].flash, 1.0);
    EXPECT_EQ(appels[1].progression, std::optional<double>(0.25));
    EXPECT_EQ(appels[2].progression, std::nullopt);
    for (const AppelTuile& a : appels) {
        EXPECT_FALSE(a.survol);
        EXPECT_TRUE(a.montrer_cat);
    }
}

TEST_F(Grille, LeModeCompactInchangeNeDisposeNiNeRepeintRien) {
    viewport(600, 500);
    grille.definir(faire_sons(30));
    defiler(400);
    peintures_en_attente();
    CompteurPeintures peintures(grille.viewport());
    grille.definir_compact(false);
    peintures_en_attente();
    EXPECT_EQ(peintures.n, 0);
    EXPECT_EQ(defilement(), 400);

    grille.definir_compact(true);
    peintures_en_attente();
    EXPECT_GE(peintures.n, 1);
    EXPECT_EQ(grille.tw(), TW_COMPACT_GRAND);
    EXPECT_EQ(grille.cols(), 3);
}

TEST_F(Grille, LaProgressionNeRepeintQueTantQueQuelqueChoseJoue) {
    viewport(600, 500);
    const std::vector<PtrSon> sons = faire_sons(4);
    grille.definir(sons);
    peintures_en_attente();
    CompteurPeintures peintures(grille.viewport());
    struct Pas {
        tam_widgets::EtatsSons lecture;
        bool repeint;
    };
    const Pas suite[] = {
        {{}, false},
        {{{sons[1]->id, 0.5}}, true},
        {{{sons[1]->id, 0.6}}, true},
        {{}, true},   // the last sound stopped: its mark goes
        {{}, false},
    };
    for (std::size_t k = 0; k < std::size(suite); ++k) {
        SCOPED_TRACE(k);
        const int avant = peintures.n;
        grille.definir_lecture(suite[k].lecture);
        peintures_en_attente();
        EXPECT_EQ(peintures.n > avant, suite[k].repeint);
        EXPECT_EQ(peindre()[1].progression,
                  suite[k].lecture.empty() ? std::nullopt : std::optional<double>(suite[k].lecture.at(sons[1]->id)));
    }
}

// A progress tick repaints only the tiles in view whose state changed: the whole tile when it
// starts or stops playing, its ring alone when its progress moved; no other tile is painted.
TEST_F(Grille, UnTopDeProgressionNeRepeintQueLesTuilesQuiChangent) {
    viewport(600, 500);
    const std::vector<PtrSon> sons = faire_sons(12);
    grille.definir(sons);
    peintures_en_attente();
    CompteurPeintures espion(grille.viewport());
    struct Pas {
        const char* nom;
        tam_widgets::EtatsSons lecture;
        std::vector<int> entieres, anneaux;
    };
    const Pas suite[] = {
        {"deux sons partent", {{sons[1]->id, 0.1}, {sons[5]->id, 0.0}}, {1, 5}, {}},
        {"l'un avance", {{sons[1]->id, 0.2}, {sons[5]->id, 0.0}}, {}, {1}},
        {"les deux avancent", {{sons[1]->id, 0.3}, {sons[5]->id, 0.1}}, {}, {1, 5}},
        {"l'un s'arrête", {{sons[1]->id, 0.3}}, {5}, {}},
        {"rien ne bouge", {{sons[1]->id, 0.3}}, {}, {}},
        {"le dernier s'arrête", {}, {1}, {}},
    };
    for (const Pas& pas : suite) {
        SCOPED_TRACE(pas.nom);
        espion.zone = QRegion();
        tam_tests::appels_tuiles.clear();
        grille.definir_lecture(pas.lecture);
        peintures_en_attente();
        std::set<const tam_library::Son*> attendus, peints;
        QRegion tuiles;
        for (const int i : pas.entieres) {
            attendus.insert(sons[static_cast<std::size_t>(i)].get());
            const QRect r = grille._rect(i).toAlignedRect();
            EXPECT_TRUE(espion.zone.contains(r)) << i;
            tuiles += r;
        }
        for (const int i : pas.anneaux) {
            attendus.insert(sons[static_cast<std::size_t>(i)].get());
            const QRect r = grille._rect(i).toAlignedRect();
            const QRegion part = espion.zone & r;
            // The ring, not the tile: its name and volume bar are not painted again.
            EXPECT_TRUE(part.contains(zone_progression(grille._rect(i), *sons[static_cast<std::size_t>(i)], false)
                                          .toAlignedRect() &
                                      r))
                << i;
            EXPECT_LT(part.boundingRect().height(), r.height() / 2) << i;
            tuiles += r;
        }
        // Nothing outside the changed tiles is painted.
        EXPECT_TRUE((espion.zone - tuiles).isEmpty());
        for (const AppelTuile& a : tam_tests::appels_tuiles) peints.insert(a.son);
        EXPECT_EQ(peints, attendus);
    }
}

TEST_F(Grille, UnSecondDeclencherRelanceLeFlashSansSecondMinuteur) {
    viewport(600, 500);
    const std::vector<PtrSon> sons = faire_sons(3);
    grille.definir(sons);
    const PtrSon cache = faire_son("absent");
    EXPECT_FALSE(grille.minuteur()->isActive());

    grille.declencher(*sons[1]);
    ASSERT_TRUE(grille.minuteur()->isActive());
    EXPECT_EQ(grille.minuteur()->interval(), 30);
    const int id_minuteur = grille.minuteur()->timerId();
    for (int k = 0; k < 7; ++k) grille._anim();
    EXPECT_NEAR(grille.flash().at(sons[1]->id), 1.0 - 7 * 0.08, 1e-9);
    // A sound that is not shown flashes all the same, on the same timer.
    grille.declencher(*cache);
    grille.declencher(*sons[1]);
    EXPECT_EQ(grille.flash().at(sons[1]->id), 1.0);
    EXPECT_EQ(grille.minuteur()->timerId(), id_minuteur);
    EXPECT_EQ(peindre()[1].flash, 1.0);

    // 1.0, 0.92 … 0.04 after the twelfth tick, gone at the thirteenth, and the timer stops then.
    for (int k = 0; k < 12; ++k) grille._anim();
    EXPECT_NEAR(grille.flash().at(sons[1]->id), 0.04, 1e-9);
    EXPECT_NEAR(peindre()[1].flash, 0.04, 1e-9);
    EXPECT_TRUE(grille.minuteur()->isActive());
    grille._anim();
    EXPECT_TRUE(grille.flash().empty());
    EXPECT_FALSE(grille.minuteur()->isActive());
    EXPECT_EQ(peindre()[1].flash, 0.0);
}

TEST_F(Grille, LeFlashSEteintDeLuiMemeSurSonMinuteur) {
    const std::vector<PtrSon> sons = faire_sons(1);
    grille.definir(sons);
    grille.declencher(*sons[0]);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grille.minuteur()->isActive(); }, 10000));
    EXPECT_TRUE(grille.flash().empty());
}

TEST_F(Grille, UnDefilementRepeint) {
    viewport(600, 500);
    grille.definir(faire_sons(40));
    peintures_en_attente();
    CompteurPeintures peintures(grille.viewport());
    defiler(36);
    peintures_en_attente();
    EXPECT_GE(peintures.n, 1);
}

TEST_F(Grille, UneGrilleVideMontreSonMessageLigneALigneEtRienDAutre) {
    viewport(600, 400);
    // A marker left from a drag over the empty grid is not drawn either.
    grille.reordonnable = true;
    ASSERT_TRUE(grille._survoler(QStringLiteral("Police/a.mp3"), QPoint(50, 50)));
    ASSERT_EQ(grille.insertion(), std::optional<int>(0));
    const QString lignes[] = {QStringLiteral("Aucun son ici"), QStringLiteral("Glissez des fichiers")};

    for (const QString& message : {lignes[0] + u'\n' + lignes[1], QString()}) {
        grille.definir({}, message);
        tam_tests::Enregistreur rec(600, 400);
        grille.viewport()->render(&rec, QPoint(), QRegion(), QWidget::RenderFlags());
        std::vector<tam_tests::Trace> textes = rec.de_sorte(tam_tests::Trace::Sorte::texte);
        if (message.isEmpty()) {
            EXPECT_TRUE(rec.traces().empty());
            continue;
        }
        ASSERT_EQ(textes.size(), 2u);
        QFont police(QStringLiteral("Segoe UI"));
        police.setPointSize(11);
        const QFontMetricsF fm(police);
        for (std::size_t k = 0; k < 2; ++k) {
            EXPECT_EQ(textes[k].texte, lignes[k]);
            EXPECT_EQ(textes[k].police.family(), QStringLiteral("Segoe UI"));
            EXPECT_EQ(textes[k].police.pointSize(), 11);
            EXPECT_EQ(textes[k].pen.color(), QColor(150, 158, 195));
            // Each line centred on its own.
            EXPECT_NEAR(textes[k].etendue().x(), (600 - fm.horizontalAdvance(lignes[k])) / 2, 1.0);
        }
        // The pair of lines centred vertically.
        const double milieu = (textes[0].etendue().y() - fm.ascent() + textes[1].etendue().y() + fm.descent()) / 2;
        EXPECT_NEAR(milieu, 200, 2.0);
        // Nothing but the two lines (no tile, no marker).
        for (const tam_tests::Trace& t : rec.traces()) EXPECT_EQ(t.sorte, tam_tests::Trace::Sorte::texte);
    }
}

TEST_F(Grille, UneBarreDeDefilementQuiChangeLaDispositionNeVaNiNeVientSansFin) {
    // Shown or hidden, the scroll bar changes the layout under it: the grid settles on one layout
    // instead of trading one for the other forever. Each case: the grid's viewport without the
    // scroll bar, and what the settled layout must be.
    class Tailles : public QObject {
    public:
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) ++n;
            return false;
        }
    } tailles;
    struct Cas {
        const char* quoi;
        int largeur, hauteur;
        int cols;
        bool grand;
    };
    const Cas cas[] = {
        // 8 normal columns whose 5 rows fit exactly; with the scroll bar, 7 columns and 6 rows.
        {"rangees justes", 1146, 868, 8, false},
        // Large tiles need the scroll bar, and without their width normal ones fit.
        {"grandes tuiles trop hautes", 1155, 900, 8, false},
    };
    grille.definir(faire_sons(40));
    const int cadre = 2 * grille.frameWidth();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        grille.resize(c.largeur + cadre, c.hauteur + cadre);
        peintures_en_attente();
        grille.viewport()->installEventFilter(&tailles);
        tailles.n = 0;
        QElapsedTimer chrono;
        chrono.start();
        while (chrono.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        grille.viewport()->removeEventFilter(&tailles);
        EXPECT_LE(tailles.n, 2);
        EXPECT_FALSE(grille.verticalScrollBar()->isVisible());
        EXPECT_EQ(grille.viewport()->width(), c.largeur);
        EXPECT_EQ(grille.cols(), c.cols);
        EXPECT_EQ(grille.grand(), c.grand);
    }
}
