// The 31 own drawings of the legacy glyph table: a white body, accent details and dark cut-outs,
// painted in list order on the 24 × 24 grid. The curved parts come from the point-list helpers.
#include "icons/geometrie.h"
#include "icons/table_interne.h"

#include <initializer_list>

namespace tam_icons::interne {

namespace {

// Fills the legacy table with hand-placed shapes. Small builders turn coordinates into primitives,
// an entry collects them in a list, and that list is frozen behind a shared pointer under its
// name. Within a list, later shapes cover earlier ones, so bodies come first and dark cut-outs or
// accents after them. Entry order becomes table order, and table.cpp later looks some of these
// names up to make aliases.
constexpr Role W = Role::W;
constexpr Role A = Role::A;
constexpr Role D = Role::D;

using Points = std::initializer_list<QPointF>;

// The braces follow the field order of Primitive: kind, role, points, v, width. Filled kinds leave
// the width at 0, and kinds built from points leave v as five zeros.
Primitive poly(ListePoints points, Role role) { return {Sorte::poly, role, std::move(points), {}, 0}; }
// Lets a call give its points as a plain brace list; the explicit ListePoints conversion selects
// the overload above instead of calling this one again.
Primitive poly(Points points, Role role) { return poly(ListePoints(points), role); }
// The three values fill v from the left and the last two slots become 0.
Primitive circ(double cx, double cy, double r, Role role) { return {Sorte::circ, role, {}, {cx, cy, r}, 0}; }
Primitive ell(double cx, double cy, double rx, double ry, Role role) {
    return {Sorte::ell, role, {}, {cx, cy, rx, ry}, 0};
}
Primitive rect(double x, double y, double w, double h, double rayon, Role role) {
    return {Sorte::rect, role, {}, {x, y, w, h, rayon}, 0};
}
Primitive polyl(ListePoints points, Role role, double largeur) {
    return {Sorte::polyl, role, std::move(points), {}, largeur};
}
Primitive polyl(Points points, Role role, double largeur) { return polyl(ListePoints(points), role, largeur); }
Primitive polyc(ListePoints points, Role role, double largeur) {
    return {Sorte::polyc, role, std::move(points), {}, largeur};
}
Primitive ring(double cx, double cy, double r, Role role, double largeur) {
    return {Sorte::ring, role, {}, {cx, cy, r}, largeur};
}
Primitive line(double x1, double y1, double x2, double y2, Role role, double largeur) {
    return {Sorte::line, role, {}, {x1, y1, x2, y2}, largeur};
}

// The points of an arc followed by more points (the bell's rim).
ListePoints suivi_de(ListePoints debut, Points suite) {
    // The arc is taken by value, so it can be extended in place and handed back. The order
    // matters: the outline runs through the points as listed.
    debut.insert(debut.end(), suite.begin(), suite.end());
    return debut;
}

// The list becomes const once stored, which lets several names point to it without one altering
// another. A name entered twice keeps its place but takes the later list.
void entrer(TableGlyphes& table, const char* nom, ListePrimitives liste) {
    table.mettre(nom, std::make_shared<const ListePrimitives>(std::move(liste)));
}

} // namespace

void glyphes_propres(TableGlyphes& t) {
    entrer(t, "police", {
        poly({{12, 2}, {20.4, 5}, {20.4, 11.4}, {19.3, 15.5}, {16.3, 19.2}, {12, 22}, {7.7, 19.2}, {4.7, 15.5},
              {3.6, 11.4}, {3.6, 5}}, W),
        poly(etoile_pts(12, 11.8, 5.6, 2.4), A),
    });
    // The dark band spans y 6.8 to 9.2 and overlaps the head disc, whose top is at 6.6, so it must
    // come after the disc.
    entrer(t, "officier", {
        poly({{3.6, 22}, {3.6, 19.6}, {5.6, 16.6}, {9.2, 15.2}, {14.8, 15.2}, {18.4, 16.6}, {20.4, 19.6}, {20.4, 22}}, W),
        circ(12, 10.8, 4.2, W),
        poly({{5.8, 7.4}, {7.6, 2.8}, {16.4, 2.8}, {18.2, 7.4}}, A),
        rect(5, 6.8, 14, 2.4, 1.2, D),
        poly(etoile_pts(12, 4.9, 1.5, 0.65), W),
        poly(etoile_pts(16.2, 18.4, 2.1, 0.95), A),
    });
    entrer(t, "arme", {
        rect(2.5, 6.2, 19, 5, 1.2, W),
        poly({{4.4, 10.6}, {10.8, 10.6}, {9, 20.6}, {3, 20.6}}, W),
        rect(9.6, 10.4, 7.2, 3.2, 0.8, W),
        line(4.6, 7.6, 4.6, 9.8, D, 0.9),
        rect(12.2, 7.4, 5, 1.7, 0.5, D),
        polyl(arc(13.4, 13.4, 2.6, 0, 180, 10), W, 1.4),
        line(12.8, 13.4, 12.3, 15, W, 1.2),
        poly({{5.4, 12.4}, {9.4, 12.4}, {8.2, 19.2}, {4.4, 19.2}}, A),
        rect(19.2, 5, 1.5, 1.6, 0.3, W),
        line(6.4, 7.6, 6.4, 9.8, D, 0.9),
    });
    entrer(t, "ems", {
        circ(12, 12, 10, W),
        rect(10.2, 5.2, 3.6, 13.6, 0.8, A),
        rect(5.2, 10.2, 13.6, 3.6, 0.8, A),
    });
    entrer(t, "gang", {
        circ(12, 10.4, 8.2, W),
        rect(7.4, 13.8, 9.2, 7, 1.8, W),
        circ(8.8, 10.8, 2.3, D),
        circ(15.2, 10.8, 2.3, D),
        poly({{12, 13.4}, {10.8, 15.6}, {13.2, 15.6}}, D),
        line(10.4, 17.8, 10.4, 20.6, D, 1.0),
        line(13.6, 17.8, 13.6, 20.6, D, 1.0),
    });
    entrer(t, "musique", {
        ell(6.6, 17.6, 2.8, 2.2, W),
        ell(17.2, 15.2, 2.8, 2.2, W),
        line(9, 17.4, 9, 6, W, 1.8),
        line(19.6, 15, 19.6, 3.6, W, 1.8),
        poly({{8.1, 5.6}, {20.5, 2.8}, {20.5, 6.4}, {8.1, 9.2}}, A),
    });
    // table.cpp dereferences the lookup of this name without a null test and lends the drawing to
    // names that have none; "etoile" and "personne" are needed in the same way. Both arcs share
    // the centre (12.6, 12), with radii 4.4 and 8.
    entrer(t, "sfx", {
        poly({{3.4, 9.2}, {7.2, 9.2}, {12, 5}, {12, 19}, {7.2, 14.8}, {3.4, 14.8}}, W),
        polyl(arc(12.6, 12, 4.4, -50, 50, 10), A, 1.9),
        polyl(arc(12.6, 12, 8.0, -50, 50, 12), A, 1.9),
    });
    // The wheels come last because their dark discs, whose tops are at 17 - 3.5 = 13.5, must
    // interrupt the accent line at 14.6. The white hubs of radius 1.6 leave dark rings 1.9 wide.
    entrer(t, "voiture", {
        poly({{2, 16.6}, {2.4, 12.8}, {6, 12}, {8.6, 8.2}, {15.4, 8.2}, {18.4, 12}, {21.6, 12.8}, {22, 16.6}}, W),
        poly({{7.4, 12}, {9.4, 9.4}, {11.5, 9.4}, {11.5, 12}}, D),
        poly({{12.7, 12}, {12.7, 9.4}, {14.8, 9.4}, {16.8, 12}}, D),
        line(3, 14.6, 21, 14.6, A, 1.0),
        circ(7, 17, 3.5, D),
        circ(7, 17, 1.6, W),
        circ(17, 17, 3.5, D),
        circ(17, 17, 1.6, W),
    });
    entrer(t, "radio", {
        rect(6.4, 7, 11.2, 14.6, 2, W),
        line(9, 7.4, 9, 2.2, W, 1.8),
        rect(8.4, 9.2, 7.2, 4.2, 0.8, A),
        circ(9.8, 17.4, 1.3, D),
        line(12.8, 16.4, 15.4, 16.4, D, 1.0),
        line(12.8, 18.4, 15.4, 18.4, D, 1.0),
    });
    // A filled half arc is closed by its chord, which gives the mouth and the accent inside it
    // their flat upper edges.
    entrer(t, "rire", {
        circ(12, 12, 10, W),
        ell(8.6, 9.4, 1.3, 1.8, D),
        ell(15.4, 9.4, 1.3, 1.8, D),
        poly(arc(12, 12.4, 5.8, 0, 180, 14), D),
        poly(arc(12, 15.4, 3.2, 0, 180, 10), A),
    });
    entrer(t, "sirene", {
        poly(arc(12, 15, 6.6, 180, 360, 18), A),
        rect(4.2, 15.2, 15.6, 3.8, 1.2, W),
        line(4.1, 12.1, 2.2, 11.4, W, 1.7),
        line(7.2, 8.1, 6, 6.5, W, 1.7),
        line(12, 6.6, 12, 4.6, W, 1.7),
        line(16.8, 8.1, 18, 6.5, W, 1.7),
        line(19.9, 12.1, 21.8, 11.4, W, 1.7),
        line(8.8, 13.6, 9.6, 11.2, W, 1.3),
    });
    entrer(t, "explosion", {
        poly(etoile_pts(12, 12, 10.6, 5.2, 10), W),
        poly(etoile_pts(12, 12, 6.4, 3.2, 10), A),
    });
    entrer(t, "personne", {
        circ(12, 8, 4.6, W),
        poly({{3.8, 21.6}, {3.8, 19.6}, {5.6, 16.4}, {9.2, 14.8}, {14.8, 14.8}, {18.4, 16.4}, {20.2, 19.6},
              {20.2, 21.6}}, W),
        poly({{10, 14.8}, {14, 14.8}, {12, 17.6}}, A),
    });
    // The arc ends at x = 12 + 6.6 = 18.6, right above the first added point, and starts at 12 -
    // 6.6 = 5.4, right above the last one. The closing edge is therefore the straight left side;
    // changing the radius means moving both points.
    entrer(t, "cloche", {
        poly(suivi_de(arc(12, 10.4, 6.6, 180, 360, 16), {{18.6, 16.6}, {20.6, 18.4}, {3.4, 18.4}, {5.4, 16.6}}), W),
        circ(12, 20.6, 1.9, A),
        circ(12, 3.4, 1.3, W),
    });
    // A corner radius of 3.4, half the width of 6.8, rounds the ends fully. The arc's lowest
    // point, 11.2 + 6.6 = 17.8, is where the stand begins.
    entrer(t, "micro", {
        rect(8.6, 2.4, 6.8, 11.8, 3.4, W),
        line(10.4, 6.4, 13.6, 6.4, D, 0.9),
        line(10.4, 9, 13.6, 9, D, 0.9),
        polyl(arc(12, 11.2, 6.6, 12, 168, 14), W, 1.8),
        line(12, 17.8, 12, 21, W, 1.8),
        line(8.6, 21.2, 15.4, 21.2, W, 1.8),
    });
    entrer(t, "soundboard", {
        rect(3, 3, 8, 8, 2, W),
        rect(13, 3, 8, 8, 2, A),
        rect(3, 13, 8, 8, 2, A),
        rect(13, 13, 8, 8, 2, W),
    });
    entrer(t, "reglages", {
        poly(engrenage_pts(12, 12, 10.6, 8.0, 8), W),
        circ(12, 12, 3.4, D),
    });
    entrer(t, "guide", {
        poly({{2.4, 5}, {6.5, 4.6}, {11.4, 6.4}, {11.4, 20}, {6.5, 18.4}, {2.4, 18.8}}, W),
        poly({{12.6, 6.4}, {17.5, 4.6}, {21.6, 5}, {21.6, 18.8}, {17.5, 18.4}, {12.6, 20}}, W),
        line(12, 6.4, 12, 20.4, A, 1.2),
        line(4.8, 9.2, 9.4, 9.8, D, 0.9),
        line(14.6, 9.8, 19.2, 9.2, D, 0.9),
        line(4.8, 12.4, 9.4, 13, D, 0.9),
        line(14.6, 13, 19.2, 12.4, D, 0.9),
    });
    // The band ends at x 3.7 and 20.3, inside the two pads, which are painted later and hide its
    // ends.
    entrer(t, "casque", {
        polyl(arc(12, 13, 8.3, 180, 360, 16), W, 2.2),
        rect(3, 12.6, 4.2, 7.2, 1.8, A),
        rect(16.8, 12.6, 4.2, 7.2, 1.8, A),
    });
    entrer(t, "clavier", {
        rect(1.8, 5.8, 20.4, 12.8, 2, W),
        rect(4, 8.2, 2.6, 2.4, 0.5, D),
        rect(8, 8.2, 2.6, 2.4, 0.5, D),
        rect(12, 8.2, 2.6, 2.4, 0.5, D),
        rect(16, 8.2, 2.6, 2.4, 0.5, D),
        rect(6, 11.6, 2.6, 2.2, 0.5, D),
        rect(10, 11.6, 2.6, 2.2, 0.5, D),
        rect(14, 11.6, 2.6, 2.2, 0.5, D),
        rect(7, 14.8, 10, 1.9, 0.6, A),
    });
    // "etoile_pleine" shares this very list, so a change here alters both.
    entrer(t, "etoile", {
        poly(etoile_pts(12, 12.6, 10, 4.3), W),
    });
    entrer(t, "etoile_vide", {
        polyc(etoile_pts(12, 12.6, 9.6, 4.1), W, 1.9),
    });
    entrer(t, "epingle", {
        poly({{8.4, 2.8}, {15.6, 2.8}, {14.4, 9}, {18.2, 12.6}, {18.2, 14.2}, {5.8, 14.2}, {5.8, 12.6}, {9.6, 9}}, W),
        line(12, 14.2, 12, 21.4, A, 1.8),
        line(10.8, 4.6, 10.4, 8.6, D, 0.9),
    });
    entrer(t, "horloge", {
        ring(12, 12, 9, W, 2.0),
        line(12, 12, 12, 6.4, W, 2.0),
        line(12, 12, 16, 14.4, W, 2.0),
    });
    // The handle starts about 6.5 units from the ring's centre, inside the stroke that covers
    // radii 4.9 to 7.1, so no gap shows.
    entrer(t, "recherche", {
        ring(10, 10, 6, W, 2.2),
        line(14.6, 14.6, 20.6, 20.6, W, 2.7),
    });
    entrer(t, "dossier", {
        rect(2.6, 4.4, 8.4, 4.4, 1.2, A),
        rect(2.6, 6.8, 18.8, 13, 1.6, W),
        line(4.2, 10.2, 19.8, 10.2, D, 1.0),
    });
    entrer(t, "plus", {
        rect(10.6, 4, 2.8, 16, 1, W),
        rect(4, 10.6, 16, 2.8, 1, W),
    });
    entrer(t, "corbeille", {
        rect(3.6, 5.4, 16.8, 2.4, 1, W),
        polyl({{9.6, 5.4}, {9.6, 3.2}, {14.4, 3.2}, {14.4, 5.4}}, W, 1.6),
        poly({{5.6, 8.6}, {18.4, 8.6}, {17.2, 21}, {6.8, 21}}, W),
        line(10, 11, 10, 18.4, D, 1.1),
        line(14, 11, 14, 18.4, D, 1.1),
    });
    // The arrowhead takes no arguments, so it does not follow a change to the arc's centre, radius
    // or angles made here.
    entrer(t, "actualiser", {
        polyl(arc(12, 12, 7.6, -30, 250, 24), W, 2.2),
        poly(_fleche_cercle(), W),
    });
    // The dark panel is inset by 1.6 on each side, leaving a white frame. The white relief ends at
    // y = 18.2, the panel's lower edge, and so merges with that frame.
    entrer(t, "image", {
        rect(2.4, 4.2, 19.2, 15.6, 2, W),
        rect(4, 5.8, 16, 12.4, 1, D),
        circ(8.4, 9.4, 1.9, A),
        poly({{4, 18.2}, {9.2, 12.4}, {12.8, 16}, {15.4, 13.4}, {20, 18.2}}, W),
    });
    entrer(t, "crayon", {
        poly({{4.8, 15.4}, {15.8, 4.4}, {19.6, 8.2}, {8.6, 19.2}}, W),
        poly({{4.8, 15.4}, {8.6, 19.2}, {3.2, 20.8}}, A),
        poly({{14.2, 6}, {15.8, 4.4}, {19.6, 8.2}, {18, 9.8}}, A),
        poly({{3.2, 20.8}, {4, 18.2}, {5.8, 20}}, D),
    });
}

} // namespace tam_icons::interne
