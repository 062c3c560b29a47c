// The now-playing panel (see panneau_lecture.h).
#include "widgets/dialogues/panneau_lecture.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "icons/dessin.h"
#include "widgets/etat.h"
#include "widgets/peintres_tuile.h"
#include "widgets/texte_litteral.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tam_widgets {

namespace {

// Lists the sounds being played, one row each, with name, time left, progress and a stop cross.
// definir replaces the whole list and requests a repaint; the panel computes no progress itself.
// Hover, click and tooltip all turn a position into a row through _ligne_at, which has to agree
// with the rows peindre draws. A click on a cross only emits arreter: the row stays until definir
// is called with a new list.
QFont police(int points, QFont::Weight poids = QFont::Normal) {
    QFont f(QStringLiteral("Segoe UI"), points);
    f.setWeight(poids);
    return f;
}

} // namespace

PanneauLecture::PanneauLecture() {
    // Without tracking, Qt sends move events only while a button is held, and the cross would not
    // react to hovering.
    setMouseTracking(true);
    // Leaves room for at least one whole row, which _ligne_at requires before it reports a hit.
    setMinimumHeight(LIGNE + 6);
}

void PanneauLecture::definir(std::vector<LigneLecture> items) {
    // Going from empty to empty changes nothing on screen. A non-empty list is repainted even with
    // the same sounds, since their progress moves.
    if (items.empty() && items_.empty()) return;
    items_ = std::move(items);
    update();
}

int PanneauLecture::_ligne_at(double y) const {
    // Rounded down, not truncated: a position just above the panel gives -1, where a plain
    // conversion would give row 0. The bounds are tested before the conversion to int.
    const double i = std::floor(y / LIGNE);
    if (i < 0 || i >= static_cast<double>(items_.size())) return -1;
    const int n = static_cast<int>(i);
    // A row cut by the bottom edge does not count as hit.
    return (n + 1) * LIGNE <= height() ? n : -1;
}

QString PanneauLecture::temps_restant(double secondes) {
    // Truncated toward zero as the engine's count of frames left; a value that is no number shows 0.
    const std::int64_t s = std::isfinite(secondes) ? static_cast<std::int64_t>(std::trunc(secondes)) : 0;
    // The seconds are padded to two digits: 125.9 becomes 125, shown as "2:05".
    return QStringLiteral("%1:%2")
        .arg(tam_texte::division_entiere(s, 60))
        .arg(tam_texte::modulo(s, 60), 2, 10, QLatin1Char('0'));
}

void PanneauLecture::mouseMoveEvent(QMouseEvent* e) {
    tam_journal::garder([&] {
        const QPointF pos = e->position();
        // Only the strip of ZONE_ARRET pixels at the right edge reacts; elsewhere the row is -1,
        // which also clears an earlier hover.
        const int i = pos.x() > width() - ZONE_ARRET ? _ligne_at(pos.y()) : -1;
        // Movement within the same cross, or outside all of them, costs no repaint.
        if (i == survol_) return;
        survol_ = i;
        setCursor(i >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    });
}

QString PanneauLecture::nom_montre(const tam_library::Son& son) const {
    // Shared by the painting and the tooltip, so both agree on whether a name is cut. The font and
    // the width must match those of the name in peindre.
    return QFontMetrics(police(9, QFont::DemiBold))
        .elidedText(nom_affiche(QString::fromStdString(son.nom)), Qt::ElideRight, width() - 92);
}

QString PanneauLecture::_bulle(QPointF pos) const {
    const int i = _ligne_at(pos.y());
    if (i < 0) return {};
    // `son` is dereferenced without a test, here and in peindre, so each listed row must point to
    // a sound.
    const tam_library::Son& son = *items_[static_cast<std::size_t>(i)].son;
    const QString entier = nom_affiche(QString::fromStdString(son.nom));
    return nom_montre(son) == entier ? QString() : entier;
}

bool PanneauLecture::event(QEvent* e) {
    // The whole name of a sound shown cut, as it is written.
    if (bulle_litterale(*this, e, [this](const QPoint& p) { return _bulle(p); })) return true;
    return QWidget::event(e);
}

void PanneauLecture::leaveEvent(QEvent*) {
    // No move event arrives once the pointer has left, so the highlighted cross is cleared here.
    survol_ = -1;
    update();
}

void PanneauLecture::mousePressEvent(QMouseEvent* e) {
    tam_journal::garder([&] {
        const QPointF pos = e->position();
        // The exact complement of the hover test, so a press acts only where the cross can light
        // up.
        if (pos.x() <= width() - ZONE_ARRET) return;
        const int i = _ligne_at(pos.y());
        if (i >= 0) emit arreter(items_[static_cast<std::size_t>(i)].son);
    });
}

void PanneauLecture::paintEvent(QPaintEvent*) {
    tam_journal::garder([&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        peindre(p);
    });
}

void PanneauLecture::peindre(QPainter& p) const {
    const int w = width();
    if (items_.empty()) {
        p.setPen(QColor(110, 117, 150));
        p.setFont(police(9));
        p.drawText(QRectF(0, 4, w, 20), Qt::AlignLeft | Qt::AlignVCenter, tam_i18n::t("lecture_vide"));
        return;
    }
    // Whole rows that fit, but at least one. With room for 3.4 rows and 5 sounds, 3 are drawn and
    // the last line says "+2".
    const int visibles = std::max(1, height() / LIGNE);
    const int n = static_cast<int>(items_.size());
    for (int i = 0; i < std::min(n, visibles); ++i) {
        const LigneLecture& ligne = items_[static_cast<std::size_t>(i)];
        const tam_library::Son& son = *ligne.son;
        const double y = i * LIGNE;
        const QColor accent = qcouleur(son.couleur_effective());
        QColor fond = accent;
        fond.setAlpha(26);

        p.setPen(Qt::NoPen);
        p.setBrush(fond);
        p.drawRoundedRect(QRectF(0, y + 1, w, LIGNE - 4), 8, 8);

        tam_icons::dessiner_glyphe(p, QString::fromStdString(son.icone_effective()), QRectF(7, y + 6, 15, 15),
                                   accent.lighter(140));

        p.setFont(police(9, QFont::DemiBold));
        p.setPen(QColor(235, 238, 252));
        p.drawText(QRectF(28, y + 3, w - 92, 18), Qt::AlignLeft | Qt::AlignVCenter, nom_montre(son));

        p.setFont(police(8));
        p.setPen(QColor(150, 158, 195));
        p.drawText(QRectF(w - 70, y + 3, 38, 18), Qt::AlignRight | Qt::AlignVCenter, temps_restant(ligne.reste));

        const QRectF piste(28, y + 23, w - 64, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 25));
        p.drawRoundedRect(piste, 1.5, 1.5);
        // NaN needs its own test: std::min(1.0, NaN) returns 1.0, which would show a full bar.
        // Other values are clamped to 0 to 1; in a panel 300 wide the track is 236, so 0.25 fills
        // 59.
        const double avance = std::isnan(ligne.avance) ? 0.0 : std::max(0.0, std::min(1.0, ligne.avance));
        p.setBrush(accent.lighter(120));
        p.drawRoundedRect(QRectF(piste.left(), piste.top(), piste.width() * avance, 3), 1.5, 1.5);

        const QRectF croix(w - 24, y + 6, 18, 18);
        // Compared with the row stored by mouseMoveEvent, so at most one cross gets the red disc.
        const bool dessus = i == survol_;
        if (dessus) {
            p.setBrush(QColor(220, 60, 60, 200));
            p.drawEllipse(croix);
        }
        QPen stylo(dessus ? QColor(255, 255, 255) : QColor(170, 176, 205), 1.6);
        stylo.setCapStyle(Qt::RoundCap);
        p.setPen(stylo);
        const double m = 5.5;
        p.drawLine(QPointF(croix.left() + m, croix.top() + m), QPointF(croix.right() - m, croix.bottom() - m));
        p.drawLine(QPointF(croix.right() - m, croix.top() + m), QPointF(croix.left() + m, croix.bottom() - m));
    }
    const int reste = n - visibles;
    if (reste > 0) {
        p.setPen(QColor(150, 158, 195));
        p.setFont(police(8));
        p.drawText(QRectF(0, visibles * LIGNE - 2, w, 14), Qt::AlignRight, QStringLiteral("+%1").arg(reste));
    }
}

} // namespace tam_widgets
