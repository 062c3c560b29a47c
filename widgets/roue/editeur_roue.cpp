// The wheel editor's content, pages, geometry and drawing (see editeur_roue.h): the slots it was
// given, the page shown and its turns, where the centre disc and the slots lie, the breathing of
// an empty wheel, and what it asks the shared wheel painter to draw.
#include "widgets/roue/editeur_roue.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "widgets/peintres_tuile.h"
#include "widgets/texte_litteral.h"
#include "widgets/roue/geometrie.h"
#include "widgets/roue/logo_roue.h"

#include <QPaintEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tam_widgets {

namespace {

using tam_i18n::t;
using tam_library::PtrSon;

constexpr int COTE_MIN = 180;
// The wheel never gets smaller than this.
constexpr double RAYON_MIN = 60;

bool tient_un_son(std::vector<PtrSon>::const_iterator debut, std::vector<PtrSon>::const_iterator fin) {
    return std::any_of(debut, fin, [](const PtrSon& s) { return s != nullptr; });
}

} // namespace

EditeurRoue::EditeurRoue()
    : toutes_(tam_library::NB_TOTAL_ROUE), pulse_(new QTimer(this)), tourner_(new QTimer(this)) {
    setAcceptDrops(true);
    setMouseTracking(true);
    setMinimumSize(COTE_MIN, COTE_MIN);
    connect(pulse_, &QTimer::timeout, this, [this] { tam_journal::garder([this] { _respirer(); }); });
    tourner_->setSingleShot(true);
    connect(tourner_, &QTimer::timeout, this, [this] { tam_journal::garder([this] { page_suivante(); }); });
}

void EditeurRoue::definir(std::vector<PtrSon> toutes) {
    // Pages are whole: the page count, the ring of pages and the slot angles divide by them.
    const std::size_t par_page = PAR_PAGE;
    const std::size_t pages = std::max<std::size_t>(1, (toutes.size() + par_page - 1) / par_page);
    toutes.resize(pages * par_page);
    toutes_ = std::move(toutes);
    page_ = std::min(page_, nb_pages() - 1);
    // A reload between a press and its drag (the library's poll, a profile switch) may have
    // emptied the pressed slot: there is nothing left to drag or play there.
    if (appui_ && !son_case(appui_->case_)) appui_.reset();
    respiration_voulue_ = vide();
    _maj_respiration();
    update();
}

std::vector<PtrSon> EditeurRoue::cases() const {
    const auto debut = toutes_.begin() + static_cast<std::ptrdiff_t>(page_) * PAR_PAGE;
    return std::vector<PtrSon>(debut, debut + PAR_PAGE);
}

const PtrSon& EditeurRoue::son_case(int i) const {
    return toutes_[static_cast<std::size_t>(globale(i))];
}

bool EditeurRoue::vide() const { return !tient_un_son(toutes_.begin(), toutes_.end()); }

std::optional<int> EditeurRoue::appui() const {
    if (!appui_) return std::nullopt;
    return appui_->case_;
}

void EditeurRoue::aller_page(int n) {
    const int nb = nb_pages();
    n = ((n % nb) + nb) % nb;
    if (n == page_) return;
    page_ = n;
    emit page_changee(n);
    update();
}

void EditeurRoue::page_suivante() { aller_page(page_ + 1); }

void EditeurRoue::wheelEvent(QWheelEvent* e) {
    tam_journal::garder([&] {
        // One page per event, however far the wheel turned; a sideways scroll goes to the parent.
        const int d = e->angleDelta().y();
        if (d == 0) {
            e->ignore();
            return;
        }
        aller_page(d < 0 ? page_ + 1 : page_ - 1);
        e->accept();
    });
}

std::pair<QPointF, double> EditeurRoue::_geo() const {
    const QPointF centre(width() / 2.0, height() / 2.0);
    const double R = std::max(RAYON_MIN, std::min(width(), height()) / 2.0 - MARGE_ROUE);
    return {centre, R};
}

EditeurRoue::Zone EditeurRoue::_zone(QPointF pos) const {
    const auto [centre, R] = _geo();
    const double dx = pos.x() - centre.x();
    const double dy = pos.y() - centre.y();
    const double d = std::hypot(dx, dy);
    if (d < R * PART_CENTRE) return CENTRE;
    if (d > R + DEBORD_CASES) return std::nullopt;
    // No dead zone in the ring: only the centre disc keeps the points near the centre.
    return choisir_case(dx, dy, PAR_PAGE, 0);
}

std::optional<int> EditeurRoue::_case_at(QPointF pos) const {
    const Zone z = _zone(pos);
    if (z == CENTRE) return std::nullopt;
    return z;
}

QString EditeurRoue::_bulle(QPointF pos) {
    const Zone z = _zone(pos);
    if (!z || *z == CENTRE) return {};
    const PtrSon& son = son_case(*z);
    if (!son) return {};
    const auto [centre, R] = _geo();
    // A hovered filled slot is drawn lit.
    if (R >= RAYON_NOMS_CASES && place_nom_case(this, centre, R, *z, PAR_PAGE, *son, true).entier) return {};
    return nom_affiche(QString::fromStdString(son->nom));
}

bool EditeurRoue::event(QEvent* e) {
    // The whole name of a sound shown cut, as it is written.
    if (bulle_litterale(*this, e, [this](const QPoint& p) { return _bulle(p); })) return true;
    return QWidget::event(e);
}

void EditeurRoue::_respirer() {
    phase_ = std::fmod(phase_ + PAS_RESPIRATION, 2 * std::numbers::pi);
    // Only slot 0's outline breathes: the rest of the wheel stays as it is.
    const auto [centre, R] = _geo();
    update(etendue_case_roue(centre, R, 0, PAR_PAGE).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void EditeurRoue::definir_visible(bool visible) {
    visible_fenetre_ = visible;
    _maj_respiration();
}

void EditeurRoue::_maj_respiration() {
    // A hidden editor, or one whose window cannot be seen, does not breathe; the phase stays.
    const bool voulu = respiration_voulue_ && visible_fenetre_ && montre_;
    if (voulu == pulse_->isActive()) return;
    if (voulu) pulse_->start(PERIODE_RESPIRATION_MS);
    else pulse_->stop();
}

void EditeurRoue::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    tam_journal::garder([this] {
        montre_ = true;
        _maj_respiration();
    });
}

void EditeurRoue::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    tam_journal::garder([this] {
        montre_ = false;
        _maj_respiration();
    });
}

OptionsRoue EditeurRoue::options_dessin() const {
    const bool vide_ = vide();
    const int nb = nb_pages();
    const std::vector<PtrSon> page = cases();
    const PtrSon survole = survol_ && *survol_ != CENTRE ? page[static_cast<std::size_t>(*survol_)] : nullptr;

    OptionsRoue o;
    if (survole) {
        o.selection = survol_;
        o.titre = nom_affiche(QString::fromStdString(survole->nom));
        o.sous = QString::fromStdString(survole->categorie);
    } else if (survol_ == CENTRE) {
        o.titre = t("roue_page_suivante");
        o.sous = t("roue_page_n", page_ + 1, nb);
    } else if (vide_) {
        o.titre = t("roue_commence");
    } else {
        const auto pleines = std::count_if(page.begin(), page.end(), [](const PtrSon& s) { return s != nullptr; });
        o.titre = t("roue_page_n", page_ + 1, nb);
        o.sous = t("roue_compte", static_cast<int>(pleines), static_cast<int>(page.size()));
    }
    o.depot = survol_depot_;
    if (vide_) o.pulse = 0.5 + 0.5 * std::sin(phase_);
    // A hovered sound's name takes the centre alone, and an empty wheel shows its invitation alone.
    if (!survole && !vide_) o.logo_centre = logo_de_la_roue();
    o.texte_vide = t("roue_glisse");
    PagesRoue pages{page_, nb, {}};
    for (int k = 0; k < nb; ++k) {
        const auto debut = toutes_.begin() + static_cast<std::ptrdiff_t>(k) * PAR_PAGE;
        pages.pleines.push_back(tient_un_son(debut, debut + PAR_PAGE));
    }
    o.pages = std::move(pages);
    o.centre_survole = survol_ == CENTRE;
    return o;
}

void EditeurRoue::dessiner(QPainter& p, const QRegion& zone) const {
    const auto [centre, R] = _geo();
    const std::vector<PtrSon> page = cases();
    const OptionsRoue o = options_dessin();
    if (_respire_en_couches()) {
        _dessiner_en_couches(p, zone, o);
        return;
    }
    couches_ = {};
    if (zone.isEmpty() || zone == QRegion(rect())) {
        dessiner_roue_tam(p, centre, R, page, o);
        return;
    }
    // Part of the wheel (the breathing slot): the layers that the part reaches, in their order.
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    dessiner_fond_roue(p, centre, R);
    for (int i = 0; i < static_cast<int>(page.size()); ++i)
        if (zone.intersects(etendue_case_roue(centre, R, i, PAR_PAGE).toAlignedRect()))
            dessiner_case_roue(p, centre, R, page, i, o);
    dessiner_anneau_roue(p, centre, R);
    const double rh = R * PART_CENTRE;
    if (zone.intersects(QRectF(centre.x() - rh, centre.y() - rh, 2 * rh, 2 * rh).toAlignedRect().adjusted(-3, -3, 3, 3))) {
        dessiner_disque_centre(p, centre, R, o.centre_survole);
        dessiner_contenu_centre(p, centre, R, o);
    }
}

void EditeurRoue::paintEvent(QPaintEvent* e) {
    tam_journal::garder([&] {
        QPainter p(this);
        dessiner(p, e->region());
    });
}

} // namespace tam_widgets
