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
// The smallest point size of the centre's title.
constexpr double TITRE_MIN = 6;
// From this radius of the centre disc on, the centre has room for the logo and the large texts.
constexpr double RAYON_CENTRE_GRAND = 70.0;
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

Geo geo(const QPointF& centre, double R, int n) {
    const double r_int = R * PART_CENTRE;
    return Geo{centre, R, n, r_int, taille_contenu(R, n), r_int - 2};
}

// The letters of a name keep this far from their slot's outline (half its widest pen).
constexpr double MARGE_NOM = 1.2;
// The picture of a slot too tight for its name under it gets smaller, down to this part of its
// own size, until the name has room for a few letters.
constexpr double LOGO_RESSERRE_MIN = 0.6;
constexpr double PAS_LOGO = 0.1;

QFont police_nom(double R) {
    QFont f = police(QFont::Bold);
    f.setPixelSize(tronquer(std::max(10.0, 0.046 * R)));
    return f;
}

// The widest run of x (from the wheel's centre) over which a band from the height y0 to y1 (from
// the centre, downwards) lies inside slot i's ring segment, `marge` from its outline; empty (first
// above second) when there is none. The segment is a wedge narrower than a half-plane cut by the
// outer circle, both convex, less the inner disc: at each of the band's two heights the wedge and
// the circle leave one run, the band's run is where both heights have it, and the inner disc
// takes what it covers, on the side away from the slot.
std::pair<double, double> course_dans_case(const Geo& g, int i, double y0, double y1, double marge) {
    constexpr double INFINI = 1e9;
    const std::pair<double, double> vide{INFINI, -INFINI};
    const double r_int = g.r_int + 5 + marge;
    const double r_ext = g.R - 3 - marge;
    const double demi = (180.0 / g.n - ECART_SEGMENT) * std::numbers::pi / 180.0;
    const double milieu = angle_case(i, g.n);
    const QPointF b1(std::cos(milieu - demi), std::sin(milieu - demi));
    const QPointF b2(std::cos(milieu + demi), std::sin(milieu + demi));
    double gauche = -INFINI, droite = INFINI;
    // a × x ≤ c.
    const auto au_plus = [&](double a, double c) {
        if (a > 1e-12) droite = std::min(droite, c / a);
        else if (a < -1e-12) gauche = std::max(gauche, c / a);
        else if (c < 0) droite = -INFINI;
    };
    for (const double y : {y0, y1}) {
        if (std::abs(y) > r_ext) return vide;
        const double dx = std::sqrt(r_ext * r_ext - y * y);
        gauche = std::max(gauche, -dx);
        droite = std::min(droite, dx);
        // At least `marge` from each border line, on the slot's side of it.
        au_plus(b1.y(), b1.x() * y - marge);
        au_plus(-b2.y(), -b2.x() * y - marge);
    }
    const double dy = (y0 <= 0 && y1 >= 0) ? 0 : std::min(std::abs(y0), std::abs(y1));
    if (dy < r_int) {
        const double a = std::sqrt(r_int * r_int - dy * dy);
        if (gauche < a && droite > -a) {
            const double cote = std::cos(milieu);
            if (cote > 1e-9) gauche = std::max(gauche, a);
            else if (cote < -1e-9) droite = std::min(droite, -a);
            else return vide;
        }
    }
    return {gauche, droite};
}

} // namespace

PlaceNomCase place_nom_case(QPaintDevice* appareil, const QPointF& centre, double R, int i, int n,
                            const tam_library::Son& son, bool actif) {
    const Geo g = geo(centre, R, n);
    const QFont f = police_nom(R);
    const QFontMetrics fm(f, appareil);
    const double h_nom = fm.height();
    const QPointF c = centre_case(centre, R, i, n);
    const double larg_max = R * (1 + PART_CENTRE) * std::sin(std::numbers::pi / n) * 0.95;
    const QString nom = nom_affiche(QString::fromStdString(son.nom));
    // The letters' own height around the baseline: a name drawn centred in a box of the font's
    // height has its baseline the ascent below the box's top.
    const QRectF encre = QFontMetricsF(f, appareil).tightBoundingRect(nom);
    struct Place {
        double t_logo;
        double haut;  // top of the name's box
        double gauche, droite;  // the run its letters may take, from the centre
    };
    const auto placer = [&](double t_logo) {
        Place pl{t_logo, c.y() - 0.55 * h_nom + t_logo / 2 + 1, 0, 0};
        const double ligne = pl.haut + fm.ascent() - centre.y();
        // The shadow one pixel to the right and below counts with the letters.
        const auto [gauche, droite] =
            course_dans_case(g, i, ligne + encre.top(), ligne + encre.bottom() + 1, MARGE_NOM);
        pl.gauche = gauche;
        pl.droite = droite - 1;
        return pl;
    };
    const auto largeur = [&](const Place& pl) { return std::clamp(pl.droite - pl.gauche, 0.0, larg_max); };
    const double t_plein = g.t_contenu * (actif ? 0.88 : 0.8);
    // Room for the name's first letters at least, or for all of it when it is short.
    const double voulu = std::min(static_cast<double>(fm.horizontalAdvance(nom)), 0.6 * larg_max);
    double k = 1.0;
    Place pl = placer(t_plein);
    while (largeur(pl) < voulu && k - PAS_LOGO >= LOGO_RESSERRE_MIN - 1e-9) {
        k -= PAS_LOGO;
        pl = placer(t_plein * k);
    }
    const double w = largeur(pl);
    // Under the picture's middle where the run allows, else as near to it as it allows.
    const double sous_image = c.x() - centre.x();
    const double milieu = w > 0 ? std::clamp(sous_image, pl.gauche + w / 2, pl.droite - w / 2) : sous_image;
    PlaceNomCase r;
    r.t_logo = pl.t_logo;
    r.centre_logo = QPointF(c.x(), c.y() - 0.55 * h_nom);
    r.zone = QRectF(centre.x() + milieu - w / 2, pl.haut, w, h_nom);
    r.texte = fm.elidedText(nom, Qt::ElideRight, tronquer(w));
    r.entier = r.texte == nom;
    return r;
}

namespace {

// The sound of a filled slot on a large wheel: its picture raised above its name, the name cut
// where its slot ends.
void contenu_avec_nom(QPainter& p, const Geo& g, int i, const tam_library::Son& son, bool actif, const QColor& accent) {
    const PlaceNomCase place = place_nom_case(p.device(), g.centre, g.R, i, g.n, son, actif);
    _dessiner_contenu_case(p, place.centre_logo, place.t_logo, son, accent);
    if (place.texte.isEmpty()) return;
    p.setFont(police_nom(g.R));
    p.setPen(qcouleur(NOIR_ROUE, 170));
    p.drawText(place.zone.translated(1, 1), Qt::AlignCenter, place.texte);
    p.setPen(qcouleur(actif ? BLANC_ROUE : NOM_CASE));
    p.drawText(place.zone, Qt::AlignCenter, place.texte);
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
    if (son && g.R >= RAYON_NOMS_CASES)
        contenu_avec_nom(p, g, i, *son, actif, accent);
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

// The centre's title: its font and its lines. On one line at its own size when it fits there,
// else on one line at a smaller size down to 0.6 of it, and never below TITRE_MIN (a short text
// such as the page number stays whole on one line), else in two lines at its own size, or on
// one line cut with an ellipsis when `lignes_max` is 1.
struct Titre {
    QFont police;
    QStringList lignes;
    double h_ligne = 0;
};

QFont police_titre(double taille) {
    QFont f = police(QFont::Bold);
    f.setPointSizeF(taille);
    return f;
}

Titre mettre_titre(QPaintDevice* appareil, const Geo& g, const QString& texte, int lignes_max) {
    const double base = g.rh >= RAYON_CENTRE_GRAND ? TITRE_GRAND : 10;
    const double plus_petite = std::max(TITRE_MIN, 0.6 * base);
    const double zone_texte = 1.6 * g.rh;
    for (double taille = base; taille >= plus_petite - 1e-9; taille -= 0.5) {
        const QFont f = police_titre(taille);
        const QFontMetrics fm(f, appareil);
        const QStringList lignes = _deux_lignes(fm, texte, zone_texte);
        if (lignes.size() == 1 && lignes.front() == texte) return {f, lignes, static_cast<double>(fm.height())};
    }
    if (lignes_max < 2) {
        // One line at the smallest size, cut where the disc ends.
        const QFont f = police_titre(plus_petite);
        const QFontMetrics fm(f, appareil);
        return {f, {fm.elidedText(texte, Qt::ElideRight, tronquer(zone_texte))}, static_cast<double>(fm.height())};
    }
    const QFont f = police_titre(base);
    const QFontMetrics fm(f, appareil);
    return {f, _deux_lignes(fm, texte, zone_texte), static_cast<double>(fm.height())};
}

QFont police_sous_titre(double taille) {
    QFont f = police(QFont::DemiBold);
    f.setPointSizeF(taille);
    return f;
}

double taille_sous_titre(const Geo& g) { return g.rh >= RAYON_CENTRE_GRAND ? SOUS_TITRE_GRAND : 7.5; }

// The title lines from the top `y`; gives the y under the last line.
double titre(QPainter& p, const Geo& g, const Titre& t, double y) {
    const double zone_texte = 1.6 * g.rh;
    p.setFont(t.police);
    p.setPen(qcouleur(BLANC_ROUE));
    for (const QString& ligne : t.lignes) {
        p.drawText(QRectF(g.centre.x() - zone_texte / 2, y, zone_texte, t.h_ligne), Qt::AlignCenter, ligne);
        y += t.h_ligne;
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
    double taille = taille_sous_titre(g);
    QFont f = police_sous_titre(taille);
    while (QFontMetrics(f, p.device()).horizontalAdvance(sous) > larg && taille > 6) {
        taille -= 0.5;
        f = police_sous_titre(taille);
    }
    const QFontMetrics fm(f, p.device());
    p.setFont(f);
    p.setPen(qcouleur(SOUS_TITRE_ROUE));
    p.drawText(QRectF(g.centre.x() - larg / 2, y + 1, larg, fm.height()), Qt::AlignCenter,
               fm.elidedText(sous, Qt::ElideRight, tronquer(larg)));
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
    double bas_logo = 0;
    const bool avec_logo = o.logo_centre && g.rh >= RAYON_CENTRE_GRAND;
    if (avec_logo) {
        const bool titre_la = !o.titre.isEmpty();
        const double cote = (titre_la ? 1.02 : 1.4) * g.rh;
        const QPointF c = titre_la ? QPointF(centre.x(), centre.y() - 0.24 * g.rh) : centre;
        p.drawPixmap(QRectF(c.x() - cote / 2, c.y() - cote / 2, cote, cote), *o.logo_centre,
                     QRectF(o.logo_centre->rect()));
        y_texte = centre.y() + 0.55 * g.rh;
        bas_logo = c.y() + cote / 2;
    }
    if (o.titre.isEmpty()) return;

    // The title block: its lines, then the subtitle under them. It must end above the page dots:
    // it rises until it does, never into the logo nor above the disc; a title in two lines that
    // still reaches them keeps one line.
    const bool points = o.pages && o.pages->nombre > 1;
    const double h_sous =
        o.sous.isEmpty() ? 0 : 1 + QFontMetrics(police_sous_titre(taille_sous_titre(g)), p.device()).height();
    const double au_plus = haut_points(g) - 1;
    const auto placer = [&](const Titre& t) {
        const double lignes = t.h_ligne * static_cast<double>(t.lignes.size());
        if (avec_logo) {
            // The first line centred 0.55 × rh below the centre, under the logo.
            double y = y_texte - t.h_ligne / 2;
            if (points && y + lignes + h_sous > au_plus) y = std::max(bas_logo, au_plus - lignes - h_sous);
            return y;
        }
        // Centred on the disc with the room kept for the subtitle.
        double y = y_texte - (lignes + (o.sous.isEmpty() ? 0 : 14)) / 2;
        if (points && y + lignes + h_sous > au_plus) y = std::max(g.centre.y() - g.rh + 2, au_plus - lignes - h_sous);
        return y;
    };
    Titre t = mettre_titre(p.device(), g, o.titre, 2);
    double y = placer(t);
    if (points && t.lignes.size() > 1 && y + t.h_ligne * 2 + h_sous > au_plus) {
        t = mettre_titre(p.device(), g, o.titre, 1);
        y = placer(t);
    }
    y = titre(p, g, t, y);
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
