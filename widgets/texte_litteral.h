// The user's own texts (names of sounds, categories, profiles and devices, file paths, and the
// error texts that quote them) shown exactly as they are. Qt reads markup into them otherwise: a
// label or a message box takes its text for rich text as soon as it looks like some ("<b>x" shows
// a bold x, "&amp;" an ampersand), a tooltip does the same, and a menu entry or a button takes "&"
// for the mark of its shortcut.
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QEvent;
class QLabel;
class QPoint;
class QWidget;

namespace tam_widgets {

// A label that shows `texte`, and every text given to it later, as plain text.
QLabel* label_litteral(const QString& texte = {}, QWidget* parent = nullptr);

// The tooltip text that shows `texte` literally, its line breaks kept.
QString infobulle_litterale(const QString& texte);

// A widget's answer to a tooltip event whose text depends on the pointer: `texte` at the event's
// position, shown literally, or no tooltip when it gives an empty text. False for any other event,
// which the widget's own event() then handles.
bool bulle_litterale(QWidget& w, QEvent* e, const std::function<QString(const QPoint&)>& texte);

// The text of a menu entry or a button that shows `texte` literally, "&" included.
QString entree_litterale(QString texte);

// Runs a modal message box titled `titre` that shows `texte` as plain text; the button chosen.
QMessageBox::StandardButton boite_litterale(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                            const QString& texte,
                                            QMessageBox::StandardButtons boutons = QMessageBox::Ok);

} // namespace tam_widgets
