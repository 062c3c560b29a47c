// The accessible interface of the scroll areas (see accessibilite.h). Its children are Qt's: the
// viewport, the container of each scroll bar shown, the corner widget when shown.
#include "widgets/accessibilite.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QWidget>

namespace tam_widgets {

namespace {

class AccessibleDefilement final : public QAccessibleWidget {
public:
    explicit AccessibleDefilement(QAbstractScrollArea* zone) : QAccessibleWidget(zone, QAccessible::Client) {}

    bool isValid() const override { return QAccessibleWidget::isValid() && zone()->viewport() != nullptr; }

    int childCount() const override { return static_cast<int>(enfants().size()); }

    int indexOfChild(const QAccessibleInterface* enfant) const override {
        if (enfant == nullptr || enfant->object() == nullptr) return -1;
        return static_cast<int>(enfants().indexOf(qobject_cast<QWidget*>(enfant->object())));
    }

    // A client may ask with the count it read before a scroll bar hid.
    QAccessibleInterface* child(int index) const override {
        const QWidgetList liste = enfants();
        if (index < 0 || index >= liste.size()) return nullptr;
        return QAccessible::queryAccessibleInterface(liste.at(index));
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        if (!zone()->isVisible()) return nullptr;
        for (QWidget* w : enfants()) {
            if (QRect(w->mapToGlobal(QPoint(0, 0)), w->size()).contains(x, y))
                return QAccessible::queryAccessibleInterface(w);
        }
        return nullptr;
    }

private:
    QAbstractScrollArea* zone() const { return static_cast<QAbstractScrollArea*>(object()); }

    QWidgetList enfants() const {
        QWidgetList liste;
        QAbstractScrollArea* z = zone();
        if (QWidget* vue = z->viewport()) liste.append(vue);
        for (QScrollBar* barre : {z->horizontalScrollBar(), z->verticalScrollBar()}) {
            // A scroll bar sits in a container of its own, a child of the area.
            if (barre != nullptr && barre->isVisible() && barre->parentWidget() != nullptr &&
                barre->parentWidget() != z && barre->parentWidget()->parentWidget() == z)
                liste.append(barre->parentWidget());
        }
        if (QWidget* coin = z->cornerWidget(); coin != nullptr && coin->isVisible()) liste.append(coin);
        return liste;
    }
};

// Asked for each class of an object from the most derived up: the scroll areas are recognised by
// the two class names that Qt's own factory gives its scroll-area interface to.
QAccessibleInterface* fabrique(const QString& classe, QObject* objet) {
    if (classe != QLatin1String("QScrollArea") && classe != QLatin1String("QAbstractScrollArea")) return nullptr;
    auto* zone = qobject_cast<QAbstractScrollArea*>(objet);
    return zone != nullptr ? new AccessibleDefilement(zone) : nullptr;
}

} // namespace

void installer_accessibilite() {
    // The factory installed last is asked first.
    QAccessible::installFactory(fabrique);
}

} // namespace tam_widgets
