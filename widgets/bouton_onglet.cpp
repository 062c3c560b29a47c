// The glowing category tab that accepts dropped sounds (see bouton_onglet.h).
#include "widgets/bouton_onglet.h"

#include "config/garde.h"
#include "widgets/glisser.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QEasingCurve>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QPropertyAnimation>

namespace tam_widgets {

namespace {

constexpr int ALPHA_HALO = 210;
constexpr int DUREE_ANIM_MS = 160;
// The glow of a tab under a held tile, as a multiple of HALO.
constexpr double FACTEUR_DEPOT = 1.6;
// Radius at or below which a finished animation switches the glow off.
constexpr double RAYON_ETEINT = 0.5;

QGraphicsDropShadowEffect* faire_halo(QWidget* bouton, const std::optional<QColor>& couleur) {
    QColor c = couleur.value_or(QColor::fromRgb(BoutonOnglet::COULEUR_HALO));
    c.setAlpha(ALPHA_HALO);
    auto* halo = new QGraphicsDropShadowEffect(bouton);
    halo->setOffset(0, 0);
    halo->setBlurRadius(0);
    halo->setColor(c);
    halo->setEnabled(false);
    return halo;
}

} // namespace

BoutonOnglet::BoutonOnglet(const QString& texte, const std::optional<QColor>& couleur, QWidget* parent)
    : QPushButton(texte, parent),
      _halo(faire_halo(this, couleur)),
      _anim(new QPropertyAnimation(_halo, "blurRadius", this)) {
    setGraphicsEffect(_halo);
    _anim->setDuration(DUREE_ANIM_MS);
    _anim->setEasingCurve(QEasingCurve::OutCubic);
    connect(_anim, &QPropertyAnimation::finished, this, [this] { tam_journal::garder([this] { _fin_anim(); }); });
}

void BoutonOnglet::accepter_sons(bool oui) { setAcceptDrops(oui); }

void BoutonOnglet::_animer(double fin) {
    // Stopping does not emit finished: an interrupted fade never switches the glow off.
    _anim->stop();
    _halo->setEnabled(true);
    _anim->setStartValue(_halo->blurRadius());
    _anim->setEndValue(fin);
    _anim->start();
}

void BoutonOnglet::_fin_anim() {
    if (_halo->blurRadius() <= RAYON_ETEINT) _halo->setEnabled(false);
}

void BoutonOnglet::_survol_depot(bool oui) {
    // setDown only shows the pressed look: it neither checks the tab nor emits clicked.
    setDown(oui);
    _animer(oui ? HALO * FACTEUR_DEPOT : 0.0);
}

void BoutonOnglet::enterEvent(QEnterEvent* e) {
    QPushButton::enterEvent(e);
    tam_journal::garder([this] { _animer(HALO); });
}

void BoutonOnglet::leaveEvent(QEvent* e) {
    QPushButton::leaveEvent(e);
    tam_journal::garder([this] { _animer(0.0); });
}

void BoutonOnglet::dragEnterEvent(QDragEnterEvent* e) {
    tam_journal::garder([&] {
        if (lire_son(e->mimeData(), e->source())) {
            e->acceptProposedAction();
            _survol_depot(true);
        } else {
            // Files from the desktop, a wheel slot, or a sound offered by another program.
            e->ignore();
        }
    });
}

void BoutonOnglet::dragMoveEvent(QDragMoveEvent* e) {
    tam_journal::garder([&] {
        if (lire_son(e->mimeData(), e->source())) e->acceptProposedAction();
    });
}

void BoutonOnglet::dragLeaveEvent(QDragLeaveEvent*) {
    tam_journal::garder([this] { _survol_depot(false); });
}

void BoutonOnglet::dropEvent(QDropEvent* e) {
    tam_journal::garder([&] {
        _survol_depot(false);
        const std::optional<QString> cle = lire_son(e->mimeData(), e->source());
        if (!cle) {
            // Refused before anything was taken, so the drag's source does not count it a success.
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        emit son_depose(*cle);
    });
}

} // namespace tam_widgets
