// The choice card (see carte_choix.h).
#include "widgets/dialogues/carte_choix.h"

#include "icons/dessin.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tam_widgets {

CarteChoix::CarteChoix(const tam_icons::NomIcone& glyphe, const Rgb& couleur, const QString& titre,
                       const QString& texte, QWidget* parent)
    : QPushButton(parent) {
    setCheckable(true);
    // A card chosen with the mouse keeps the focus: Enter must still go to the dialog's default
    // button, not choose the card again.
    setAutoDefault(false);
    setCursor(Qt::PointingHandCursor);
    setObjectName(QStringLiteral("carte_choix"));
    setMinimumHeight(118);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(14, 14, 14, 12);
    v->setSpacing(6);
    auto* icone = new QLabel();
    icone->setPixmap(tam_icons::icone_glyphe(glyphe, 28, qcouleur(couleur)).pixmap(28, 28));
    auto* l_titre = new QLabel(titre);
    l_titre->setTextFormat(Qt::PlainText);
    l_titre->setWordWrap(true);
    l_titre->setStyleSheet(QStringLiteral("font-weight: 800; font-size: 14px; background: transparent;"));
    auto* l_texte = new QLabel(texte);
    l_texte->setTextFormat(Qt::PlainText);
    l_texte->setWordWrap(true);
    l_texte->setStyleSheet(QStringLiteral("color: #9aa0bd; font-size: 12px; background: transparent;"));
    v->addWidget(icone);
    v->addWidget(l_titre);
    v->addWidget(l_texte, 1);
    // A click anywhere on the card is the button's.
    for (QLabel* l : {icone, l_titre, l_texte}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace tam_widgets
