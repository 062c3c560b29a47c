// The shared frame of the set-up dialogs (see cadre_dialogue.h).
#include "widgets/dialogues/cadre_dialogue.h"

#include "config/constantes.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "icons/dessin.h"
#include "widgets/style.h"

#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tam_widgets {

namespace {

// Follows the content of one dialog (see suivre_contenu). Qt sets a window's minimum from its
// layout, but with an explicit minimum width it never widens it, and it counts a wrapped label at
// its smallest: a line shown later squeezes every row instead of making the dialog taller.
class SuiviContenu final : public QObject {
public:
    SuiviContenu(QDialog& d, int largeur_min) : QObject(&d), d_(d), largeur_min_(largeur_min) {
        d.setMinimumWidth(largeur_min);
        d.installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != &d_) return false;
        const QEvent::Type type = e->type();
        if (type == QEvent::Polish) {
            tam_journal::garder([this] { poser_largeur(); });
        } else if (d_.isVisible() &&
                   (type == QEvent::LayoutRequest || type == QEvent::Resize || type == QEvent::Show)) {
            tam_journal::garder([&] { ajuster(type == QEvent::LayoutRequest); });
        }
        return false;
    }

    // The least size that shows the whole content; a change of that content (`contenu`) also
    // brings the height back to what it needs, where a resize only keeps it from going below.
    void ajuster(bool contenu) {
        QLayout* l = d_.layout();
        if (l == nullptr || en_cours_) return;
        en_cours_ = true;
        l->activate();
        const int largeur = std::max(largeur_min_, l->totalMinimumSize().width());
        if (d_.minimumWidth() != largeur) d_.setMinimumWidth(largeur);
        const int hauteur = l->hasHeightForWidth() ? l->totalHeightForWidth(d_.width()) : l->totalSizeHint().height();
        if (d_.minimumHeight() != hauteur) d_.setMinimumHeight(hauteur);
        if (contenu && d_.height() != hauteur) d_.resize(d_.width(), hauteur);
        en_cours_ = false;
    }

private:
    // Before the first size is taken: the layout's own width is at least the dialog's least
    // width (a strut, which adds no spacing), so that Qt measures the wrapped texts at the width
    // the dialog opens with. Measured at a narrower width they would leave empty room, which
    // the next line shown would take back, moving every row.
    void poser_largeur() {
        auto* boite = qobject_cast<QBoxLayout*>(d_.layout());
        if (boite == nullptr || strut_pose_) return;
        strut_pose_ = true;
        const QMargins m = boite->contentsMargins();
        boite->addStrut(largeur_min_ - m.left() - m.right());
    }

    QDialog& d_;
    const int largeur_min_;
    bool en_cours_ = false;
    bool strut_pose_ = false;
};

} // namespace

void suivre_contenu(QDialog& d, int largeur_min) { new SuiviContenu(d, largeur_min); }

void ajuster_au_contenu(QDialog& d) {
    for (QObject* o : d.children()) {
        if (auto* suivi = dynamic_cast<SuiviContenu*>(o)) {
            suivi->ajuster(true);
            return;
        }
    }
    d.adjustSize();
}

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
    suivre_contenu(d, largeur_min);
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
