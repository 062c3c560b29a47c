// Whether a window shows its texts whole: every visible label, button, line edit placeholder and
// list text has at least the room that its text needs (the height a wrapped label needs at its
// width), no part of any widget is cut off by a parent other than a scroll area's viewport (what
// a scroll area hides can be scrolled into view), and no two texts overlap. Each check gives the faults
// it found, one readable line each, so that a failed test says which text and why.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QWidget>

#include <string>
#include <vector>

namespace tam_tests {

// Lets the layouts of `fenetre` settle: the posted layout requests and resizes, several rounds
// (a layout that changes a minimum size asks for another round).
inline void poser_mise_en_page(QWidget& fenetre) {
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (QLayout* l = fenetre.layout()) l->activate();
        QCoreApplication::processEvents();
    }
}

// The text that `w` shows, empty for a widget that shows none. The line edit inside a list or a
// spin box is that widget's own part and counts with it.
inline QString texte_montre(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        if (qobject_cast<const QComboBox*>(w->parentWidget()) || qobject_cast<const QAbstractSpinBox*>(w->parentWidget()))
            return {};
        return e->text().isEmpty() ? e->placeholderText() : e->text();
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) return c->currentText();
    return {};
}

inline std::string decrire(const QWidget* w) {
    const QString nom = w->objectName().isEmpty() ? QString() : QStringLiteral("#") + w->objectName();
    return std::string(w->metaObject()->className()) + nom.toStdString() + " « " + texte_montre(w).toStdString() + " »";
}

inline std::string decrire(const QRect& r) {
    return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + " × " +
           std::to_string(r.height()) + ")";
}

// The text widgets of `fenetre` that can be seen (shown, with every parent shown).
inline std::vector<const QWidget*> textes_visibles(const QWidget& fenetre) {
    std::vector<const QWidget*> r;
    for (const QWidget* w : fenetre.findChildren<QWidget*>()) {
        if (w->window() != &fenetre || !w->isVisible() || texte_montre(w).isEmpty()) continue;
        r.push_back(w);
    }
    return r;
}

// Whether `a` is a scroll area's viewport: what it hides of its content can be scrolled to.
inline bool vue_defilante(const QWidget* a) {
    const auto* zone = qobject_cast<const QAbstractScrollArea*>(a->parentWidget());
    return zone != nullptr && zone->viewport() == a;
}

// The rectangle of `w` in its window's coordinates, and the part of it that its parents let be
// seen; `coupe` tells whether a parent that is no scroll area's viewport cuts some of it off.
struct Place {
    QRect entiere;
    QRect visible;
    bool coupe = false;
};

inline Place place(const QWidget* w) {
    const QWidget* fenetre = w->window();
    Place p;
    p.entiere = QRect(w->mapTo(fenetre, QPoint(0, 0)), w->size());
    p.visible = p.entiere;
    for (const QWidget* a = w->parentWidget(); a != nullptr; a = a->parentWidget()) {
        const QRect ra = a->isWindow() ? QRect(QPoint(0, 0), a->size()) : QRect(a->mapTo(fenetre, QPoint(0, 0)), a->size());
        const QRect reste = p.visible.intersected(ra);
        if (reste != p.visible && !vue_defilante(a)) p.coupe = true;
        p.visible = reste;
        if (a->isWindow()) break;
    }
    return p;
}

// The width that a line edit leaves to its text: its contents less its padding, its text margins,
// the two pixels it keeps at each end and the side buttons (clear, actions) that it shows.
inline int largeur_texte(const QLineEdit* e) {
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.rect = e->rect();
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
    r = r.marginsRemoved(e->textMargins());
    for (const QToolButton* b : e->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
        if (!b->isVisibleTo(e)) continue;
        if (b->geometry().center().x() < r.center().x()) r.setLeft(std::max(r.left(), b->geometry().right() + 1));
        else r.setRight(std::min(r.right(), b->geometry().left() - 1));
    }
    return r.width() - 4;
}

// The width that a list leaves to its current text.
inline int largeur_texte(const QComboBox* c) {
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.currentText = c->currentText();
    opt.currentIcon = c->itemIcon(c->currentIndex());
    opt.iconSize = c->iconSize();
    opt.subControls = QStyle::SC_All;
    const QRect champ = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    const int icone = opt.currentIcon.isNull() ? 0 : opt.iconSize.width() + 4;
    return champ.width() - 2 - icone;
}

// What `w` lacks to show its text whole, empty when it lacks nothing.
inline std::string manque(const QWidget* w) {
    const QSize t = w->size();
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->wordWrap()) {
            const int h = l->heightForWidth(t.width());
            if (t.height() < h) return "needs " + std::to_string(h) + " px of height at its width";
            return {};
        }
        const QSize s = l->sizeHint();
        if (t.width() < s.width() || t.height() < s.height())
            return "needs " + std::to_string(s.width()) + " × " + std::to_string(s.height());
        return {};
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        const QSize s = b->sizeHint();
        if (t.width() < s.width() || t.height() < s.height())
            return "needs " + std::to_string(s.width()) + " × " + std::to_string(s.height());
        return {};
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        if (t.height() < e->sizeHint().height()) return "needs " + std::to_string(e->sizeHint().height()) + " px of height";
        // The typed text scrolls in its field; the placeholder must be whole.
        if (!e->text().isEmpty()) return {};
        const int besoin = e->fontMetrics().horizontalAdvance(e->placeholderText());
        const int place = largeur_texte(e);
        if (besoin > place) return "placeholder needs " + std::to_string(besoin) + " px, has " + std::to_string(place);
        return {};
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        if (t.height() < c->sizeHint().height()) return "needs " + std::to_string(c->sizeHint().height()) + " px of height";
        const int besoin = c->fontMetrics().horizontalAdvance(c->currentText());
        const int place = largeur_texte(c);
        if (besoin > place) return "text needs " + std::to_string(besoin) + " px, has " + std::to_string(place);
    }
    return {};
}

// The texts of `fenetre` that are cut: too little room, or cut off by a parent; and the other
// widgets (a drawing, a list) that a parent cuts off, which hides part of what they show.
inline std::vector<std::string> textes_coupes(const QWidget& fenetre) {
    std::vector<std::string> fautes;
    for (const QWidget* w : textes_visibles(fenetre)) {
        const std::string m = manque(w);
        if (!m.empty()) fautes.push_back(decrire(w) + " " + decrire(place(w).entiere) + ": " + m);
    }
    for (const QWidget* w : fenetre.findChildren<QWidget*>()) {
        if (w->window() != &fenetre || !w->isVisible()) continue;
        const Place p = place(w);
        if (p.coupe) fautes.push_back(decrire(w) + " " + decrire(p.entiere) + ": only " + decrire(p.visible) + " can be seen");
    }
    return fautes;
}

// The pairs of texts of `fenetre` that overlap where they can be seen (a text inside another
// widget's text, such as the labels of a card that is a button, is that widget's own).
inline std::vector<std::string> textes_chevauches(const QWidget& fenetre) {
    std::vector<std::string> fautes;
    const std::vector<const QWidget*> textes = textes_visibles(fenetre);
    for (std::size_t i = 0; i < textes.size(); ++i) {
        for (std::size_t j = i + 1; j < textes.size(); ++j) {
            const QWidget* a = textes[i];
            const QWidget* b = textes[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            const QRect commun = place(a).visible.intersected(place(b).visible);
            if (!commun.isEmpty()) fautes.push_back(decrire(a) + " and " + decrire(b) + " overlap in " + decrire(commun));
        }
    }
    return fautes;
}

} // namespace tam_tests
