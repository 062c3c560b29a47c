// What the overlay paints (see roue_ecran.h): the wheel through the shared wheel painter with the
// centre texts of the moment, the gradient band above it that names the wheel and the page, and
// the pointer. Nothing else: the rest of the window stays see-through.
#include "widgets/roue/roue_ecran.h"

#include "config/i18n.h"
#include "widgets/peintres_tuile.h"
#include "widgets/roue/couleurs_roue.h"
#include "widgets/roue/dessin_roue.h"

#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>

#include <array>
#include <cmath>
#include <tuple>

namespace tam_widgets {

namespace {

using tam_i18n::t;

constexpr double HAUTEUR_BANDEAU = 26;
constexpr double MARGE_BANDEAU = 34;
// The band's top lies this far above the wheel's outer radius.
constexpr double AU_DESSUS_BANDEAU = 46;
constexpr int ALPHA_BORD_BANDEAU = 60;

constexpr double RAYON_HALO_CURSEUR = 22;
constexpr int ALPHA_HALO_CURSEUR = 150;
constexpr double EPAISSEUR_CURSEUR = 2.2;
// The arrow from its tip, which points up and to the left like a desktop pointer.
constexpr std::array<QPointF, 6> FLECHE = {
    {{0, 22}, {5.5, 17}, {9.5, 25.5}, {13, 24}, {9, 15.5}, {16, 15.5}}};

QFont police_bandeau() {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(10);
    f.setWeight(QFont::Black);
    return f;
}

} // namespace

std::pair<QString, QString> RoueEcran::textes_centre() const {
    const tam_library::PtrSon son = son_vise();
    const int nb = static_cast<int>(pages_.size());
    if (son) return {nom_affiche(QString::fromStdString(son->nom)), t(test_ ? "roue_cliquer" : "roue_relacher")};
    if (selection_) return {t("roue_case_vide"), QString()};
    // The pointer in the centre disc: with several pages, a click there or a notch turns the page.
    if (nb > 1) return {t("roue_page_n", page_ + 1, nb), t("roue_page_aide")};
    if (test_) return {t("roue_viser"), t("roue_test_sous")};
    if (!touche_.isEmpty()) return {t("roue_viser"), t("roue_touche", touche_.toUpper())};
    return {t("roue_viser"), QString()};
}

QString RoueEcran::texte_bandeau() const {
    QString texte = t("roue_bandeau");
    const int nb = static_cast<int>(pages_.size());
    if (nb > 1) texte += QStringLiteral("  \u00b7  ") + t("roue_page_n", page_ + 1, nb).toUpper();
    return texte;
}

QRectF RoueEcran::zone_bandeau() const {
    const QFontMetrics fm(police_bandeau(), this);
    const double largeur = fm.horizontalAdvance(texte_bandeau()) + MARGE_BANDEAU;
    const QPointF c = centre();
    return QRectF(c.x() - largeur / 2, c.y() - RAYON - AU_DESSUS_BANDEAU, largeur, HAUTEUR_BANDEAU);
}

void RoueEcran::dessiner_bandeau(QPainter& p) const {
    const QRectF zone = zone_bandeau();
    QLinearGradient fond(QPointF(zone.left(), 0), QPointF(zone.right(), 0));
    for (const ArretNeon& a : BANDEAU) fond.setColorAt(a.position, qcouleur(a.couleur));
    p.setBrush(fond);
    p.setPen(QPen(qcouleur(BLANC_ROUE, ALPHA_BORD_BANDEAU), 1));
    p.drawRoundedRect(zone, HAUTEUR_BANDEAU / 2, HAUTEUR_BANDEAU / 2);
    p.setFont(police_bandeau());
    p.setPen(qcouleur(BLANC_ROUE));
    p.drawText(zone, Qt::AlignCenter, texte_bandeau());
}

void RoueEcran::_dessiner_curseur(QPainter& p, const QPointF& pos) {
    QRadialGradient halo(pos, RAYON_HALO_CURSEUR);
    halo.setColorAt(0.0, qcouleur(VIOLET_ROUE, ALPHA_HALO_CURSEUR));
    halo.setColorAt(1.0, qcouleur(VIOLET_ROUE, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(pos, RAYON_HALO_CURSEUR, RAYON_HALO_CURSEUR);

    QPainterPath fleche(pos);
    for (const QPointF& d : FLECHE) fleche.lineTo(pos + d);
    fleche.closeSubpath();
    p.setPen(QPen(qcouleur(CONTOUR_CURSEUR), EPAISSEUR_CURSEUR, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(qcouleur(BLANC_ROUE));
    p.drawPath(fleche);
}

OptionsRoue RoueEcran::options_roue() const {
    const int nb = static_cast<int>(pages_.size());
    const bool plusieurs = nb > 1;
    OptionsRoue o;
    o.selection = selection_;
    std::tie(o.titre, o.sous) = textes_centre();
    // An aimed sound's name takes the centre alone.
    if (son_vise() == nullptr) o.logo_centre = logo_;
    if (plusieurs) o.pages = PagesRoue{page_, nb, pages_pleines()};
    o.centre_survole = plusieurs && !selection_;
    return o;
}

void RoueEcran::dessiner_fond(QPainter& p, const OptionsRoue& o) const {
    p.setRenderHint(QPainter::Antialiasing);
    dessiner_roue_tam(p, centre(), RAYON, cases(), o);
    dessiner_bandeau(p);
}

void RoueEcran::dessiner(QPainter& p) const {
    dessiner_fond(p, options_roue());
    const QPointF c = centre();
    _dessiner_curseur(p, QPointF(c.x() + vx_, c.y() + vy_));
}

} // namespace tam_widgets
