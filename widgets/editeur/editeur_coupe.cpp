// The trim editor's model and mouse behaviour (see editeur_coupe.h): loading the samples into
// columns, the zone and its mappings, the hit tests of handles and power lines, the drags and the
// hover rule with its cursors.
#include "widgets/editeur/editeur_coupe.h"

#include "config/garde.h"
#include "config/texte.h"
#include "widgets/editeur/pics_coupe.h"

#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tam_widgets {

namespace {

// Half-widths, in pixels, of what the pointer can take.
constexpr double BANDE_GAIN = 7.0;    // above and below each power line
constexpr double GARDE_POIGNEE = 12.0; // the power bands stop this far from either handle
constexpr double SURVOL_POIGNEE = 9.0; // a handle is hovered within this distance

} // namespace

EditeurCoupe::EditeurCoupe(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(96);
    // The hover rule needs moves without a button held.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

EditeurCoupe::~EditeurCoupe() { _arreter_calcul(); }

void EditeurCoupe::definir(const tam_audio::Decode& donnees, int samplerate, std::optional<double> debut,
                           std::optional<double> fin, std::optional<QColor> couleur) {
    _arreter_calcul();
    ++generation_;
    if (couleur) couleur_ = *couleur;
    const std::size_t n = donnees ? donnees->frames() : 0;
    duree_ = n > 0 && samplerate > 0 ? static_cast<double>(n) / samplerate : 0.0;
    debut_ = debut ? std::clamp(*debut, 0.0, duree_) : 0.0;
    fin_ = fin ? std::clamp(*fin, debut_, duree_) : duree_;
    if (n == 0) {
        pics_.clear();
    } else if (n > TRAMES_CALCUL_DIRECT) {
        pics_.clear();
        _calculer_au_fond(donnees);
    } else {
        PicsCoupe r = calculer_pics(*donnees);
        pics_ = std::move(r.pics);
        crete_ = r.crete;
    }
    update();
}

void EditeurCoupe::_calculer_au_fond(const tam_audio::Decode& donnees) {
    calcul_en_cours_ = true;
    const std::uint64_t generation = generation_;
    fil_pics_ = std::jthread([this, donnees, generation](std::stop_token arret) {
        tam_journal::garder_fil("PicsCoupe", [&] {
            PicsCoupe r = calculer_pics(*donnees, arret);
            if (arret.stop_requested()) return;
            // Queued to the widget: the columns are taken on the GUI thread, and the call is
            // dropped with the widget if it goes first (its destructor joins this thread).
            QMetaObject::invokeMethod(
                this,
                [this, generation, pics = std::move(r.pics), crete = r.crete]() mutable {
                    tam_journal::garder([&] { _recevoir_pics(generation, std::move(pics), crete); });
                },
                Qt::QueuedConnection);
        });
    });
}

void EditeurCoupe::_recevoir_pics(std::uint64_t generation, std::vector<float> pics, double crete) {
    if (generation != generation_) return;
    if (fil_pics_.joinable()) fil_pics_.join();
    pics_ = std::move(pics);
    crete_ = crete;
    calcul_en_cours_ = false;
    update();
}

void EditeurCoupe::_arreter_calcul() {
    if (fil_pics_.joinable()) {
        fil_pics_.request_stop();
        fil_pics_.join();
    }
    calcul_en_cours_ = false;
}

void EditeurCoupe::definir_gain(double g) {
    gain_ = std::clamp(g, 0.0, GAIN_MAX);
    update();
}

void EditeurCoupe::valeurs(double debut, double fin) {
    debut_ = std::clamp(debut, 0.0, duree_);
    fin_ = std::clamp(fin, debut_, duree_);
    update();
}

bool EditeurCoupe::sature() const { return !calcul_en_cours_ && crete_ * gain_ > 1.0; }

void EditeurCoupe::definir_lecture(std::optional<double> t) {
    lecture_ = t;
    update();
}

QRectF EditeurCoupe::_zone() const {
    return QRectF(10, 8, std::max(1, width() - 20), std::max(1, height() - 26));
}

double EditeurCoupe::_x(double t) const {
    const QRectF z = _zone();
    if (duree_ == 0.0) return z.left();
    return z.left() + t / duree_ * z.width();
}

double EditeurCoupe::_s(double x) const {
    if (duree_ == 0.0) return 0.0;
    const QRectF z = _zone();
    return std::clamp((x - z.left()) / z.width() * duree_, 0.0, duree_);
}

double EditeurCoupe::_demi() const { return _zone().height() / 2; }

double EditeurCoupe::_milieu() const {
    const QRectF z = _zone();
    return z.top() + z.height() / 2;
}

double EditeurCoupe::_y_gain() const { return _demi() * gain_ / GAIN_MAX; }

EditeurCoupe::Element EditeurCoupe::_poignee_proche(double x) const {
    // A tie goes to the start, which also covers both handles standing at one place.
    return std::abs(x - _x(debut_)) <= std::abs(x - _x(fin_)) ? Element::debut : Element::fin;
}

bool EditeurCoupe::_sur_ligne_gain(QPointF p) const {
    const double dy = std::abs(std::abs(p.y() - _milieu()) - _y_gain());
    const double dx = std::min(std::abs(p.x() - _x(debut_)), std::abs(p.x() - _x(fin_)));
    return dy <= BANDE_GAIN && dx > GARDE_POIGNEE;
}

void EditeurCoupe::_bouger(double x) {
    const double s = _s(x);
    if (prise_ == Element::debut) debut_ = std::max(0.0, std::min(s, fin_ - ECART_MIN));
    else fin_ = std::min(duree_, std::max(s, debut_ + ECART_MIN));
    update();
    emit change(debut_, fin_);
}

void EditeurCoupe::_bouger_gain(double y) {
    const double d = std::abs(y - _milieu());
    const double g = tam_texte::arrondir(d / _demi() * GAIN_MAX * 100) / 100.0;
    gain_ = std::clamp(g, 0.0, GAIN_MAX);
    update();
    emit gain_change(gain_);
}

void EditeurCoupe::mousePressEvent(QMouseEvent* e) {
    tam_journal::garder([&] {
        if (duree_ <= 0 || e->button() != Qt::LeftButton) return;
        const QPointF p = e->position();
        if (_sur_ligne_gain(p)) {
            prise_ = Element::gain;
            _bouger_gain(p.y());
        } else {
            prise_ = _poignee_proche(p.x());
            _bouger(p.x());
        }
    });
}

void EditeurCoupe::mouseMoveEvent(QMouseEvent* e) {
    tam_journal::garder([&] {
        const QPointF p = e->position();
        switch (prise_) {
        case Element::gain: _bouger_gain(p.y()); break;
        case Element::debut:
        case Element::fin: _bouger(p.x()); break;
        case Element::aucun: _survoler(p); break;
        }
    });
}

void EditeurCoupe::_survoler(QPointF p) {
    Element vise = Element::aucun;
    // The end handle wins when both are within reach.
    if (std::abs(p.x() - _x(debut_)) <= SURVOL_POIGNEE) vise = Element::debut;
    if (std::abs(p.x() - _x(fin_)) <= SURVOL_POIGNEE) vise = Element::fin;
    if (vise == Element::aucun && duree_ > 0 && _sur_ligne_gain(p)) vise = Element::gain;
    if (vise == survol_) return;
    survol_ = vise;
    _montrer_curseur();
    update();
}

void EditeurCoupe::_montrer_curseur() {
    switch (survol_) {
    case Element::gain: setCursor(Qt::SizeVerCursor); break;
    case Element::debut:
    case Element::fin: setCursor(Qt::SizeHorCursor); break;
    case Element::aucun: setCursor(Qt::PointingHandCursor); break;
    }
}

void EditeurCoupe::mouseReleaseEvent(QMouseEvent*) { prise_ = Element::aucun; }

void EditeurCoupe::leaveEvent(QEvent*) {
    survol_ = Element::aucun;
    // The cursor follows the hover: a resize cursor kept here would still show when the pointer
    // comes back away from the handles, where no move changes the hover any more.
    _montrer_curseur();
    update();
}

} // namespace tam_widgets
