// The shared frame of the set-up dialogs (see cadre_dialogue.h).
#include "widgets/dialogues/cadre_dialogue.h"

#include "config/constantes.h"
#include "config/i18n.h"
#include "icons/dessin.h"
#include "widgets/style.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tam_widgets {

QString style_principal(int marge_horizontale) {
    return QStringLiteral("background:#5b47d6; border:1px solid #8b5cf6; font-weight:700; padding: 9px %1px;")
        .arg(marge_horizontale);
}

QString style_principal_desactivable() {
    return QStringLiteral("QPushButton { %1 }").arg(style_principal(22)) + style_desactive("QPushButton");
}

QString titre_fenetre(std::string_view cle_titre) {
    const std::string_view nom = tam_config::NOM_APP;
    return QString::fromUtf8(nom.data(), static_cast<qsizetype>(nom.size())) + QStringLiteral(" \u2014 ") +
           tam_i18n::t(cle_titre);
}

Cadre poser_cadre(QDialog& d, int largeur_min, const tam_icons::NomIcone& glyphe, const QColor& accent,
                  const QString& titre, bool titre_replie) {
    d.setMinimumWidth(largeur_min);
    Cadre c;
    c.lay = new QVBoxLayout(&d);
    c.lay->setContentsMargins(24, 22, 24, 18);
    c.lay->setSpacing(14);
    c.haut = new QHBoxLayout();
    c.haut->setSpacing(12);
    auto* icone = new QLabel();
    icone->setPixmap(tam_icons::icone_glyphe(glyphe, 30, accent).pixmap(30, 30));
    c.haut->addWidget(icone);
    c.titre = new QLabel(titre);
    c.titre->setObjectName(QStringLiteral("grand"));
    if (titre_replie) {
        c.titre->setWordWrap(true);
        c.haut->addWidget(c.titre, 1);
    } else {
        c.haut->addWidget(c.titre);
        c.haut->addStretch(1);
    }
    c.lay->addLayout(c.haut);
    return c;
}

QLabel* texte(QVBoxLayout* lay, std::string_view cle, const QString& nom_objet, const QString& style) {
    auto* l = new QLabel(tam_i18n::t(cle));
    l->setWordWrap(true);
    l->setTextFormat(Qt::RichText);
    l->setOpenExternalLinks(false);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    if (!nom_objet.isEmpty()) l->setObjectName(nom_objet);
    if (!style.isEmpty()) l->setStyleSheet(style);
    lay->addWidget(l);
    return l;
}

void rendre_principal(QPushButton* b) {
    b->setStyleSheet(style_principal(18));
    b->setCursor(Qt::PointingHandCursor);
    b->setDefault(true);
}

} // namespace tam_widgets
