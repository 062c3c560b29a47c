// The wheel editor under the pointer (see editeur_roue.h): click to play, right press for the
// slot's menu, a press on the centre disc for the next page, a filled slot dragged out as the
// program's slot drag, and the drops of sounds and slots with the page turned by a drag held over
// the centre. Drags are taken only from this program: any X client can offer the same formats.
#include "widgets/roue/editeur_roue.h"

#include "config/garde.h"
#include "widgets/glisser.h"
#include "widgets/roue/apercu_son.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace tam_widgets {

// ---- Pointer ----

void EditeurRoue::presser(QPointF pos, Qt::MouseButton bouton) {
    const Zone z = _zone(pos);
    if (!z) return;
    if (*z == CENTRE) {
        if (bouton == Qt::LeftButton) page_suivante();
        return;
    }
    // The receiver opens no menu for an empty slot.
    if (bouton == Qt::RightButton)
        emit menu_case(globale(*z));
    else if (bouton == Qt::LeftButton && son_case(*z))
        appui_ = Appui{pos.toPoint(), *z};
}

void EditeurRoue::deplacer(QPointF pos, Qt::MouseButtons boutons) {
    if (appui_ && (boutons & Qt::LeftButton) &&
        (pos.toPoint() - appui_->position).manhattanLength() >= QApplication::startDragDistance()) {
        glisser_case(appui_->case_);
        return;
    }
    survoler(pos);
}

void EditeurRoue::relacher() {
    if (!appui_) return;
    const int i = std::exchange(appui_, std::nullopt)->case_;
    // The slot pressed plays, wherever the pointer is let go.
    if (const tam_library::PtrSon son = son_case(i)) emit jouer(son);
}

void EditeurRoue::survoler(QPointF pos) {
    const Zone z = _zone(pos);
    if (z == survol_) return;
    survol_ = z;
    const bool cliquable = z && (*z == CENTRE || son_case(*z));
    setCursor(cliquable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void EditeurRoue::mousePressEvent(QMouseEvent* e) {
    tam_journal::garder([&] { presser(e->position(), e->button()); });
}

void EditeurRoue::mouseMoveEvent(QMouseEvent* e) {
    tam_journal::garder([&] { deplacer(e->position(), e->buttons()); });
}

void EditeurRoue::mouseReleaseEvent(QMouseEvent*) {
    tam_journal::garder([this] { relacher(); });
}

void EditeurRoue::leaveEvent(QEvent*) {
    tam_journal::garder([this] {
        survol_.reset();
        update();
    });
}

// ---- The slot dragged out ----

void EditeurRoue::glisser_case(int i) {
    appui_.reset();
    // The slot keeps the number it had when the drag started, whatever page is shown later.
    const int g = globale(i);
    // Kept alive for the drag: the wheel may be reloaded while it runs.
    const tam_library::PtrSon son = toutes_[static_cast<std::size_t>(g)];
    if (!son) return;
    const QPixmap image = apercu_son(*son, TAILLE_APERCU);
    auto* drag = new QDrag(this);
    drag->setMimeData(donnees_case(g).release());
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(TAILLE_APERCU / 2, TAILLE_APERCU / 2));
    // The drag runs the event loop: a drop on one of this editor's slots has already asked for the
    // swap when it returns, and the editor may be gone by then. Qt deletes the drag once it ended.
    const QPointer<EditeurRoue> moi(this);
    emit glisse(true);
    if (!moi) return;
    const Qt::DropAction resultat = drag->exec(Qt::MoveAction);
    if (!moi) return;
    emit glisse(false);
    if (moi && resultat == Qt::IgnoreAction) emit vider(g);
}

// ---- Drops ----

bool EditeurRoue::_accepte(const QMimeData* donnees, const QObject* source) const {
    return lire_son(donnees, source).has_value() || lire_case(donnees, source).has_value();
}

bool EditeurRoue::_survoler_depot(const QMimeData* donnees, const QObject* source, QPointF pos) {
    if (!_accepte(donnees, source)) return false;
    const Zone z = _zone(pos);
    // Each countdown turns one page; the next move over the centre starts another.
    if (z != CENTRE)
        tourner_->stop();
    else if (!tourner_->isActive())
        tourner_->start(DELAI_TOURNER_MS);
    const std::optional<int> i = z == CENTRE ? std::nullopt : z;
    if (i != survol_depot_) {
        survol_depot_ = i;
        update();
    }
    return i.has_value();
}

void EditeurRoue::_quitter_depot() {
    tourner_->stop();
    survol_depot_.reset();
    update();
}

bool EditeurRoue::_deposer(const QMimeData* donnees, const QObject* source, QPointF pos) {
    tourner_->stop();
    const std::optional<int> i = _case_at(pos);
    survol_depot_.reset();
    update();
    if (!i) return false;
    // The receivers settle the rest: a key that names no sound, a slot swapped with itself or
    // with an empty one, a sound moved from another slot. Each emission is the last step: the
    // receiver reloads the editor from inside it.
    if (const std::optional<QString> cle = lire_son(donnees, source)) {
        emit placer(*cle, globale(*i));
        return true;
    }
    if (const std::optional<int> depart = lire_case(donnees, source)) {
        emit echanger(*depart, globale(*i));
        return true;
    }
    return false;
}

void EditeurRoue::dragEnterEvent(QDragEnterEvent* e) {
    tam_journal::garder([&] {
        if (_accepte(e->mimeData(), e->source()))
            e->acceptProposedAction();
        else
            e->ignore();
    });
}

void EditeurRoue::dragMoveEvent(QDragMoveEvent* e) {
    tam_journal::garder([&] {
        // Refused over the centre and outside the ring, so that no drop lands there.
        if (_survoler_depot(e->mimeData(), e->source(), e->position()))
            e->acceptProposedAction();
        else
            e->ignore();
    });
}

void EditeurRoue::dragLeaveEvent(QDragLeaveEvent*) {
    tam_journal::garder([this] { _quitter_depot(); });
}

void EditeurRoue::dropEvent(QDropEvent* e) {
    bool pris = false;
    tam_journal::garder([&] { pris = _deposer(e->mimeData(), e->source(), e->position()); });
    // Only the event is touched after the emission: a receiver may have replaced the editor.
    if (pris)
        e->acceptProposedAction();
    else
        e->ignore();
}

} // namespace tam_widgets
