// The refusal line of a key capture (see refus_touche.h).
#include "widgets/refus_touche.h"

#include "widgets/texte_litteral.h"

#include <QLabel>

namespace tam_widgets {

QLabel* ligne_refus_touche() {
    QLabel* l = label_litteral();
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("color: #ffb02e; font-weight: 700;"));
    l->hide();
    return l;
}

void dire_refus(QLabel* ligne, const std::optional<QString>& refus) {
    if (ligne == nullptr) return;
    ligne->setText(refus.value_or(QString()));
    ligne->setVisible(refus.has_value());
}

} // namespace tam_widgets
