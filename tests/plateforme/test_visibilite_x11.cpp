// The visibility watch on the Xvfb display (no window manager): a window covered whole by another
// counts as unseen, half covered or uncovered as seen, unmapped as unseen; each change is told
// once, from the event loop.
#include "plateforme/visibilite.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using tam_plateforme::VeilleVisibilite;

namespace {

// Places real Qt windows over one another and compares what VeilleVisibilite reports with what the
// overlap should give. Each test builds its own QApplication from these variables, which sit at
// namespace scope because Qt keeps referring to them. Changes are delivered while qWaitFor or
// qWait runs the event loop, so the checks of a change follow a wait.
int argc_ = 1;
char nom_[] = "test_visibilite_x11";
char* argv_[] = {nom_, nullptr};

QWidget* fenetre(QRect ou) {
    auto* w = new QWidget(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    w->setGeometry(ou);
    w->setStyleSheet(QStringLiteral("background: #336;"));
    return w;
}

} // namespace

TEST(VeilleVisibilite, UneFenetreCouverteEntierementNeSeVoitPlusEtSeRevoitDecouverte) {
    QApplication app(argc_, argv_);
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    std::unique_ptr<QWidget> a(fenetre(QRect(200, 200, 300, 200)));
    a->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(a.get()));
    std::vector<bool> changes;
    VeilleVisibilite veille(static_cast<tam_plateforme::IdFenetre>(a->winId()), [&](bool v) { changes.push_back(v); });
    ASSERT_TRUE(veille.active());
    EXPECT_TRUE(veille.visible());

    struct Pas {
        const char* nom;
        QRect couvre;  // empty: nothing over the window
        bool visible;
    };
    // The watched window spans x 200 to 500 and y 200 to 400. The first cover starts at x 350 and
    // leaves its left half in sight; the second spans x 150 to 650 and y 150 to 550 and hides it
    // whole.
    const Pas suite[] = {
        {"à moitié couverte", QRect(350, 150, 300, 300), true},
        {"couverte entièrement", QRect(150, 150, 500, 400), false},
        {"découverte", QRect(), true},
        {"couverte de nouveau", QRect(100, 100, 600, 400), false},
    };
    std::unique_ptr<QWidget> dessus;
    for (const Pas& p : suite) {
        SCOPED_TRACE(p.nom);
        const std::size_t avant = changes.size();
        // The first step stays visible and expects no callback; the other three flip the state and
        // expect one each.
        const bool change = p.visible != veille.visible();
        dessus.reset();
        if (!p.couvre.isEmpty()) {
            dessus.reset(fenetre(p.couvre));
            dessus->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(dessus.get()));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return veille.visible() == p.visible; }, 3000));
        // The state already matches here; running the loop a little longer lets a duplicate notice
        // or a flip back show up.
        QTest::qWait(100);
        EXPECT_EQ(veille.visible(), p.visible);
        EXPECT_EQ(veille.couverte(), !p.visible);
        // Covering a window does not unmap it, so this stays true even in the steps where the
        // window is unseen.
        EXPECT_TRUE(veille.montree());
        EXPECT_EQ(changes.size(), avant + (change ? 1 : 0));
        if (change && !changes.empty()) {
            EXPECT_EQ(changes.back(), p.visible);
        }
    }
    dessus.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return veille.visible(); }, 3000));
    // Unmapped, the window is not seen; shown again, it is.
    a->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !veille.visible(); }, 3000));
    EXPECT_FALSE(veille.montree());
    a->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return veille.visible(); }, 3000));
}

TEST(VeilleVisibilite, UneFenetreInconnueNEstPasSurveilleeEtCompteCommeVue) {
    QApplication app(argc_, argv_);
    bool appele = false;
    VeilleVisibilite veille(0x7fffff01, [&](bool) { appele = true; });
    EXPECT_FALSE(veille.active());
    EXPECT_TRUE(veille.visible());
    QTest::qWait(50);
    EXPECT_FALSE(appele);
}
