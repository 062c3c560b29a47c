// Fixture of the wheel editor tests: a shown editor of 232 × 232 pixels (a wheel of radius 100
// around (116, 116), so that the centre disc ends at 40 and the slots at 108), points given by
// their direction from straight up and their distance, mouse events sent as the window would,
// and wheels filled with the test's sounds.
#pragma once

#include "sons_roue.h"

#include "config/i18n.h"
#include "widgets/roue/editeur_roue.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace tam_tests {

// 24 slots; the ones given hold a new sound named after their number ("s5" in slot 5).
inline std::vector<tam_library::PtrSon> roue_avec(std::initializer_list<int> pleines) {
    std::vector<tam_library::PtrSon> toutes(24);
    for (int c : pleines) toutes[static_cast<std::size_t>(c)] = son_roue("s" + std::to_string(c));
    return toutes;
}

class FixtureEditeur : public ::testing::Test {
protected:
    static constexpr double CX = 116;
    static constexpr double CY = 116;

    void SetUp() override {
        tam_i18n::set_langue("fr");
        editeur.setWindowFlag(Qt::FramelessWindowHint);
        editeur.resize(232, 232);
        editeur.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editeur));
        ASSERT_EQ(editeur.size(), QSize(232, 232));
    }
    void TearDown() override { editeur.hide(); }

    // The point `distance` pixels from the centre in the direction `degres`, measured clockwise
    // from straight up.
    static QPointF point(double degres, double distance) {
        const double a = degres * std::numbers::pi / 180;
        return {CX + distance * std::sin(a), CY - distance * std::cos(a)};
    }
    // The middle of slot i's content (on the page shown).
    static QPointF milieu(int i) { return point(45.0 * i, 70); }

    void souris(QEvent::Type type, QPointF pos, Qt::MouseButton bouton, Qt::MouseButtons boutons) {
        QMouseEvent e(type, pos, editeur.mapToGlobal(pos), bouton, boutons, Qt::NoModifier);
        QCoreApplication::sendEvent(&editeur, &e);
    }
    void presser(QPointF pos, Qt::MouseButton bouton = Qt::LeftButton) {
        souris(QEvent::MouseButtonPress, pos, bouton, bouton);
    }
    void deplacer(QPointF pos, Qt::MouseButtons boutons = Qt::NoButton) {
        souris(QEvent::MouseMove, pos, Qt::NoButton, boutons);
    }
    void relacher(QPointF pos, Qt::MouseButton bouton = Qt::LeftButton) {
        souris(QEvent::MouseButtonRelease, pos, bouton, Qt::NoButton);
    }
    // A left press at `pos` and a release, with moves of less than the start distance between.
    void cliquer(QPointF pos) {
        presser(pos);
        relacher(pos);
    }

    tam_widgets::EditeurRoue editeur;
};

} // namespace tam_tests
