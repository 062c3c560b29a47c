// The accessible interface of the scroll areas: a screen reader that asks for a child with the
// count it read before a scroll bar hid gets nothing, and the children it can reach are the
// viewport and the shown scroll bars' containers, as Qt lists them.
#include "widgets/accessibilite.h"
#include "widgets/entrees_fixes.h"
#include "widgets/grille.h"

#include <QAccessible>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

TEST(Accessibilite, UnIndexHorsDesEnfantsDUneZoneDefilanteNeDonneRienApresQuUneBarreSEstCachee) {
    tam_widgets::installer_accessibilite();
    // The kinds of scroll area the window holds: a plain one (the settings page, the right
    // panel), the category strip, the tile grid.
    struct Cas {
        const char* nom;
        std::function<QAbstractScrollArea*()> faire;
    };
    const Cas cas[] = {
        {"zone", [] { return new QScrollArea; }},
        {"bande", [] { return new tam_widgets::DefilHorizontal; }},
        {"grille", [] { return new tam_widgets::GrilleSons; }},
    };
    for (const Cas& c : cas) {
        std::unique_ptr<QAbstractScrollArea> zone(c.faire());
        zone->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        zone->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        zone->resize(300, 200);
        zone->show();
        QApplication::processEvents();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(zone.get());
        ASSERT_NE(iface, nullptr) << c.nom;
        ASSERT_EQ(iface->childCount(), 2) << c.nom;
        QAccessibleInterface* barre = iface->child(1);
        ASSERT_NE(barre, nullptr) << c.nom;
        EXPECT_EQ(iface->indexOfChild(barre), 1) << c.nom;
        EXPECT_EQ(iface->child(0)->object(), zone->viewport()) << c.nom;

        // The bar hides (a shorter list, a page left): the count read before is one too many.
        zone->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QApplication::processEvents();
        EXPECT_EQ(iface->childCount(), 1) << c.nom;
        for (const int index : {1, 2, 1000, -1}) EXPECT_EQ(iface->child(index), nullptr) << c.nom << " " << index;
        EXPECT_EQ(iface->indexOfChild(barre), -1) << c.nom;
        EXPECT_EQ(iface->child(0)->object(), zone->viewport()) << c.nom;
    }
}

} // namespace
