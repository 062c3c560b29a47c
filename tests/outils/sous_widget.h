// Test support: where a widget is laid out, as the user sees it: what comes under it.
#pragma once

#include <QBoxLayout>
#include <QWidget>

#include <utility>
#include <vector>

namespace tam_tests {

// The widget laid out right under `w`: the next widget of the first column (a vertical box) that
// holds `w` or the row that holds it, in the layout of `w`'s parent widget. None when there is none.
inline QWidget* sous(QWidget* w) {
    QWidget* parent = w != nullptr ? w->parentWidget() : nullptr;
    if (parent == nullptr || parent->layout() == nullptr) return nullptr;
    // The layouts from the parent's down to the one that holds `w`, each with the index of the
    // item that leads to `w`.
    std::vector<std::pair<QLayout*, int>> chemin;
    const auto chercher = [w, &chemin](const auto& soi, QLayout* l) -> bool {
        for (int i = 0; i < l->count(); ++i) {
            QLayoutItem* item = l->itemAt(i);
            chemin.emplace_back(l, i);
            if (item->widget() == w) return true;
            if (item->layout() != nullptr && soi(soi, item->layout())) return true;
            chemin.pop_back();
        }
        return false;
    };
    if (!chercher(chercher, parent->layout())) return nullptr;
    for (auto it = chemin.rbegin(); it != chemin.rend(); ++it) {
        auto* boite = qobject_cast<QBoxLayout*>(it->first);
        if (boite == nullptr || boite->direction() != QBoxLayout::TopToBottom) continue;
        for (int j = it->second + 1; j < boite->count(); ++j)
            if (QWidget* suivant = boite->itemAt(j)->widget()) return suivant;
        return nullptr;
    }
    return nullptr;
}

} // namespace tam_tests
