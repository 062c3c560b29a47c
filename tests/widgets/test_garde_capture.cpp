// The guard that keeps a window's widgets away from the keys typed for a global capture: while it
// is up no key acts on the window (a focused button, a field, a shortcut), Escape only when asked;
// the release of the key that ended the capture acts on nothing once it is down, while a new press
// of that key and every other window are left alone.
#include "widgets/garde_capture.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tam_widgets;

namespace {

// A window with a focused button, a field and a window shortcut on "K"; it counts the key
// presses that reach its widgets.
struct Fenetre : QObject {
    Fenetre() {
        auto* lay = new QVBoxLayout(&w);
        lay->addWidget(bouton);
        lay->addWidget(champ);
        raccourci->setShortcut(QKeySequence(Qt::Key_K));
        w.addAction(raccourci);
        for (QWidget* x : {&w, static_cast<QWidget*>(bouton), static_cast<QWidget*>(champ)}) x->installEventFilter(this);
        w.show();
        w.activateWindow();
        bouton->setFocus();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) ++recues;
        return false;
    }
    QWidget w;
    QPushButton* bouton = new QPushButton(QStringLiteral("choisir"), &w);
    QLineEdit* champ = new QLineEdit(&w);
    QAction* raccourci = new QAction(&w);
    int recues = 0;
};

} // namespace

TEST(GardeCapture, PendantLAttenteAucuneToucheNAgitSurLaFenetre) {
    for (const bool echap : {false, true}) {
        SCOPED_TRACE(echap);
        Fenetre f;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f.w));
        GardeCapture garde(&f.w, echap);
        QSignalSpy clics(f.bouton, &QPushButton::clicked);
        QSignalSpy declenche(f.raccourci, &QAction::triggered);
        garde.lever();
        for (const Qt::Key touche : {Qt::Key_Space, Qt::Key_Return, Qt::Key_K, Qt::Key_Tab})
            QTest::keyClick(f.bouton, touche);
        QTest::keyClicks(f.champ, QStringLiteral("nk"));
        EXPECT_EQ(clics.count(), 0);
        EXPECT_EQ(declenche.count(), 0);
        EXPECT_TRUE(f.champ->text().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), f.bouton);
        EXPECT_EQ(f.recues, 0);
        // Escape reaches the window only for an owner that closes on it.
        QTest::keyClick(f.bouton, Qt::Key_Escape);
        EXPECT_EQ(f.recues > 0, echap);

        // Down, the window has its keys again.
        garde.baisser();
        QTest::keyClicks(f.champ, QStringLiteral("nk"));
        EXPECT_EQ(f.champ->text(), QStringLiteral("nk"));
        QTest::keyClick(f.bouton, Qt::Key_Space);
        EXPECT_EQ(clics.count(), 1);
    }
}

TEST(GardeCapture, LaToucheQuiFinitLaCaptureNeReappuiePasLeBouton) {
    Fenetre f;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.w));
    GardeCapture garde(&f.w);
    QSignalSpy clics(f.bouton, &QPushButton::clicked);
    garde.lever();
    // Space goes down while the capture waits; the capture answers on its release, which Qt may
    // hand to the window before or after that answer. Held long enough, the key repeats.
    QTest::keyPress(f.bouton, Qt::Key_Space);
    garde.baisser();
    QKeyEvent repetition(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QApplication::sendEvent(f.bouton, &repetition);
    QTest::keyRelease(f.bouton, Qt::Key_Space);
    EXPECT_EQ(clics.count(), 0);
    EXPECT_FALSE(f.bouton->isDown());
    // The user's next press of that key is the user's.
    QTest::keyClick(f.bouton, Qt::Key_Space);
    EXPECT_EQ(clics.count(), 1);

    // A release that went to another window: the next press is the user's too.
    garde.lever();
    QTest::keyPress(f.bouton, Qt::Key_Space);
    garde.baisser();
    QTest::keyClick(f.bouton, Qt::Key_Space);
    EXPECT_EQ(clics.count(), 2);
}

TEST(GardeCapture, LesAutresFenetresGardentLeursTouches) {
    Fenetre gardee, autre;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&autre.w));
    GardeCapture garde(&gardee.w);
    garde.lever();
    QTest::keyClicks(autre.champ, QStringLiteral("nk"));
    EXPECT_EQ(autre.champ->text(), QStringLiteral("nk"));
    QSignalSpy clics(autre.bouton, &QPushButton::clicked);
    QTest::keyClick(autre.bouton, Qt::Key_Space);
    EXPECT_EQ(clics.count(), 1);
}
