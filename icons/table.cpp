// Assembles the icon tables in their building order (see table.h): the own legacy drawings and
// their aliases, the SVG fragments, then the legacy fallbacks, so that an own legacy drawing
// always wins over a fallback.
#include "icons/table.h"

#include "icons/table_interne.h"

namespace tam_icons {

namespace {

// Names whose legacy form borrows the loudspeaker of "sfx": the pictograms of the first SVG group,
// then those of the second.
const char* const SANS_DESSIN_PREMIERS[] = {
    "menottes", "couteau", "cible", "spray", "argent", "cadenas", "ambulance", "coeur",
    "flamme", "moto", "telephone", "megaphone", "fantome", "alerte", "eclair",
};
const char* const SANS_DESSIN_SUITE[] = {
    "bailler", "boisson", "briquet", "canette", "chicha", "chips", "cle", "eternuer",
    "tousser", "manger", "photo", "sifflet", "bandage", "pilule", "defib", "poumons",
    "pet", "rot", "munition", "fouille", "sac", "ville", "crane",
};

struct Tables {
    TableOrdonnee<QString> svg;
    TableGlyphes glyphes;
};

Tables construire() {
    Tables t;
    interne::glyphes_propres(t.glyphes);
    // The same list, not a copy: the full star is drawn as the white star.
    t.glyphes.mettre("etoile_pleine", *t.glyphes.chercher("etoile"));
    const auto sfx = *t.glyphes.chercher("sfx");
    for (const char* nom : SANS_DESSIN_PREMIERS) t.glyphes.mettre_si_absent(nom, sfx);

    interne::svg_premier_groupe(t.svg);
    interne::svg_second_groupe(t.svg);
    t.svg.mettre("crane", *t.svg.chercher("gang"));
    t.svg.mettre("femme", interne::svg_femme());
    t.svg.mettre("homme", interne::svg_homme());

    const auto personne = *t.glyphes.chercher("personne");
    t.glyphes.mettre_si_absent("femme", personne);
    t.glyphes.mettre_si_absent("homme", personne);
    for (const char* nom : SANS_DESSIN_SUITE) t.glyphes.mettre_si_absent(nom, sfx);
    return t;
}

const Tables& tables() {
    static const Tables t = construire();
    return t;
}

bool svg_actif = true;

} // namespace

const TableOrdonnee<QString>& SVG() { return tables().svg; }

const TableGlyphes& GLYPHES() { return tables().glyphes; }

const QStringList& ICONES_CHOIX() {
    static const QStringList noms = {
        "police",   "officier", "menottes", "sirene",    "fouille", "sifflet",  "arme",      "munition",
        "couteau",  "cible",    "explosion", "gang",     "crane",   "spray",    "argent",    "cadenas",
        "sac",      "cle",      "ems",      "ambulance", "coeur",   "defib",    "poumons",   "pilule",
        "bandage",  "flamme",   "alerte",   "voiture",   "moto",    "radio",    "telephone", "megaphone",
        "photo",    "cloche",   "musique",  "sfx",       "micro",   "personne", "ville",     "rire",
        "bailler",  "eternuer", "tousser",  "rot",       "pet",     "manger",   "boisson",   "canette",
        "chips",    "briquet",  "chicha",   "fantome",   "eclair",  "etoile",
    };
    return noms;
}

bool svg_disponible() { return svg_actif; }

void _forcer_svg_disponible(bool disponible) { svg_actif = disponible; }

} // namespace tam_icons
