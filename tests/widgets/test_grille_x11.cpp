// Real drags out of the tile grid on the Xvfb display: a tile dropped at a new place in its own
// reorderable grid asks for that place once, from inside the drag, with the sound's key and the
// program's drag picture; a tile of a grid that does not reorder is handed to a category tab.
// The pointer is moved and its button held through XTEST, as a user would.
#include "tests/harness/x11_outils.h"
#include "tests/widgets/grille_outils.h"
#include "widgets/bouton_onglet.h"
#include "widgets/glisser.h"
#include "widgets/grille.h"

#include <QDrag>
#include <QHBoxLayout>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace tam_widgets;
using namespace std::chrono_literals;
using tam_tests::faire_son;
using tam_tests::faire_sons;
using tam_tests::PtrSon;

namespace {

class GrilleX11 : public ::testing::Test {
protected:
    void SetUp() override {
        tam_harnais::relacher_toutes_les_touches();
        auto* boite = new QHBoxLayout(&fenetre);
        boite->setContentsMargins(0, 0, 0, 0);
        boite->addWidget(grille);
        boite->addWidget(onglet);
        grille->setFixedSize(600, 400);
        onglet->setFixedSize(120, 60);
        onglet->accepter_sons();
        sons = faire_sons(5);
        sons.insert(sons.begin(), faire_son("cri très fort", "Sirènes d'été"));
        grille->definir(sons);
        fenetre.setWindowFlag(Qt::FramelessWindowHint);
        fenetre.move(0, 0);
        fenetre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
        QTest::qWait(100);
    }
    void TearDown() override { tam_harnais::xdotool({"mouseup", "1"}); }

    // Presses at `depart`, moves to `arrivee` (global points) and lets go there, from another
    // thread, while this one runs the drag; `sonde` runs every 5 ms meanwhile.
    bool glisser(QPoint depart, QPoint arrivee, const std::function<void()>& sonde) {
        std::atomic<bool> fini{false};
        QTimer minuterie;
        QObject::connect(&minuterie, &QTimer::timeout, sonde);
        minuterie.start(5);
        std::thread geste([&] {
            tam_harnais::glisser({depart.x(), depart.y()}, {{depart.x() + 30, depart.y()},
                                                             {arrivee.x() - 10, arrivee.y()},
                                                             {arrivee.x(), arrivee.y()}});
            fini = true;
        });
        const bool ok = QTest::qWaitFor([&] { return fini.load(); }, 10000);
        geste.join();
        QTest::qWait(200);
        return ok;
    }

    QPoint global(int x, int y) const { return grille->viewport()->mapToGlobal(QPoint(x, y)); }

    QWidget fenetre;
    GrilleSons* grille = new GrilleSons;
    BoutonOnglet* onglet = new BoutonOnglet(QStringLiteral("Police"));
    std::vector<PtrSon> sons;
};

} // namespace

TEST_F(GrilleX11, UneTuileLacheeAilleursDansSaGrilleDemandeCettePlace) {
    grille->reordonnable = true;
    std::vector<QString> evenements;
    QObject::connect(grille, &GrilleSons::glisse, [&](bool actif) {
        evenements.push_back(actif ? QStringLiteral("glisse") : QStringLiteral("fin"));
    });
    QSignalSpy joues(grille, &GrilleSons::jouer);
    QString cle;
    int index = -1;
    QSizeF image;
    qreal ratio = 0;
    QPoint point_chaud;
    Qt::DropActions actions;
    QStringList formats;
    // The page's receiver replaces the list from inside the drop, as it does after a new order.
    const std::vector<PtrSon> nouvel_ordre = {sons[1], sons[2], sons[0], sons[3], sons[4], sons[5]};
    QObject::connect(grille, &GrilleSons::reordonner, [&](const QString& c, int i) {
        evenements.push_back(QStringLiteral("place"));
        cle = c;
        index = i;
        if (const QDrag* drag = grille->findChild<QDrag*>()) {
            image = drag->pixmap().deviceIndependentSize();
            ratio = drag->pixmap().devicePixelRatio();
            point_chaud = drag->hotSpot();
            actions = drag->supportedActions();
            formats = drag->mimeData()->formats();
        }
        grille->definir(nouvel_ordre);
    });
    std::vector<int> marques;
    // From the middle of tile 0 to the right half of tile 2: the place after it, index 3.
    ASSERT_TRUE(glisser(global(72, 86), global(370, 86), [&] {
        if (grille->insertion() && (marques.empty() || marques.back() != *grille->insertion()))
            marques.push_back(*grille->insertion());
    }));
    EXPECT_EQ(evenements,
              (std::vector<QString>{QStringLiteral("glisse"), QStringLiteral("place"), QStringLiteral("fin")}));
    EXPECT_EQ(cle, QString::fromUtf8("Sirènes d'été/cri très fort.mp3"));
    EXPECT_EQ(index, 3);
    ASSERT_FALSE(marques.empty());
    EXPECT_EQ(marques.back(), 3);
    EXPECT_EQ(image, QSizeF(64, 64));
    EXPECT_EQ(ratio, 2.0);
    EXPECT_EQ(point_chaud, QPoint(32, 32));
    EXPECT_EQ(actions, Qt::DropActions(Qt::CopyAction));
    EXPECT_EQ(formats, QStringList{QString::fromLatin1(MIME_SON)});
    EXPECT_EQ(joues.count(), 0);
    EXPECT_FALSE(grille->insertion());
    EXPECT_EQ(grille->items(), nouvel_ordre);
    // The drag is gone with its end.
    EXPECT_EQ(grille->findChild<QDrag*>(), nullptr);
}

TEST_F(GrilleX11, UneTuileDUneGrilleSansOrdreVaAUnOnglet) {
    QSignalSpy places(grille, &GrilleSons::reordonner);
    QSignalSpy glisses(grille, &GrilleSons::glisse);
    std::vector<QString> deposes;
    QObject::connect(onglet, &BoutonOnglet::son_depose, [&](const QString& c) { deposes.push_back(c); });
    bool marque = false;
    const QPoint cible = onglet->mapToGlobal(onglet->rect().center());
    ASSERT_TRUE(glisser(global(216, 86), cible, [&] { marque = marque || grille->insertion().has_value(); }));
    EXPECT_EQ(deposes, std::vector<QString>{QStringLiteral("Police/son 0.mp3")});
    EXPECT_EQ(glisses.count(), 2);
    EXPECT_EQ(places.count(), 0);
    EXPECT_FALSE(marque);
}
