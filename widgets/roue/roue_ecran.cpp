// The overlay's window and state: opening, aiming with the pointer, turning pages (see roue_ecran.h).
#include "widgets/roue/roue_ecran.h"

#include "library/constantes.h"
#include "widgets/roue/dessin_roue.h"
#include "widgets/roue/ecrans.h"
#include "widgets/roue/geometrie.h"
#include "widgets/roue/logo_roue.h"
#include "widgets/roue/superposition.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace tam_widgets {

namespace {

using tam_library::NB_CASES_ROUE;

RoueEcran::Page page_vide() { return RoueEcran::Page(NB_CASES_ROUE); }

bool tient_un_son(const RoueEcran::Page& page) {
    return std::any_of(page.begin(), page.end(), [](const tam_library::PtrSon& s) { return s != nullptr; });
}

// How far the aimed slot's bar reaches beyond the wheel's radius (its radius R + 9 and half its
// width), and one pixel for the antialiased edge: the pointer never goes farther.
constexpr double DEBORD_MASQUE = 9 + 0.022 * RoueEcran::RAYON / 2 + 1;

} // namespace

RoueEcran::RoueEcran() : QWidget(nullptr) {
    preparer_superposition(*this);
    resize(LARGEUR, HAUTEUR);
    pages_ = {page_vide()};
}

void RoueEcran::ouvrir(const Page& cases, QScreen* ecran, const QString& touche, bool test, std::optional<int> page) {
    // An empty flat list is no page at all.
    ouvrir(cases.empty() ? std::vector<Page>{} : std::vector<Page>{cases}, ecran, touche, test, page);
}

void RoueEcran::ouvrir(const std::vector<Page>& pages, QScreen* ecran, const QString& touche, bool test,
                       std::optional<int> page) {
    // Short pages are filled up: the slot angles divide by the page's slot count.
    pages_ = pages;
    if (pages_.empty()) pages_.push_back(page_vide());
    for (Page& p : pages_)
        if (p.size() < static_cast<std::size_t>(NB_CASES_ROUE)) p.resize(NB_CASES_ROUE);

    const int nb = static_cast<int>(pages_.size());
    if (page && *page >= 0 && *page < nb) {
        page_ = *page;
    } else {
        const auto pleines = pages_pleines();
        const auto premiere = std::find(pleines.begin(), pleines.end(), true);
        page_ = premiere == pleines.end() ? 0 : static_cast<int>(premiere - pleines.begin());
    }
    selection_.reset();
    vx_ = vy_ = 0.0;
    touche_ = touche;
    test_ = test;
    logo_ = logo_de_la_roue();
    // The sounds themselves may have changed since the last opening.
    cle_image_.reset();
    garder_calques_a_jour();

    // Whether a compositor shows transparency, asked once an opening: asking waits for the
    // display to finish all it was sent, which a page turn must not do.
    transparence_ = transparence_visible();
    // The shape kept in masque_ holds the old kind: mouler gives the new window its own.
    if (accorder_fond(*this, transparence_)) {
        hide();
        destroy();
    }
    QScreen* sc = ecran != nullptr ? ecran : QGuiApplication::primaryScreen();
    if (sc != nullptr) {
        setScreen(sc);
        // Qt's logical coordinates of that screen: its centre, then the window's corner.
        const QPoint c = sc->geometry().center();
        move(c.x() - width() / 2, c.y() - height() / 2);
    }
    mouler();
    show();
    raise();
    au_dessus_du_jeu(this);
    update();
}

bool RoueEcran::viser(double dx, double dy) {
    if (dx == 0 && dy == 0) return false;
    const QRect avant = zone_curseur();
    const double k = std::max(1.0, devicePixelRatioF());
    vx_ += dx / k;
    vy_ += dy / k;
    // Motion beyond the rim is not kept: moving back inwards acts at once.
    const double lg = std::hypot(vx_, vy_);
    if (lg > LIMITE_CURSEUR) {
        vx_ = vx_ / lg * LIMITE_CURSEUR;
        vy_ = vy_ / lg * LIMITE_CURSEUR;
    }
    const auto nouvelle = choisir_case(vx_, vy_, static_cast<int>(cases().size()), RAYON_CENTRE);
    if (nouvelle == selection_) {
        // Only the pointer moved: only where it was and where it is now is painted and sent to
        // the display.
        update(avant.united(zone_curseur()));
        return false;
    }
    // The slot left, the slot aimed and the centre's texts change; the band and the other slots do not.
    QRegion zone = QRegion(avant) + zone_curseur() + zone_centre();
    for (const std::optional<int>& i : {selection_, nouvelle})
        if (i) zone += etendue_case_roue(centre(), RAYON, *i, static_cast<int>(cases().size())).toAlignedRect();
    selection_ = nouvelle;
    update(zone);
    return true;
}

bool RoueEcran::page_suivante(int sens) {
    const int nb = static_cast<int>(pages_.size());
    if (nb <= 1) return false;
    page_ = ((page_ + sens) % nb + nb) % nb;
    selection_ = choisir_case(vx_, vy_, static_cast<int>(cases().size()), RAYON_CENTRE);
    // The band names the page: its width may change. All the wheel and the band change; nothing
    // outside them, which the window never paints.
    const QRegion avant = zone_contenu();
    mouler();
    update(avant + zone_contenu());
    return true;
}

tam_library::PtrSon RoueEcran::son_vise() const {
    if (!selection_) return nullptr;
    return cases()[static_cast<std::size_t>(*selection_)];
}

std::vector<bool> RoueEcran::pages_pleines() const {
    std::vector<bool> pleines;
    pleines.reserve(pages_.size());
    for (const Page& p : pages_) pleines.push_back(tient_un_son(p));
    return pleines;
}

QPointF RoueEcran::centre() const { return QPointF(width() / 2.0, height() / 2.0 + DECALAGE_CENTRE); }

QRect RoueEcran::zone_centre() const {
    const double r = RAYON * PART_CENTRE + 2;  // the disc and its ring pen
    const QPointF c = centre();
    return QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r).toAlignedRect();
}

QRect RoueEcran::zone_curseur() const {
    const QPointF pointe = centre() + QPointF(vx_, vy_);
    // The halo around the tip, and the arrow below and right of it with its outline.
    return QRectF(pointe.x() - MARGE_CURSEUR, pointe.y() - MARGE_CURSEUR, 2 * MARGE_CURSEUR, 2 * MARGE_CURSEUR + 4)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

QRect RoueEcran::zone_disque() const {
    const QPointF c = centre();
    const int r = static_cast<int>(std::ceil(RAYON + DEBORD_MASQUE));
    return QRect(static_cast<int>(c.x()) - r, static_cast<int>(c.y()) - r, 2 * r, 2 * r);
}

QRegion RoueEcran::zone_contenu() const {
    // The wheel's glow reaches beyond its bar: it shows only where transparency does.
    if (transparence_) return QRegion(rect());
    return QRegion(zone_disque()) + zone_bandeau().toAlignedRect();
}

void RoueEcran::mouler() {
    const QRect disque = zone_disque();
    const QRect b = zone_bandeau().toAlignedRect();
    // A page turn most often keeps the band's width: nothing to send again.
    const auto masque = std::make_tuple(disque, b, transparence_);
    if (masque_ == masque) return;
    masque_ = masque;
    QRegion forme(disque, QRegion::Ellipse);
    // The band is a pill: a rectangle between two half discs.
    const int h = b.height();
    forme += QRegion(b.adjusted(h / 2, 0, -h / 2, 0));
    forme += QRegion(QRect(b.left(), b.top(), h, h), QRegion::Ellipse);
    forme += QRegion(QRect(b.right() - h + 1, b.top(), h, h), QRegion::Ellipse);
    mouler_superposition(*this, forme, transparence_);
}

} // namespace tam_widgets
