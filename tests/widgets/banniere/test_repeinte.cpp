// What the banner's tick costs on screen: each tick repaints only the part of the band that moves,
// and what the screen then shows is the whole frame of the new tick; while the banner cannot be
// seen it paints nothing and its scene stands still, and it goes on from that frame afterwards.
#include "outils_banniere.h"
#include "widgets/banniere/banniere.h"

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using tam_widgets::Banniere;

namespace {

constexpr int L = 1180;

// The regions of the paint events the banner receives.
struct Espion : QObject {
    std::vector<QRegion> regions;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) regions.push_back(static_cast<QPaintEvent*>(e)->region());
        return false;
    }
};

// A shown banner in scene mode, 1180 × 210, alone in its window, its first frame on screen, with a
// chip at its right end as the main window has.
struct BanniereMontree {
    tam_tests::Programme programme;
    Banniere b;
    QPushButton* chip = new QPushButton(QStringLiteral("● Actif · 10 ms"));
    Espion espion;
    BanniereMontree() {
        b.ajouter_widget(chip);
        b.resize(L, Banniere::HAUT);
        b.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&b));
        b.timer->stop();  // the test gives the ticks itself
        b.installEventFilter(&espion);
        peindre_tout();
    }
    // Paints the whole band now and forgets the events so far.
    void peindre_tout() {
        b.repaint();
        espion.regions.clear();
    }
    // One tick, and its repaint; the region painted (empty when none came).
    QRegion un_top() {
        espion.regions.clear();
        b.avancer();
        (void)QTest::qWaitFor([&] { return !espion.regions.empty(); }, 1000);
        QRegion r;
        for (const QRegion& z : espion.regions) r += z;
        return r;
    }
    // What the screen shows of the banner, and the banner's frame painted whole.
    QImage ecran() { return b.screen()->grabWindow(b.winId()).toImage().convertToFormat(QImage::Format_RGB32); }
    QImage frame() { return b.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

std::int64_t aire(const QRegion& r) {
    std::int64_t a = 0;
    for (const QRect& q : r) a += static_cast<std::int64_t>(q.width()) * q.height();
    return a;
}

} // namespace

TEST(BanniereRepeinte, UnTopNeRepeintQueCeQuiBougeEtLEcranMontreLaNouvelleImage) {
    BanniereMontree m;
    const QRect coin_chip = m.chip->geometry();
    struct Cas {
        const char* nom;
        std::int64_t depart;
        bool gyrophare; // the roof light turns on this tick
    };
    const Cas cas[] = {
        {"faisceau et lueur", 0, false},
        {"le gyrophare passe au bleu", 6, true},
        {"le gyrophare repasse au rouge", 13, true},
        {"loin dans la soirée", 1000003, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        m.b.tick = c.depart;
        m.peindre_tout();
        const QRegion zone = m.un_top();
        ASSERT_FALSE(zone.isEmpty());
        EXPECT_EQ(m.b.tick, c.depart + 1);
        // The lights move over less than half of the band (three quarters when the roof light's
        // glow turns too); the title and the chip stay as they are unless that glow turns under
        // the chip.
        EXPECT_LT(aire(zone), static_cast<std::int64_t>(L) * Banniere::HAUT * (c.gyrophare ? 3 : 2) / 4);
        EXPECT_FALSE(zone.contains(QPoint(L / 2, Banniere::HAUT / 2 - 2)));
        EXPECT_EQ(zone.intersects(coin_chip), c.gyrophare);
        // Pixel for pixel, the screen shows the frame of the new tick.
        const QImage ecran = m.ecran();
        const QImage frame = m.frame();
        ASSERT_EQ(ecran.size(), frame.size());
        int differences = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (ecran.pixel(x, y) != frame.pixel(x, y)) ++differences;
        EXPECT_EQ(differences, 0);
    }
}

TEST(BanniereRepeinte, UneBanniereQuOnNeVoitPasNePeintRienEtRepartDeSonImage) {
    BanniereMontree m;
    m.b.tick = 500;
    m.b.timer->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.b.tick >= 502; }, 2000));
    struct Cas {
        const char* nom;
        std::function<void(Banniere&)> cacher, montrer;
    };
    const Cas cas[] = {
        {"la fenêtre dit qu'on ne la voit plus", [](Banniere& b) { b.definir_visible(false); },
         [](Banniere& b) { b.definir_visible(true); }},
        {"la bannière est cachée", [](Banniere& b) { b.hide(); }, [](Banniere& b) { b.show(); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        c.cacher(m.b);
        const std::int64_t arret = m.b.tick;
        // What the last tick asked before is painted; nothing comes after.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        m.espion.regions.clear();
        EXPECT_FALSE(m.b.timer->isActive());
        QTest::qWait(250);
        EXPECT_EQ(m.b.tick, arret);
        EXPECT_TRUE(m.espion.regions.empty());
        c.montrer(m.b);
        EXPECT_TRUE(m.b.timer->isActive());
        EXPECT_EQ(m.b.timer->interval(), 40);
        // The scene goes on from the frame it stopped at.
        ASSERT_TRUE(QTest::qWaitFor([&] { return m.b.tick > arret; }, 2000));
        EXPECT_LE(m.b.tick, arret + 3);
    }
    // Hidden by both, it starts again only once both let it.
    m.b.definir_visible(false);
    m.b.hide();
    m.b.show();
    EXPECT_FALSE(m.b.timer->isActive());
    m.b.definir_visible(true);
    EXPECT_TRUE(m.b.timer->isActive());
}
