// The user's texts shown literally (see texte_litteral.h).
#include "widgets/texte_litteral.h"

#include "config/garde.h"

#include <QHelpEvent>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>

namespace tam_widgets {

QLabel* label_litteral(const QString& texte, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(texte);
    return l;
}

QString infobulle_litterale(const QString& texte) {
    // A tooltip has no text format of its own: a text that does not look like rich text shows as
    // it is, one that does is handed over as rich text that says it literally, its blanks and line
    // breaks kept as a plain tooltip keeps them.
    if (!Qt::mightBeRichText(texte)) return texte;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + texte.toHtmlEscaped() + QStringLiteral("</p>");
}

bool bulle_litterale(QWidget& w, QEvent* e, const std::function<QString(const QPoint&)>& texte) {
    if (e->type() != QEvent::ToolTip) return false;
    tam_journal::garder([&] {
        auto* aide = static_cast<QHelpEvent*>(e);
        const QString t = texte(aide->pos());
        if (t.isEmpty()) {
            QToolTip::hideText();
            e->ignore();
        } else {
            QToolTip::showText(aide->globalPos(), infobulle_litterale(t), &w);
        }
    });
    return true;
}

QString entree_litterale(QString texte) { return texte.replace(u'&', QStringLiteral("&&")); }

QMessageBox::StandardButton boite_litterale(QWidget* parent, QMessageBox::Icon icone, const QString& titre,
                                            const QString& texte, QMessageBox::StandardButtons boutons) {
    QMessageBox box(icone, titre, texte, boutons, parent);
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace tam_widgets
