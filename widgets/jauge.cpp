// Painting of the level meter (see jauge.h).
#include "widgets/jauge.h"

#include "config/garde.h"
#include "widgets/etat.h"
#include "widgets/nombres.h"

#include <QLinearGradient>
#include <QPainter>

namespace tam_widgets {

namespace {

constexpr Rgb PISTE = {38, 43, 68};
constexpr Rgb VERT = {70, 230, 120};
constexpr Rgb JAUNE = {240, 210, 70};
constexpr Rgb ROUGE = {240, 70, 70};
constexpr double POSITION_JAUNE = 0.7;
constexpr double RAYON = 5.0;

} // namespace

Jauge::Jauge() { setFixedHeight(HAUTEUR); }

void Jauge::definir(double v) {
    niveau_ = borner01(v);
    update();
}

void Jauge::peindre(QPainter& p) const {
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(qcouleur(PISTE));
    p.drawRoundedRect(r, RAYON, RAYON);
    // Anchored to the whole track, not to the bar: a low level stays green, only a full one ends red.
    QLinearGradient degrade(QPointF(0, 0), QPointF(r.width(), 0));
    degrade.setColorAt(0.0, qcouleur(VERT));
    degrade.setColorAt(POSITION_JAUNE, qcouleur(JAUNE));
    degrade.setColorAt(1.0, qcouleur(ROUGE));
    p.setBrush(degrade);
    p.drawRoundedRect(QRectF(0, 0, r.width() * niveau_, r.height()), RAYON, RAYON);
}

void Jauge::paintEvent(QPaintEvent*) {
    tam_journal::garder([this] {
        QPainter p(this);
        peindre(p);
    });
}

} // namespace tam_widgets
