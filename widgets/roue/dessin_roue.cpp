// The wheel painter (see dessin_roue.h), layer by layer: halo, dark disc, slots, neon ring, centre
// disc, page dots, centre logo, title and subtitle. Every gradient, pen and font is made anew at
// each call, so the drawing depends on the arguments alone.
#include "widgets/roue/dessin_roue.h"

#include "widgets/nombres.h"
#include "widgets/peintres_tuile.h"
#include "widgets/roue/contenu_case.h"
#include "widgets/roue/couleurs_roue.h"
#include "widgets/roue/geometrie.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tam_widgets {

namespace {

const QString POLICE = QStringLiteral("Segoe UI");
// The point sizes of the centre's title and subtitle on a large centre.
constexpr int TITRE_GRAND = 13;
constexpr double SOUS_TITRE_GRAND = 8.5;
// From this radius of the centre disc on, the centre has room for the logo and the large texts.
constexpr double RAYON_CENTRE_GRAND = 70.0;
// From this wheel radius on, a filled slot shows the sound's name under its picture.
constexpr double RAYON_AVEC_NOMS = 100.0;
// From this content side on, an empty slot has room for the hint under its "+".
constexpr double COTE_AVEC_INDICE = 62.0;

QRadialGradient degrade(const QPointF& centre, double rayon, double a, const QColor& ca, double b, const QColor& cb) {
    QRadialGradient g(centre, rayon);
    g.setColorAt(a, ca);
    g.setColorAt(b, cb);
    return g;
}

QFont police(int poids) {
    QFont f(POLICE);
    f.setWeight(static_cast<QFont::Weight>(poids));
    return f;
}

struct Geo {
    QPointF centre;
    double R;
    int n;
    double r_int;     // inner radius of the slot ring
    double t_contenu; // side of a slot's content square
    double rh;        // radius of the centre disc
};

// The sound of a filled slot on a large wheel: its picture raised above its name.
void contenu_avec_nom(QPainter& p, const Geo& g, const QPointF& c, const tam_library::Son& son, bool actif,
                      const QColor& accent) {
    QFont f = police(QFont::Bold);
    f.setPixelSize(tronquer(std::max(10.0, 0.046 * g.R)));
    const QFontMetrics fm(f, p.device());
    const double h_nom = fm.height();
    const double t_logo = g.t_contenu * (actif ? 0.88 : 0.8);
    const double y_logo = c.y() - 0.55 * h_nom;
    _dessiner_contenu_case(p, QPointF(c.x(), y_logo), t_logo, son, accent);

    const double larg_nom = g.R * (1 + PART_CENTRE) * std::sin(std::numbers::pi / g.n) * 0.95;
    const QString nom = fm.elidedText(nom_affiche(QString::fromStdString(son.nom)), Qt::ElideRight, tronquer(larg_nom));
    const QRectF zone_nom(c.x() - larg_nom / 2, y_logo + t_logo / 2 + 1, larg_nom, h_nom);
    p.setFont(f);
    p.setPen(qcouleur(NOIR_ROUE, 170));
    p.drawText(zone_nom.translated(1, 1), Qt::AlignCenter, nom);
    p.setPen(qcouleur(actif ? BLANC_ROUE : NOM_CASE));
    p.drawText(zone_nom, Qt::AlignCenter, nom);
}

// An empty slot: a light "+", and the hint under it when the slot is large enough.
void contenu_vide(QPainter& p, const Geo& g, const QPointF& c, bool eclaire, const QString& texte_vide) {
    const double t = g.t_contenu;
    p.setPen(qcouleur(eclaire ? VIOLET_ROUE : PLUS_CASE));
    QFont f = police(QFont::Light);
    f.setPointSize(std::max(14, tronquer(0.3 * t)));
    p.setFont(f);
    const bool indice = !texte_vide.isEmpty() && t >= COTE_AVEC_INDICE;
    const double haut_plus = indice ? 0.55 * t : t;
    p.drawText(QRectF(c.x() - t / 2, c.y() - t / 2, t, haut_plus), Qt::AlignCenter, QStringLiteral("+"));
    if (!indice) return;
    p.setPen(qcouleur(INDICE_CASE));
    QFont petite(POLICE);
    petite.setPointSize(7);
    p.setFont(petite);
    p.drawText(QRectF(c.x() - t / 2, c.y() + 0.05 * t, t, 0.45 * t), Qt::AlignCenter | Qt::TextWordWrap, texte_vide);
}

void dessiner_case(QPainter& p, const Geo& g, int i, const tam_library::PtrSon& son, const OptionsRoue& o,
                   PartCase part) {
    const Segment seg = _segment(g.centre, g.r_int + 5, g.R - 3, i, g.n);
    const bool depot = o.depot == i;
    const bool actif = o.selection == i || depot;
    const bool pulse_ici = !son && o.pulse && i == 0;
    const QColor accent = (!son || depot) ? qcouleur(VIOLET_ROUE) : qcouleur(son->couleur_effective());
    const Rgb rgb = {accent.red(), accent.green(), accent.blue()};

    QRadialGradient fond;
    if (actif)
        fond = degrade(g.centre, g.R, PART_CENTRE, qcouleur(rgb, 70), 1.0, qcouleur(rgb, 175));
    else if (son)
        fond = degrade(g.centre, g.R, PART_CENTRE, qcouleur(rgb, 18), 1.0, qcouleur(rgb, 48));
    else
        fond = degrade(g.centre, g.R, PART_CENTRE, qcouleur(BLANC_ROUE, 6), 1.0, qcouleur(BLANC_ROUE, 14));

    QPen bord;
    if (actif)
        bord = QPen(accent.lighter(135), 2.4);
    else if (pulse_ici)
        bord = QPen(qcouleur(VIOLET_ROUE, alpha(110 + 140 * fini(*o.pulse))), 2.4);
    else if (!son)
        bord = QPen(qcouleur(BORD_VIDE, 120), 1.3, Qt::DashLine);
    else
        bord = QPen(qcouleur(BLANC_ROUE, 34), 1.2);
    // The painter fills a path and then strokes it: the outline alone, or the rest alone, paints
    // what the whole slot paints there.
    if (part == PartCase::contour) {
        p.setBrush(Qt::NoBrush);
        p.setPen(bord);
        p.drawPath(seg.forme);
        return;
    }
    p.setBrush(fond);
    p.setPen(part == PartCase::sans_contour ? QPen(Qt::NoPen) : bord);
    p.drawPath(seg.forme);

    if (actif) {
        // The bar outside the neon ring, along the slot's own angle.
        QPen barre(accent.lighter(120), std::max(4.0, 0.022 * g.R));
        barre.setCapStyle(Qt::FlatCap);
        p.setPen(barre);
        p.setBrush(Qt::NoBrush);
        const double rb = g.R + 9;
        p.drawArc(QRectF(g.centre.x() - rb, g.centre.y() - rb, 2 * rb, 2 * rb), tronquer(seg.debut * 16),
                  tronquer(seg.balayage * 16));
    }

    const QPointF c = centre_case(g.centre, g.R, i, g.n);
    if (son && g.R >= RAYON_AVEC_NOMS)
        contenu_avec_nom(p, g, c, *son, actif, accent);
    else if (son)
        _dessiner_contenu_case(p, c, actif ? g.t_contenu * 1.1 : g.t_contenu, *son, accent);
    else
        contenu_vide(p, g, c, actif || pulse_ici, o.texte_vide);
}

// The page dots: their radius, the height of their middle, and the top of the current page's
// (the largest) dot.
double rayon_point(const Geo& g) { return g.rh >= RAYON_CENTRE_GRAND ? 4.0 : 3.0; }
double y_points(const Geo& g) { return g.centre.y() + (g.rh >= RAYON_CENTRE_GRAND ? 0.86 : 0.78) * g.rh; }
double haut_points(const Geo& g) { return y_points(g) - rayon_point(g) - 0.8; }

void points_pages(QPainter& p, const Geo& g, const PagesRoue& pages) {
    const double r_point = rayon_point(g);
    const double pas = 3.4 * r_point;
    const double y = y_points(g);
    const double x0 = g.centre.x() - pas * (pages.nombre - 1) / 2.0;
    for (int k = 0; k < pages.nombre; ++k) {
        const QPointF point(x0 + k * pas, y);
        const bool pleine = k < static_cast<int>(pages.pleines.size()) && pages.pleines[static_cast<std::size_t>(k)];
        if (k == pages.page) {
            p.setPen(Qt::NoPen);
            p.setBrush(qcouleur(BLANC_ROUE));
            p.drawEllipse(point, r_point + 0.8, r_point + 0.8);
        } else if (pleine) {
            p.setPen(Qt::NoPen);
            p.setBrush(qcouleur(VIOLET_ROUE, 200));
            p.drawEllipse(point, r_point, r_point);
        } else {
            p.setPen(QPen(qcouleur(VIOLET_ROUE, 150), 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(point, r_point, r_point);
        }
    }
}

// The title lines from the top `y`; gives the y under the last line.
double titre(QPainter& p, const Geo& g, const QString& texte, const QString& sous, double y_texte, bool avec_logo) {
    const bool grand = g.rh >= RAYON_CENTRE_GRAND;
    const double zone_texte = 1.6 * g.rh;
    QFont f = police(QFont::Bold);
    f.setPointSize(grand ? TITRE_GRAND : 10);
    const QFontMetrics fm(f, p.device());
    const double h_ligne = fm.height();
    const QStringList lignes = _deux_lignes(fm, texte, zone_texte);
    const double total = h_ligne * lignes.size() + (sous.isEmpty() ? 0 : 14);
    double y = avec_logo ? y_texte - h_ligne / 2 : y_texte - total / 2;
    p.setFont(f);
    p.setPen(qcouleur(BLANC_ROUE));
    for (const QString& ligne : lignes) {
        p.drawText(QRectF(g.centre.x() - zone_texte / 2, y, zone_texte, h_ligne), Qt::AlignCenter, ligne);
        y += h_ligne;
    }
    return y;
}

// The subtitle under the title, in a width that the disc's chord at that height allows, shrunk
// down to 6 points and then elided.
void sous_titre(QPainter& p, const Geo& g, const QString& sous, double y) {
    const double zone_texte = 1.6 * g.rh;
    const double dy = std::abs(y + 8 - g.centre.y());
    const double corde = 2 * std::sqrt(std::max(0.0, g.rh * g.rh - dy * dy)) * 0.86;
    const double larg = std::max(40.0, std::min(zone_texte, corde));
    double taille = g.rh >= RAYON_CENTRE_GRAND ? SOUS_TITRE_GRAND : 7.5;
    const auto faire = [](double t) {
        QFont f = police(QFont::DemiBold);
        f.setPointSizeF(t);
        return f;
    };
    QFont f = faire(taille);
    while (QFontMetrics(f, p.device()).horizontalAdvance(sous) > larg && taille > 6) {
        taille -= 0.5;
        f = faire(taille);
    }
    const QFontMetrics fm(f, p.device());
    p.setFont(f);
    p.setPen(qcouleur(SOUS_TITRE_ROUE));
    p.drawText(QRectF(g.centre.x() - larg / 2, y + 1, larg, fm.height()), Qt::AlignCenter,
               fm.elidedText(sous, Qt::ElideRight, tronquer(larg)));
}

Geo geo(const QPointF& centre, double R, int n) {
    const double r_int = R * PART_CENTRE;
    return Geo{centre, R, n, r_int, taille_contenu(R, n), r_int - 2};
}

} // namespace

void dessiner_fond_roue(QPainter& p, const QPointF& centre, double R) {
    p.setPen(Qt::NoPen);
    p.setBrush(degrade(centre, 1.16 * R, 0.8, qcouleur(VIOLET_NEON, 70), 1.0, qcouleur(VIOLET_NEON, 0)));
    p.drawEllipse(centre, 1.16 * R, 1.16 * R);
    p.setBrush(degrade(centre, R, PART_CENTRE, qcouleur(FOND_ROUE_CENTRE, 240), 1.0, qcouleur(FOND_ROUE_BORD, 240)));
    p.drawEllipse(centre, R + 4, R + 4);
}

void dessiner_case_roue(QPainter& p, const QPointF& centre, double R, const std::vector<tam_library::PtrSon>& cases,
                        int i, const OptionsRoue& o, PartCase part) {
    dessiner_case(p, geo(centre, R, static_cast<int>(cases.size())), i, cases[static_cast<std::size_t>(i)], o, part);
}

QRectF etendue_case_roue(const QPointF& centre, double R, int i, int n) {
    // The ring segment and the bar outside the neon ring, from the inner edge to beyond the bar.
    const Segment seg = _segment(centre, R * PART_CENTRE + 5, R - 3, i, n);
    const double r_min = R * PART_CENTRE;
    const double r_max = R + 9 + std::max(4.0, 0.022 * R) / 2 + 2;
    QRectF zone;
    constexpr int PAS = 32;
    for (int k = 0; k <= PAS; ++k) {
        const double a = (seg.debut + seg.balayage * k / PAS) * std::numbers::pi / 180;
        for (const double r : {r_min, r_max}) {
            const QPointF q(centre.x() + r * std::cos(a), centre.y() - r * std::sin(a));
            zone = zone.united(QRectF(q, QSizeF(1, 1)));
        }
    }
    // The content: its picture or badge, whose halo reaches 0.76 of the content side when lit,
    // and the name under it, within 0.8 of that side.
    const QPointF c = centre_case(centre, R, i, n);
    const double t = 0.8 * taille_contenu(R, n) + 2;
    return zone.united(QRectF(c.x() - t, c.y() - t, 2 * t, 2 * t)).adjusted(-2, -2, 2, 2);
}

void dessiner_anneau_roue(QPainter& p, const QPointF& centre, double R) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(_degrade_neon(centre)), std::max(2.5, 0.012 * R)));
    p.drawEllipse(centre, R + 3, R + 3);
}

void dessiner_disque_centre(QPainter& p, const QPointF& centre, double R, bool survole) {
    const double rh = R * PART_CENTRE - 2;
    // Lit from above its middle.
    p.setBrush(degrade(QPointF(centre.x(), centre.y() - 0.4 * rh), 1.3 * rh, 0.0, qcouleur(DISQUE_HAUT), 1.0,
                       qcouleur(DISQUE_BAS)));
    p.setPen(QPen(QBrush(_degrade_neon(centre)), survole ? 3.4 : 2.4));
    p.drawEllipse(centre, rh, rh);
    if (survole) {
        p.setPen(Qt::NoPen);
        p.setBrush(qcouleur(VIOLET_ROUE, 40));
        p.drawEllipse(centre, rh, rh);
    }
}

void dessiner_contenu_centre(QPainter& p, const QPointF& centre, double R, const OptionsRoue& o) {
    const Geo g = geo(centre, R, 1);
    if (o.pages && o.pages->nombre > 1) points_pages(p, g, *o.pages);

    double y_texte = centre.y();
    const bool avec_logo = o.logo_centre && g.rh >= RAYON_CENTRE_GRAND;
    if (avec_logo) {
        const bool titre_la = !o.titre.isEmpty();
        const double cote = (titre_la ? 1.02 : 1.4) * g.rh;
        const QPointF c = titre_la ? QPointF(centre.x(), centre.y() - 0.24 * g.rh) : centre;
        p.drawPixmap(QRectF(c.x() - cote / 2, c.y() - cote / 2, cote, cote), *o.logo_centre,
                     QRectF(o.logo_centre->rect()));
        y_texte = centre.y() + 0.55 * g.rh;
        // Under the logo the title and its subtitle would reach the page dots: the block rises
        // until the subtitle ends above them, never into the logo.
        if (o.pages && o.pages->nombre > 1 && !o.sous.isEmpty() && !o.titre.isEmpty()) {
            QFont f_titre = police(QFont::Bold);
            f_titre.setPointSize(TITRE_GRAND);
            QFont f_sous = police(QFont::DemiBold);
            f_sous.setPointSizeF(SOUS_TITRE_GRAND);
            const double h_titre = QFontMetrics(f_titre, p.device()).height();
            const double h_sous = QFontMetrics(f_sous, p.device()).height();
            const double bas_logo = c.y() + cote / 2;
            const double au_plus = haut_points(g) - 1 - h_sous - 1 - h_titre / 2;
            y_texte = std::max(bas_logo + h_titre / 2, std::min(y_texte, au_plus));
        }
    }

    if (o.titre.isEmpty()) return;
    const double y = titre(p, g, o.titre, o.sous, y_texte, avec_logo);
    if (!o.sous.isEmpty()) sous_titre(p, g, o.sous, y);
}

void dessiner_roue_tam(QPainter& p, const QPointF& centre, double R, const std::vector<tam_library::PtrSon>& cases,
                       const OptionsRoue& o) {
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    dessiner_fond_roue(p, centre, R);
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) dessiner_case_roue(p, centre, R, cases, i, o);
    dessiner_anneau_roue(p, centre, R);
    dessiner_disque_centre(p, centre, R, o.centre_survole);
    dessiner_contenu_centre(p, centre, R, o);
}

} // namespace tam_widgets
