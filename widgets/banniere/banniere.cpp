// The banner widget itself: construction, the row that carries the status chip, the animation
// tick (stopped while the banner cannot be seen) and the height rule, re-fitted on show, on its
// own resizes and on the window's.
#include "widgets/banniere/banniere.h"

#include "config/garde.h"
#include "config/texte.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTimer>

#include <algorithm>
#include <chrono>

namespace tam_widgets {

namespace {

constexpr int PERIODE_TICK = 40; // ms: 25 frames a second
// Windows lower than this get a cap of their own height's share PART_PETITE_FENETRE.
constexpr int FENETRE_HAUTE = 700;
constexpr double PART_PETITE_FENETRE = 0.28;
constexpr int MARGE_COTE = 24;
constexpr int MARGE_HAUT = 16;

double secondes_monotones() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

Banniere::Banniere(QWidget* parent) : QWidget(parent), _horloge(secondes_monotones) {
    setFixedHeight(HAUT);
    // Both the scene and the slideshow cover the whole band with opaque pixels: the window's
    // background under it is never painted.
    setAttribute(Qt::WA_OpaquePaintEvent);
    lay = new QHBoxLayout(this);
    lay->setContentsMargins(MARGE_COTE, MARGE_HAUT, MARGE_COTE, 0);
    lay->addStretch(1);

    timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this] { tam_journal::garder([this] { avancer(); }); });
    timer->start(PERIODE_TICK);

    _t_fondu = new QTimer(this);
    connect(_t_fondu, &QTimer::timeout, this, [this] { tam_journal::garder([this] { _avancer_fondu(); }); });
    _t_pause = new QTimer(this);
    _t_pause->setSingleShot(true);
    connect(_t_pause, &QTimer::timeout, this, [this] { tam_journal::garder([this] { _lancer_fondu(); }); });

    charger_diapos();
}

void Banniere::ajouter_widget(QWidget* w) { lay->addWidget(w, 0, Qt::AlignTop); }

void Banniere::avancer() {
    if (!diapos.empty()) return;
    const std::int64_t avant = tick;
    ++tick;
    // Only what moved is painted again; the rest of the band, the chip included, stays as it is.
    const QRegion zone = _zone_changee(avant, tick, width(), height());
    if (!zone.isEmpty()) update(zone);
}

void Banniere::definir_visible(bool visible) {
    _visible_fenetre = visible;
    _maj_minuterie();
}

void Banniere::_maj_minuterie() {
    const bool voulu = _visible_fenetre && _montree;
    if (voulu == timer->isActive()) return;
    if (voulu) timer->start(PERIODE_TICK);
    else timer->stop();
}

int Banniere::_haut_max() const {
    const QWidget* fen = window();
    const int H = fen != nullptr && fen != this ? fen->height() : 0;
    if (H > 0 && H < FENETRE_HAUTE) return std::max(HAUT_MIN, static_cast<int>(H * PART_PETITE_FENETRE));
    return std::max(HAUT_MAX, static_cast<int>(H * PART_FENETRE));
}

int Banniere::_hauteur_voulue(int w) const {
    if (diapos.empty() || diapos.front().width() == 0) return HAUT;
    const ImageDiapo& ref = diapos.front();
    const double pleine = static_cast<double>(w) * ref.height() / ref.width();
    const double h = std::min(pleine, static_cast<double>(_haut_max()));
    return std::max(HAUT_MIN, static_cast<int>(tam_texte::arrondir(h)));
}

void Banniere::_ajuster_hauteur() {
    const int voulue = _hauteur_voulue(width());
    if (voulue != height()) setFixedHeight(voulue);
}

void Banniere::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    tam_journal::garder([this] { _ajuster_hauteur(); });
}

void Banniere::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    tam_journal::garder([this] {
        _montree = false;
        _maj_minuterie();
    });
}

void Banniere::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    tam_journal::garder([this] {
        _montree = true;
        _maj_minuterie();
        QWidget* fen = window();
        if (fen != nullptr && fen != this && !_filtre_pose) {
            fen->installEventFilter(this);
            _filtre_pose = true;
        }
        _ajuster_hauteur();
    });
}

bool Banniere::eventFilter(QObject*, QEvent* e) {
    // By the next pass of the event loop the window's layout has given the banner its new width;
    // a change of the window's height alone still moves the cap. Tied to the banner, which the
    // interface destroys at every language change.
    if (e->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { tam_journal::garder([this] { _ajuster_hauteur(); }); });
    return false;
}

} // namespace tam_widgets
