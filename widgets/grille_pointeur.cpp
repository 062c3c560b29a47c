// The tile grid's pointer and drag and drop (see grille.h): the hit test, hover, click and right
// press, a tile dragged out as the program's sound drag, reordering drops with their auto-scroll
// and insertion marker.
#include "widgets/grille.h"

#include "config/garde.h"
#include "config/texte.h"
#include "widgets/etat.h"
#include "widgets/glisser.h"
#include "widgets/roue/apercu_son.h"
#include "widgets/texte_litteral.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace tam_widgets {

namespace {

constexpr Rgb MARQUEUR = {255, 200, 60};
constexpr int ALPHA_HALO = 70;
// The side of the drag picture.
constexpr int TAILLE_APERCU = 64;

} // namespace

ApercuSon _apercu_glisse = &apercu_son;

bool GrilleSons::montre(const tam_library::Son& son) const {
    return std::any_of(items_.begin(), items_.end(), [&](const tam_library::PtrSon& s) { return s.get() == &son; });
}

int GrilleSons::_index_at(QPoint pos) const {
    const int x = pos.x() - MARGE;
    const int y = pos.y() + verticalScrollBar()->value() - MARGE;
    if (x < 0 || y < 0) return -1;
    const int colonne = x / (tw_ + GAP);
    const int rangee = y / (th_ + GAP);
    if (x % (tw_ + GAP) >= tw_ || y % (th_ + GAP) >= th_ || colonne >= cols_) return -1;
    const long long i = static_cast<long long>(rangee) * cols_ + colonne;
    return i < static_cast<long long>(items_.size()) ? static_cast<int>(i) : -1;
}

int GrilleSons::_index_insertion(QPoint pos) const {
    const auto n = static_cast<long long>(items_.size());
    if (n == 0) return 0;
    const int x = pos.x() - MARGE;
    const int y = pos.y() + verticalScrollBar()->value() - MARGE;
    const long long rangee = std::max<std::int64_t>(0, tam_texte::division_entiere(y, th_ + GAP));
    // The place passes from before a tile to after it at half the cell pitch; an exact half goes
    // to the even column.
    const double colonne = std::clamp(tam_texte::arrondir(static_cast<double>(x) / (tw_ + GAP)), 0.0,
                                      static_cast<double>(cols_));
    return static_cast<int>(std::clamp<long long>(rangee * cols_ + static_cast<long long>(colonne), 0, n));
}

void GrilleSons::_dessiner_insertion(QPainter& p) const {
    if (!insertion_ || items_.empty()) return;
    const int i = *insertion_;
    const int n = static_cast<int>(items_.size());
    QRectF r;
    double x = 0;
    if (i < n) {
        r = _rect(i);
        x = r.left() - GAP / 2.0;
    } else {
        // A stale index past the end (the list was replaced during the drag) marks the end.
        r = _rect(n - 1);
        x = r.left() + tw_ + GAP / 2.0;
    }
    const double haut = r.top() + 6;
    const double bas = r.top() + th_ - 6;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(qcouleur(MARQUEUR, ALPHA_HALO));
    p.drawRoundedRect(QRectF(x - 5, haut - 2, 10, (bas - haut) + 4), 5, 5);
    p.setBrush(qcouleur(MARQUEUR));
    p.drawRoundedRect(QRectF(x - 2, haut, 4, bas - haut), 2, 2);
    p.restore();
}

// ---- Pointer ----

void GrilleSons::survoler_pointeur(QPoint pos) {
    const int i = _index_at(pos);
    if (i == survol_) return;
    survol_ = i;
    if (i >= 0) {
        const tam_library::Son& s = *items_[static_cast<std::size_t>(i)];
        viewport()->setCursor(Qt::PointingHandCursor);
        viewport()->setToolTip(infobulle_litterale(QString::fromStdString(s.nom) + QLatin1Char('\n') +
                                                   QString::fromStdString(s.categorie)));
    } else {
        viewport()->setCursor(Qt::ArrowCursor);
        viewport()->setToolTip(QString());
    }
    viewport()->update();
}

void GrilleSons::presser(QPoint pos, Qt::MouseButton bouton) {
    // Every press replaces the pending one, or clears it: a press beside the tiles must not leave
    // an older tile to be dragged or played later.
    appui_.reset();
    const int i = _index_at(pos);
    if (i < 0) return;
    const tam_library::PtrSon son = items_[static_cast<std::size_t>(i)];
    if (bouton == Qt::LeftButton) {
        if (glisser_actif)
            appui_ = Appui{pos, son};
        else
            emit jouer(son);
    } else if (bouton == Qt::RightButton) {
        emit menu(son);
    }
}

void GrilleSons::deplacer(QPoint pos, Qt::MouseButtons boutons) {
    if (appui_ && (boutons & Qt::LeftButton)) {
        if ((pos - appui_->position).manhattanLength() >= QApplication::startDragDistance()) {
            // The sound pressed, taken out before the drag: it runs the event loop, in which the
            // list may be replaced.
            tam_library::PtrSon son = std::move(appui_->son);
            appui_.reset();
            if (montre(*son)) _glisser(std::move(son));
            return;
        }
    }
    survoler_pointeur(pos);
}

void GrilleSons::relacher(Qt::MouseButton bouton) {
    if (!appui_ || bouton != Qt::LeftButton) return;
    const tam_library::PtrSon son = std::move(appui_->son);
    appui_.reset();
    // The sound pressed plays only while it is still shown; the press position is not consulted.
    if (montre(*son)) emit jouer(son);
}

void GrilleSons::mousePressEvent(QMouseEvent* e) {
    tam_journal::garder([&] { presser(e->position().toPoint(), e->button()); });
}

void GrilleSons::mouseMoveEvent(QMouseEvent* e) {
    tam_journal::garder([&] { deplacer(e->position().toPoint(), e->buttons()); });
}

void GrilleSons::mouseReleaseEvent(QMouseEvent* e) {
    tam_journal::garder([&] { relacher(e->button()); });
}

void GrilleSons::leaveEvent(QEvent*) {
    tam_journal::garder([this] {
        survol_ = -1;
        viewport()->update();
    });
}

// ---- The drag out ----

void GrilleSons::_glisser(tam_library::PtrSon son) {
    // The drag runs the event loop: the grid may be gone when it returns.
    const QPointer<GrilleSons> moi(this);
    emit glisse(true);
    try {
        _glisser_son(*son);
    } catch (...) {
        if (moi) emit glisse(false);
        throw;
    }
    if (moi) emit glisse(false);
}

void GrilleSons::_glisser_son(const tam_library::Son& son) {
    const QPixmap image = _apercu_glisse(son, TAILLE_APERCU);
    auto* drag = new QDrag(this);
    drag->setMimeData(donnees_son(QString::fromStdString(son.cle)).release());
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(TAILLE_APERCU / 2, TAILLE_APERCU / 2));
    // Qt deletes the drag once it has ended.
    drag->exec(Qt::CopyAction);
}

// ---- Drops ----

bool GrilleSons::_survoler(const std::optional<QString>& cle, QPoint pos) {
    if (!reordonnable || !cle) return false;
    const int y = pos.y();
    const int h = viewport()->height();
    QScrollBar* barre = verticalScrollBar();
    if (y < BORD_AUTO)
        barre->setValue(barre->value() - PAS_AUTO);
    else if (y > h - BORD_AUTO)
        barre->setValue(barre->value() + PAS_AUTO);
    const int i = _index_insertion(pos);
    if (insertion_ != i) {
        insertion_ = i;
        viewport()->update();
    }
    return true;
}

void GrilleSons::_quitter() {
    insertion_.reset();
    viewport()->update();
}

bool GrilleSons::_deposer(const std::optional<QString>& cle) {
    const std::optional<int> i = std::exchange(insertion_, std::nullopt);
    viewport()->update();
    if (!reordonnable || !cle || !i) return false;
    // The receiver replaces the grid's contents from inside the emission: nothing follows it.
    emit reordonner(*cle, *i);
    return true;
}

void GrilleSons::dragEnterEvent(QDragEnterEvent* e) {
    tam_journal::garder([&] {
        if (reordonnable && lire_son(e->mimeData(), e->source()))
            e->acceptProposedAction();
        else
            e->ignore();
    });
}

void GrilleSons::dragMoveEvent(QDragMoveEvent* e) {
    tam_journal::garder([&] {
        // Accepted before the marker moves; refused drags touch neither the marker nor the scroll.
        const std::optional<QString> cle = reordonnable ? lire_son(e->mimeData(), e->source()) : std::nullopt;
        if (!cle) {
            e->ignore();
            return;
        }
        e->acceptProposedAction();
        _survoler(cle, e->position().toPoint());
    });
}

void GrilleSons::dragLeaveEvent(QDragLeaveEvent*) {
    tam_journal::garder([this] { _quitter(); });
}

void GrilleSons::dropEvent(QDropEvent* e) {
    tam_journal::garder([&] {
        const std::optional<QString> cle = lire_son(e->mimeData(), e->source());
        // Accepted or refused before the emission, which may replace everything the grid shows.
        if (reordonnable && cle && insertion_)
            e->acceptProposedAction();
        else
            e->ignore();
        _deposer(cle);
    });
}

} // namespace tam_widgets
