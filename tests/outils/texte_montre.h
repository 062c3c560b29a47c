// Test support: what a widget really shows of its text, as the user reads it. A label (a tooltip
// and a message box show theirs in one) is read back from the document Qt laid out, so markup that
// Qt took for formatting is gone from it; a menu entry or a button loses the "&" that marks its
// shortcut, as drawn.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolTip>

namespace tam_tests {

// The text `l` shows, its line breaks as "\n".
inline QString texte_montre(QLabel& l) {
    const Qt::TextInteractionFlags avant = l.textInteractionFlags();
    l.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    QKeyEvent tout(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(&l, &tout);
    QString s = l.selectedText();
    l.setTextInteractionFlags(avant);
    s.replace(QChar::ParagraphSeparator, u'\n');
    s.replace(QChar::LineSeparator, u'\n');
    s.replace(QChar::Nbsp, u' ');
    return s;
}

// The text a tooltip of `texte` shows.
inline QString infobulle_montree(const QString& texte) {
    QWidget porteur;
    QToolTip::showText(QPoint(10, 10), texte, &porteur);
    QString s;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<QLabel*>(w); l && w->inherits("QTipLabel") && w->isVisible()) s = texte_montre(*l);
    QToolTip::hideText();
    return s;
}

// The text of the message box `boite`.
inline QString texte_montre(QMessageBox& boite) {
    auto* l = boite.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    return l != nullptr ? texte_montre(*l) : QString();
}

// The text the entry `a` of `menu` shows, as the accessibility layer reads it drawn.
inline QString texte_montre(QMenu& menu, QAction* a) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&menu);
    const int n = menu.actions().indexOf(a);
    if (i == nullptr || n < 0 || n >= i->childCount()) return QString();
    return i->child(n)->text(QAccessible::Name);
}

// The text the button `b` shows.
inline QString texte_montre(QAbstractButton& b) {
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&b);
    return i != nullptr ? i->text(QAccessible::Name) : QString();
}

} // namespace tam_tests
