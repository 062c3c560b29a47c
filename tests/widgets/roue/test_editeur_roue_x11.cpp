// Real drags into and out of the wheel editor on the Xvfb display, beside a tile grid: a tile
// dropped on a slot is placed there with its key, a slot dropped on another slot asks for the swap
// from inside the drag and is not emptied, and a slot dropped on the grid, which takes no slots,
// is emptied. The pointer is moved and its button held through XTEST, as a user would.
#include "tests/harness/x11_outils.h"
#include "tests/widgets/grille_outils.h"
#include "sons_roue.h"

#include "widgets/glisser.h"
#include "widgets/grille.h"
#include "widgets/roue/editeur_roue.h"

#include <QDrag>
#include <QHBoxLayout>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

using namespace tam_widgets;
using namespace std::chrono_literals;
using tam_library::PtrSon;

namespace {

class EditeurX11 : public ::testing::Test {
protected:
    void SetUp() override {
        tam_harnais::relacher_toutes_les_touches();
        auto* boite = new QHBoxLayout(&fenetre);
        boite->setContentsMargins(0, 0, 0, 0);
        boite->addWidget(grille);
        boite->addWidget(editeur);
        grille->setFixedSize(400, 400);
        editeur->setFixedSize(400, 400);
        sons = tam_tests::faire_sons(3);
        grille->definir(sons);
        roue.resize(24);
        roue[1] = tam_tests::son_roue("un");
        roue[3] = tam_tests::son_roue("trois");
        editeur->definir(roue);
        fenetre.setWindowFlag(Qt::FramelessWindowHint);
        fenetre.move(0, 0);
        fenetre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
        QTest::qWait(100);
    }
    void TearDown() override { tam_harnais::xdotool({"mouseup", "1"}); }

    // Presses at `depart`, moves to `arrivee` (global points) and lets go there, from another
    // thread, while this one runs the drag.
    static bool glisser(QPoint depart, QPoint arrivee) {
        std::atomic<bool> fini{false};
        std::thread geste([&] {
            tam_harnais::glisser({depart.x(), depart.y()}, {{depart.x(), depart.y() + 30},
                                                             {arrivee.x() - 10, arrivee.y()},
                                                             {arrivee.x(), arrivee.y()}});
            fini = true;
        });
        const bool ok = QTest::qWaitFor([&] { return fini.load(); }, 10000);
        geste.join();
        QTest::qWait(200);
        return ok;
    }

    // The middle of slot i's content on the screen (the editor's wheel has radius 184).
    QPoint case_globale(int i) const {
        const double a = i * std::numbers::pi / 4;
        const QPointF p(200 + 130 * std::sin(a), 200 - 130 * std::cos(a));
        return editeur->mapToGlobal(p.toPoint());
    }

    // What the drag under way carries, read from inside the drop.
    struct Vu {
        QStringList formats;
        QByteArray octets;
        QSizeF image;
        qreal rapport = 0;
        QPoint point_chaud;
        Qt::DropActions actions;
    };
    static Vu lire(const QObject* source, const char* format) {
        Vu v;
        if (const QDrag* drag = source->findChild<QDrag*>()) {
            v.formats = drag->mimeData()->formats();
            v.octets = drag->mimeData()->data(QString::fromLatin1(format));
            v.image = drag->pixmap().deviceIndependentSize();
            v.rapport = drag->pixmap().devicePixelRatio();
            v.point_chaud = drag->hotSpot();
            v.actions = drag->supportedActions();
        }
        return v;
    }

    QWidget fenetre;
    GrilleSons* grille = new GrilleSons;
    EditeurRoue* editeur = new EditeurRoue;
    std::vector<PtrSon> sons;
    std::vector<PtrSon> roue;
};

} // namespace

TEST_F(EditeurX11, UneTuileLacheeSurUneCaseYEstPlacee) {
    std::vector<std::pair<QString, int>> places;
    Vu vu;
    QObject::connect(editeur, &EditeurRoue::placer, [&](const QString& cle, int case_) {
        places.emplace_back(cle, case_);
        vu = lire(grille, MIME_SON);
    });
    QSignalSpy echanges(editeur, &EditeurRoue::echanger);
    // Tile 1 of the grid onto slot 6, the left one, of the first page.
    const QPoint tuile = grille->viewport()->mapToGlobal(grille->_rect(1).center().toPoint());
    ASSERT_TRUE(glisser(tuile, case_globale(6)));
    EXPECT_EQ(places, (std::vector<std::pair<QString, int>>{{QStringLiteral("Police/son 1.mp3"), 6}}));
    EXPECT_EQ(vu.formats, QStringList{QString::fromLatin1(MIME_SON)});
    EXPECT_EQ(vu.image, QSizeF(64, 64));
    EXPECT_EQ(vu.rapport, 2.0);
    EXPECT_EQ(echanges.count(), 0);
    EXPECT_FALSE(editeur->survol_depot());
}

TEST_F(EditeurX11, UneCaseLacheeSurUneAutreDemandeLEchangeSansEtreVidee) {
    std::vector<std::pair<int, int>> echanges;
    Vu vu;
    QObject::connect(editeur, &EditeurRoue::echanger, [&](int a, int b) {
        echanges.emplace_back(a, b);
        vu = lire(editeur, MIME_CASE);
        // The main window hands the new wheel back from inside the drop.
        std::swap(roue[static_cast<std::size_t>(a)], roue[static_cast<std::size_t>(b)]);
        editeur->definir(roue);
    });
    QSignalSpy vides(editeur, &EditeurRoue::vider);
    QSignalSpy joues(editeur, &EditeurRoue::jouer);
    ASSERT_TRUE(glisser(case_globale(1), case_globale(4)));
    EXPECT_EQ(echanges, (std::vector<std::pair<int, int>>{{1, 4}}));
    EXPECT_EQ(vu.formats, QStringList{QString::fromLatin1(MIME_CASE)});
    EXPECT_EQ(vu.octets, QByteArray("1"));
    EXPECT_EQ(vu.image, QSizeF(64, 64));
    EXPECT_EQ(vu.rapport, 2.0);
    EXPECT_EQ(vu.point_chaud, QPoint(32, 32));
    EXPECT_EQ(vu.actions, Qt::DropActions(Qt::MoveAction));
    EXPECT_EQ(vides.count(), 0);
    EXPECT_EQ(joues.count(), 0);
    EXPECT_EQ(editeur->toutes()[4]->nom, "un");
}

TEST_F(EditeurX11, UneCaseLacheeSurLaGrilleEstVidee) {
    grille->reordonnable = true;  // even a grid that takes sounds takes no slot
    QSignalSpy vides(editeur, &EditeurRoue::vider);
    QSignalSpy echanges(editeur, &EditeurRoue::echanger);
    QSignalSpy places(grille, &GrilleSons::reordonner);
    ASSERT_TRUE(glisser(case_globale(3), grille->viewport()->mapToGlobal(QPoint(200, 200))));
    ASSERT_EQ(vides.count(), 1);
    EXPECT_EQ(vides[0][0].toInt(), 3);
    EXPECT_EQ(echanges.count(), 0);
    EXPECT_EQ(places.count(), 0);
}
