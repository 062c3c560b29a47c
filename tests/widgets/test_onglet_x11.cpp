// A real drag inside the program, on the Xvfb display: a sound dragged from a tile onto a category
// tab is handed over once, with its key unchanged; a tab that takes no sounds hands over nothing.
// The pointer is moved and its button held through XTEST, as a user would.
#include "tests/harness/x11_outils.h"
#include "widgets/bouton_onglet.h"
#include "widgets/glisser.h"

#include <QDrag>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace tam_widgets;
using namespace std::chrono_literals;

namespace {

const QString CLE = QString::fromUtf8("Sirènes d'été/Femme/cri très fort.mp3");

// A tile that starts a drag of its sound when pressed, as the grid does.
class Source : public QLabel {
public:
    Source() : QLabel(QStringLiteral("son")) { setFixedSize(120, 60); }

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* drag = new QDrag(this);
        drag->setMimeData(donnees_son(CLE).release());
        drag->exec(Qt::CopyAction);
    }
};

class GlisserX11 : public ::testing::Test {
protected:
    void SetUp() override {
        tam_harnais::relacher_toutes_les_touches();
        auto* boite = new QHBoxLayout(&fenetre);
        boite->addWidget(source);
        boite->addWidget(accepte);
        boite->addWidget(refuse);
        accepte->accepter_sons();
        accepte->setFixedSize(120, 60);
        refuse->setFixedSize(120, 60);
        fenetre.setWindowFlag(Qt::FramelessWindowHint);
        fenetre.move(0, 0);
        fenetre.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenetre));
        QTest::qWait(100);
    }
    void TearDown() override { tam_harnais::xdotool({"mouseup", "1"}); }

    // Presses on the tile, moves onto `cible` and lets go there, from another thread, while this
    // one runs the drag. Notes whether `cible` was seen down while the sound was held over it.
    bool deposer_sur(QWidget* cible, BoutonOnglet* observe) {
        const QPoint depart = source->mapToGlobal(source->rect().center());
        const QPoint arrivee = cible->mapToGlobal(cible->rect().center());
        std::atomic<bool> fini{false};
        std::atomic<bool> vu_enfonce{false};
        QTimer sonde;
        QObject::connect(&sonde, &QTimer::timeout, [&] {
            if (observe->isDown()) vu_enfonce = true;
        });
        sonde.start(5);
        std::thread geste([&] {
            tam_harnais::glisser({depart.x(), depart.y()},
                                 {{arrivee.x() - 10, arrivee.y()}, {arrivee.x(), arrivee.y()}});
            fini = true;
        });
        const bool ok = QTest::qWaitFor([&] { return fini.load(); }, 10000);
        geste.join();
        QTest::qWait(200);
        return ok && vu_enfonce;
    }

    QWidget fenetre;
    Source* source = new Source;
    BoutonOnglet* accepte = new BoutonOnglet(QStringLiteral("Police"));
    BoutonOnglet* refuse = new BoutonOnglet(QStringLiteral("Récents"));
};

} // namespace

TEST_F(GlisserX11, UnSonLacheSurUnOngletEstRemisUneFoisAvecSaCle) {
    std::vector<QString> deposes;
    bool enfonce_au_depot = true;
    double halo_au_depot = -1;
    QObject::connect(accepte, &BoutonOnglet::son_depose, [&](const QString& cle) {
        deposes.push_back(cle);
        enfonce_au_depot = accepte->isDown();
        halo_au_depot = accepte->_anim->endValue().toDouble();
    });
    EXPECT_TRUE(deposer_sur(accepte, accepte));
    EXPECT_EQ(deposes, std::vector<QString>{CLE});
    // Released: no longer down, the glow fading (the pointer resting on the tab then lights it
    // as any hover does).
    EXPECT_FALSE(enfonce_au_depot);
    EXPECT_EQ(halo_au_depot, 0.0);
    EXPECT_FALSE(accepte->isDown());
    EXPECT_FALSE(accepte->isChecked());
}

TEST_F(GlisserX11, UnOngletQuiNePrendPasDeSonsNeRemetRien) {
    QSignalSpy deposes(refuse, &BoutonOnglet::son_depose);
    EXPECT_FALSE(deposer_sur(refuse, refuse));
    EXPECT_EQ(deposes.count(), 0);
    EXPECT_FALSE(refuse->isDown());
}
