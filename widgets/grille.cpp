// The tile grid's contents, layout and painting, and the flash and progress it shows (see grille.h);
// pointer, drag and drop are in grille_pointeur.cpp.
#include "widgets/grille.h"

#include "config/garde.h"
#include "config/texte.h"
#include "widgets/etat.h"
#include "widgets/tuile.h"

#include <QFont>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <climits>

namespace tam_widgets {

namespace {

constexpr Rgb TEXTE_MESSAGE = {150, 158, 195};
constexpr const char* FAMILLE = "Segoe UI";
constexpr int POINTS_MESSAGE = 11;

} // namespace

PeintreTuile _peintre_tuile = &dessiner_tuile;

GrilleSons::GrilleSons() : tw_(TW), th_(TH), minuteur_(nullptr) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setMouseTracking(true);
    // The page's background shows between the tiles.
    viewport()->setAutoFillBackground(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    minuteur_ = new QTimer(this);
    connect(minuteur_, &QTimer::timeout, this, [this] { tam_journal::garder([this] { _anim(); }); });
    verticalScrollBar()->setSingleStep(PAS_DEFILEMENT);
    // Every change of the scroll value, whatever its cause, shows other rows.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, viewport(), [this] { viewport()->update(); });
}

void GrilleSons::definir(std::vector<tam_library::PtrSon> items, const QString& message, bool montrer_cat,
                         bool garder) {
    const int valeur = garder ? verticalScrollBar()->value() : 0;
    items_ = std::move(items);
    message_ = message;
    montrer_cat_ = montrer_cat;
    survol_ = -1;
    _recalc();
    verticalScrollBar()->setValue(std::min(valeur, verticalScrollBar()->maximum()));
    viewport()->update();
}

void GrilleSons::definir_compact(bool compact) {
    if (compact == compact_) return;
    compact_ = compact;
    _recalc();
    viewport()->update();
}

void GrilleSons::definir_lecture(EtatsSons lecture) {
    if (lecture.empty() && lecture_.empty()) return;
    // Only the tiles in view whose state changed are painted again: a tile that starts or stops
    // playing whole (its glow and ring come or go), a tile whose progress moved its ring alone.
    QRegion zone;
    const auto [premiere, derniere] = _tuiles_en_vue();
    for (std::int64_t i = premiere; i < derniere; ++i) {
        const tam_library::Son& s = *items_[static_cast<std::size_t>(i)];
        const auto avant = lecture_.find(s.id);
        const auto apres = lecture.find(s.id);
        const bool joue_avant = avant != lecture_.end();
        const bool joue_apres = apres != lecture.end();
        const QRectF r = _rect(static_cast<int>(i));
        if (joue_avant != joue_apres)
            zone += r.toAlignedRect();
        else if (joue_avant && avant->second != apres->second)
            zone += zone_progression(r, s, i == survol_, compact_, grand_).toAlignedRect() & r.toAlignedRect();
    }
    lecture_ = std::move(lecture);
    if (!zone.isEmpty()) viewport()->update(zone);
}

std::pair<std::int64_t, std::int64_t> GrilleSons::_tuiles_en_vue() const {
    if (items_.empty()) return {0, 0};
    const int decalage = verticalScrollBar()->value();
    const int pas = th_ + GAP;
    const auto premiere = std::max<std::int64_t>(0, tam_texte::division_entiere(decalage - MARGE, pas));
    const std::int64_t derniere = tam_texte::division_entiere(decalage + viewport()->height(), pas);
    const auto n = static_cast<std::int64_t>(items_.size());
    return {std::min(n, premiere * cols_), std::min(n, (derniere + 1) * cols_)};
}

void GrilleSons::declencher(const tam_library::Son& son) {
    flash_[son.id] = 1.0;
    // A running timer keeps its phase: start() would restart it.
    if (!minuteur_->isActive()) minuteur_->start(PERIODE_FLASH_MS);
    viewport()->update();
}

void GrilleSons::_anim() {
    for (auto it = flash_.begin(); it != flash_.end();) {
        it->second -= BAISSE_FLASH;
        it = it->second <= 0 ? flash_.erase(it) : std::next(it);
    }
    if (flash_.empty()) minuteur_->stop();
    viewport()->update();
}

void GrilleSons::_taille_tuiles(int largeur) {
    grand_ = grandes_tuiles(largeur, compact_);
    if (compact_) {
        tw_ = grand_ ? TW_COMPACT_GRAND : TW_COMPACT;
        th_ = grand_ ? TH_COMPACT_GRAND : TH_COMPACT;
    } else {
        tw_ = grand_ ? TW_GRAND : TW;
        th_ = grand_ ? TH_GRAND : TH;
    }
}

void GrilleSons::_recalc() {
    // The scroll bar shows only when the content overflows, and it takes its width from the
    // viewport, which changes the tiles' size and columns under it. The layout is decided from the
    // whole width, whether the bar shows now or not: the tiles of that width when they fit in it,
    // else the tiles of the narrower viewport when they fit in the whole width, else the bar and
    // the narrower viewport. Each width then settles on one layout, rather than on one that calls
    // the bar and one that sends it away again.
    QScrollBar* barre = verticalScrollBar();
    const bool montree = barre->isVisible();
    const int epaisseur = montree ? barre->width() : barre->sizeHint().width();
    const int pleine = viewport()->width() + (montree ? barre->width() : 0);
    const int hauteur = viewport()->height();
    const auto n = static_cast<long long>(items_.size());
    const auto contenu = [&](int largeur_tuiles, int largeur) {
        _taille_tuiles(largeur_tuiles);
        cols_ = std::max(1, static_cast<int>(tam_texte::division_entiere(largeur - MARGE + GAP, tw_ + GAP)));
        const long long rangees = (n + cols_ - 1) / cols_;
        return rangees * (th_ + GAP) + SUPPLEMENT_HAUTEUR;
    };
    const int largeur_tuiles = contenu(pleine, pleine) > hauteur ? pleine - epaisseur : pleine;
    const bool avec_barre = contenu(largeur_tuiles, pleine) > hauteur;
    // Laid out for the viewport as it is now: once the bar comes or goes with the range, the
    // resize that follows lays the tiles out at the final width.
    const long long c = contenu(largeur_tuiles, viewport()->width());
    const long long maximum = avec_barre ? std::clamp<long long>(c - hauteur, 1, INT_MAX) : 0;
    // Setting the range clamps the value into it; the scroll bar then reports it, which repaints.
    barre->setRange(0, static_cast<int>(maximum));
    barre->setPageStep(hauteur);
}

QRectF GrilleSons::_rect(int i) const {
    const int rangee = i / cols_;
    const int colonne = i % cols_;
    return QRectF(MARGE + colonne * (tw_ + GAP), MARGE + rangee * (th_ + GAP) - verticalScrollBar()->value(), tw_,
                  th_);
}

void GrilleSons::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    tam_journal::garder([this] { _recalc(); });
}

void GrilleSons::paintEvent(QPaintEvent* e) {
    tam_journal::garder([&] {
        QPainter p(viewport());
        p.setRenderHint(QPainter::Antialiasing);
        peindre(p, e->region());
    });
}

void GrilleSons::peindre(QPainter& p, const QRegion& zone) const {
    if (items_.empty()) {
        if (!message_.isEmpty()) {
            QFont f(QString::fromLatin1(FAMILLE));
            f.setPointSize(POINTS_MESSAGE);
            p.setFont(f);
            p.setPen(qcouleur(TEXTE_MESSAGE));
            p.drawText(QRectF(viewport()->rect()), Qt::AlignCenter, message_);
        }
        return;
    }
    // Only the tiles of the rows that meet the visible band, found by arithmetic, and of those the
    // ones the repaint reaches, each clipped to what it reaches of it: the painter skips what
    // lies outside (a ring repainted alone costs the ring).
    const auto [premiere, derniere] = _tuiles_en_vue();
    const QRect vue = viewport()->rect();
    const bool partielle = !zone.isEmpty() && zone != QRegion(vue);
    for (std::int64_t i = premiere; i < derniere; ++i) {
        const QRectF r = _rect(static_cast<int>(i));
        if (partielle) {
            const QRegion part = zone & r.toAlignedRect().adjusted(-1, -1, 1, 1);
            if (part.isEmpty()) continue;
            p.setClipRegion(part);
        }
        const tam_library::Son& s = *items_[static_cast<std::size_t>(i)];
        const auto f = flash_.find(s.id);
        const auto l = lecture_.find(s.id);
        _peintre_tuile(p, r, s, i == survol_, f == flash_.end() ? 0.0 : f->second, montrer_cat_,
                       l == lecture_.end() ? std::nullopt : std::optional<double>(l->second), compact_, grand_);
    }
    if (partielle) p.setClipping(false);
    _dessiner_insertion(p);
}

} // namespace tam_widgets
