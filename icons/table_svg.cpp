// The SVG fragments of the icon table. Every fragment is drawn on the 24 × 24 grid and inherits
// its stroke (colour, opacity, width, round caps and joins) from the document's group; fill="DUO"
// marks a tinted surface, fill="FULL" a solid one, and small solid dots carry stroke="none".
#include "icons/table_interne.h"

namespace tam_icons::interne {

namespace {

// Shared by "etoile", "etoile_pleine" and "etoile_vide".
constexpr const char* ETOILE =
    "M12.00 3.30L14.53 9.42L21.13 9.93L16.09 14.23L17.64 20.67L12.00 17.20L6.36 20.67L7.91 14.23L2.87 9.93L9.47 9.42Z";

QString etoile(const char* remplissage) {
    return QStringLiteral(R"~(<path d="%1"%2/>)~").arg(QLatin1StringView(ETOILE), QLatin1StringView(remplissage));
}

} // namespace

// Adjacent raw literals join into one string, so there must be no comma between the pieces of an
// entry. The ~ delimiter lets the markup hold quotes and brackets unescaped. Entering a name again
// would replace its drawing but keep its first position.
void svg_premier_groupe(TableOrdonnee<QString>& t) {
    // The shield runs from (12, 2.8) down its right side to (12, 21.5) and back up the left. The
    // star has no stroke, since the inherited one would thicken its points.
    t.mettre("police",
             R"~(<path d="M12 2.8l7.6 2.9v5.6c0 4.8-3.2 8.5-7.6 10.2c-4.4-1.7-7.6-5.4-7.6-10.2V5.7z" fill="DUO"/>)~"
             R"~(<path d="M12.00 6.80L13.12 9.86L16.37 9.98L13.81 11.99L14.70 15.12L12.00 13.30L9.30 15.12L10.19 11.99L7.63 9.98L10.88 9.86Z" fill="FULL" stroke="none"/>)~");
    t.mettre("officier",
             R"~(<path d="M5.5 8.6c0-2.3 2.9-5.1 6.5-5.1s6.5 2.8 6.5 5.1z" fill="DUO"/><path d="M4.5 8.6h15"/>)~"
             R"~(<path d="M8 8.6v1.2a4 4 0 0 0 8 0V8.6"/><path d="M4.5 21v-.8a5.2 5.2 0 0 1 5.2-5.2h4.6a5.2 5.2 0 0 1 5.2 5.2v.8"/>)~"
             R"~(<circle cx="12" cy="6.1" r="1.1" fill="FULL" stroke="none"/><path d="M12 15l-1.2 2.2L12 21l1.2-3.8z"/>)~");
    // The second path starts on the lower edge of the body at y = 11.5 and returns to it: 12.7 +
    // 2.6 - 3.8 = 11.5. Moving that edge means moving both ends.
    t.mettre("arme",
             R"~(<path d="M3.5 6.5h16.8a1 1 0 0 1 1 1v3a1 1 0 0 1-1 1H10.8l-1.5 8.2a1 1 0 0 1-1 .8H5.2a.8.8 0 0 1-.8-1l1.6-8H3.5a1 1 0 0 1-1-1v-3a1 1 0 0 1 1-1z" fill="DUO"/>)~"
             R"~(<path d="M10.8 11.5v1.2a2.6 2.6 0 0 0 2.6 2.6h1.2v-3.8"/><path d="M18.5 6.5V5"/>)~");
    // The cross is one outline rather than two bars, so no stroke crosses its middle. Its arms are
    // 4 wide and it spans 6.5 to 17.5 both ways, centred on 12.
    t.mettre("ems",
             R"~(<circle cx="12" cy="12" r="9.2" fill="DUO"/><path d="M10 6.5h4v3.5h3.5v4H14v3.5h-4V14H6.5v-4H10z"/>)~");
    // table.cpp copies this fragment for "crane" and dereferences the lookup without a null test,
    // so the name must stay in the table.
    t.mettre("gang",
             R"~(<path d="M12 2.8a7.8 7.8 0 0 0-7.8 7.8c0 2.7 1.3 4.6 3.1 5.7v3.2a1.2 1.2 0 0 0 1.2 1.2h7a1.2 1.2 0 0 0 1.2-1.2v-3.2c1.8-1.1 3.1-3 3.1-5.7A7.8 7.8 0 0 0 12 2.8z" fill="DUO"/>)~"
             R"~(<circle cx="8.9" cy="10.8" r="2.1" fill="FULL" stroke="none"/><circle cx="15.1" cy="10.8" r="2.1" fill="FULL" stroke="none"/>)~"
             R"~(<path d="M12 13.6l-1.1 2h2.2z" fill="FULL" stroke="none"/><path d="M10.4 18v2.6M13.6 18v2.6"/>)~");
    // Each stem stands on the right edge of its note head: 6.4 + 2.6 = 9 and 17.4 + 2.6 = 20.
    // Moving a head or changing its radius means moving the stem.
    t.mettre("musique",
             R"~(<path d="M9 17.6V6l11-2.5v11.6"/><path d="M9 9.8l11-2.5"/>)~"
             R"~(<circle cx="6.4" cy="17.6" r="2.6" fill="DUO"/><circle cx="17.4" cy="15.1" r="2.6" fill="DUO"/>)~");
    // Both waves are centred on y = 12: one runs from 9 to 15, the other from 6.3 to 17.7.
    t.mettre("sfx",
             R"~(<path d="M4 9.2h3.2L12 5v14l-4.8-4.2H4a1 1 0 0 1-1-1V10.2a1 1 0 0 1 1-1z" fill="DUO"/>)~"
             R"~(<path d="M15.5 9a4.2 4.2 0 0 1 0 6"/><path d="M18.2 6.3a8 8 0 0 1 0 11.4"/>)~");
    // The body is left open at the wheels. The last stretch goes from 9.9 to 14.1, exactly from
    // the right edge of the first wheel (7.6 + 2.3) to the left edge of the second (16.4 - 2.3).
    t.mettre("voiture",
             R"~(<path d="M5.2 17H3.8a.9.9 0 0 1-.9-.9v-2.7c0-.8.5-1.4 1.3-1.6l2.7-.6l2.4-3.3a2 2 0 0 1 1.6-.8h4.4a2 2 0 0 1 1.6.8l2.6 3.3l1.4.3c.8.2 1.3.9 1.3 1.7v2.9a.9.9 0 0 1-.9.9h-1.4M9.9 17h4.2" fill="DUO"/>)~"
             R"~(<path d="M6.9 11.2h12M12.5 7.1v4.1"/><circle cx="7.6" cy="17" r="2.3"/><circle cx="16.4" cy="17" r="2.3"/>)~");
    t.mettre("radio",
             R"~(<rect x="6.5" y="7" width="11" height="14.5" rx="2.2" fill="DUO"/><path d="M9.2 7V2.5"/>)~"
             R"~(<rect x="9" y="9.6" width="6" height="3.8" rx=".8"/><path d="M9.5 16.4h5M9.5 18.8h5"/>)~");
    // The mouth's radius, 4.8, is half its chord of 9.6, which makes it an exact half disc.
    t.mettre("rire",
             R"~(<circle cx="12" cy="12" r="9.2" fill="DUO"/><path d="M7 9.8c.7-1.3 2.7-1.3 3.4 0M13.6 9.8c.7-1.3 2.7-1.3 3.4 0"/>)~"
             R"~(<path d="M7.2 13.2h9.6a4.8 4.8 0 0 1-9.6 0z" fill="FULL"/>)~");
    t.mettre("sirene",
             R"~(<path d="M6.6 17v-4.4a5.4 5.4 0 0 1 10.8 0V17" fill="DUO"/><rect x="4.4" y="17" width="15.2" height="3.8" rx="1.2"/>)~"
             R"~(<path d="M9.4 13.2a2.6 2.6 0 0 1 2.6-2.6"/><path d="M12 2.4v2.3M4.3 5.3l1.6 1.6M19.7 5.3l-1.6 1.6M1.9 11.8h2.2M19.9 11.8h2.2"/>)~");
    // Twenty vertices alternate between tips and notches. The inner star sets its own stroke width
    // of 1, because the inherited width would blunt its short points.
    t.mettre("explosion",
             R"~(<path d="M12.00 2.00L13.73 6.67L17.88 3.91L16.53 8.71L21.51 8.91L17.60 12.00L21.51 15.09L16.53 15.29L17.88 20.09L13.73 17.33L12.00 22.00L10.27 17.33L6.12 20.09L7.47 15.29L2.49 15.09L6.40 12.00L2.49 8.91L7.47 8.71L6.12 3.91L10.27 6.67Z" fill="DUO"/>)~"
             R"~(<path d="M12.00 6.60L12.87 9.34L15.17 7.63L14.27 10.35L17.14 10.33L14.80 12.00L17.14 13.67L14.27 13.65L15.17 16.37L12.87 14.66L12.00 17.40L11.13 14.66L8.83 16.37L9.73 13.65L6.86 13.67L9.20 12.00L6.86 10.33L9.73 10.35L8.83 7.63L11.13 9.34Z" fill="FULL" stroke-width="1"/>)~");
    // The shoulder path is not closed: SVG still fills it as if it were, but draws no stroke along
    // the bottom.
    t.mettre("personne",
             R"~(<circle cx="12" cy="8" r="4.2" fill="DUO"/><path d="M4.5 21v-.8a5.2 5.2 0 0 1 5.2-5.2h4.6a5.2 5.2 0 0 1 5.2 5.2v.8" fill="DUO"/>)~");
    t.mettre("cloche",
             R"~(<path d="M6 16.4V10.8a6 6 0 0 1 12 0v5.6l1.8 2H4.2z" fill="DUO"/><path d="M9.8 20.6a2.3 2.3 0 0 0 4.4 0"/><path d="M12 2.6v2.2"/>)~");
    // The arc has radius 6.6 and starts at y = 10.8, so its lowest point is 17.4, where the stand
    // begins.
    t.mettre("micro",
             R"~(<rect x="8.8" y="2.5" width="6.4" height="11.5" rx="3.2" fill="DUO"/><path d="M5.4 10.8a6.6 6.6 0 0 0 13.2 0"/>)~"
             R"~(<path d="M12 17.4v3.8M8.4 21.2h7.2"/>)~");
    // The attribute text starts with a blank because the placeholder directly follows the closing
    // quote of the path data.
    t.mettre("etoile", etoile(R"~( fill="DUO")~"));
    t.mettre("menottes",
             R"~(<circle cx="6.2" cy="16" r="4.2" fill="DUO"/><circle cx="17.8" cy="16" r="4.2" fill="DUO"/>)~"
             R"~(<rect x="7.4" y="9.6" width="3" height="2.6" rx=".6" fill="FULL" stroke="none"/>)~"
             R"~(<rect x="13.6" y="9.6" width="3" height="2.6" rx=".6" fill="FULL" stroke="none"/>)~"
             R"~(<path d="M9 9.6c0-2.2 1.4-3 3-3s3 .8 3 3"/>)~");
    // The two strokes of the cross meet at (8.8, 11.4), the midpoint of both: 8.3 + 3.1 vertically
    // and 5.7 + 3.1 horizontally.
    t.mettre("ambulance",
             R"~(<path d="M4.6 17.6H3.4a.9.9 0 0 1-.9-.9V6.9a.9.9 0 0 1 .9-.9h10.7a.9.9 0 0 1 .9.9v2.6h3.1l2.9 3.7v3.5a.9.9 0 0 1-.9.9h-1.3M9.4 17.6h5" fill="DUO"/>)~"
             R"~(<path d="M15 9.5v4.3h6"/><path d="M8.8 8.3v6.2M5.7 11.4h6.2"/><circle cx="7" cy="17.8" r="2.2"/><circle cx="16.8" cy="17.8" r="2.2"/>)~");
    t.mettre("flamme",
             R"~(<path d="M12 2.5c.6 3.7 6 5.6 6 11.3a6 6 0 0 1-12 0c0-2.7 1.3-4.4 2.6-5.7c.3 1.9 1.2 3 2.2 3.5c-.3-3.6.4-6.4 1.2-9.1z" fill="DUO"/>)~"
             R"~(<path d="M12 20.4a2.4 2.4 0 0 1-2.4-2.4c0-1.6 1.3-2.7 2.4-4.2c1.1 1.5 2.4 2.6 2.4 4.2a2.4 2.4 0 0 1-2.4 2.4z" fill="FULL" stroke="none"/>)~");
    t.mettre("argent",
             R"~(<rect x="2.5" y="6" width="19" height="12" rx="1.8" fill="DUO"/><circle cx="12" cy="12" r="3"/>)~"
             R"~(<circle cx="6.2" cy="12" r="1" fill="FULL" stroke="none"/><circle cx="17.8" cy="12" r="1" fill="FULL" stroke="none"/>)~");
    // A minus sign also separates numbers in path data, and a command repeats for further pairs:
    // "l1.7 4.3-2.3 1.5" is two lines, (1.7, 4.3) and then (-2.3, 1.5).
    t.mettre("telephone",
             R"~(<path d="M5.2 3.2h3.4l1.7 4.3-2.3 1.5a11.5 11.5 0 0 0 7 7l1.5-2.3 4.3 1.7v3.4a1.7 1.7 0 0 1-1.8 1.7A16.4 16.4 0 0 1 3.5 5a1.7 1.7 0 0 1 1.7-1.8z" fill="DUO"/>)~");
    // The short line at x = 7.2 joins two corners of the outline, y 9.3 and 14.7, and so divides
    // the box from the cone.
    t.mettre("megaphone",
             R"~(<path d="M3.8 9.3h3.4l9.8-5v15.4l-9.8-5H3.8a1.1 1.1 0 0 1-1.1-1.1v-3.2a1.1 1.1 0 0 1 1.1-1.1z" fill="DUO"/>)~"
             R"~(<path d="M7.2 9.3v5.4"/><path d="M7.6 14.8l1.6 5.4h2.6l-1.3-4.4"/><path d="M19.5 9.6v4.8"/>)~");
    // The frame strokes start at the wheel centres, (19, 16.4) and (5, 16.4). The second reaches
    // (9.4, 14.2), the lower left corner of the tinted body.
    t.mettre("moto",
             R"~(<circle cx="5" cy="16.4" r="3.4"/><circle cx="19" cy="16.4" r="3.4"/>)~"
             R"~(<path d="M6.2 11.6h5.6l2.2-2h3.2l-1.6 4.6H9.4z" fill="DUO"/>)~"
             R"~(<path d="M19 16.4l-2.6-8.8h-2M5 16.4l4.4-2.2M9.6 14.2l2.4 2.6h3.6"/>)~");
    // The four ticks cross the ring: the upper one runs from 1.8 to 5.8, while the ring's top is
    // at 12 - 7.4 = 4.6.
    t.mettre("cible",
             R"~(<circle cx="12" cy="12" r="7.4" fill="DUO"/><circle cx="12" cy="12" r="3"/>)~"
             R"~(<circle cx="12" cy="12" r=".9" fill="FULL" stroke="none"/><path d="M12 1.8v4M12 18.2v4M1.8 12h4M18.2 12h4"/>)~");
    // The heart outline is written out again in "defib", so a change to its shape has to be made
    // in both entries.
    t.mettre("coeur",
             R"~(<path d="M12 20.3S3.2 15.2 3.2 9a4.6 4.6 0 0 1 8.8-1.9A4.6 4.6 0 0 1 20.8 9c0 6.2-8.8 11.3-8.8 11.3z" fill="DUO"/>)~"
             R"~(<path d="M2.2 12.6h5.2l1.6-2.6 2.6 5 1.8-3.2h8.4"/>)~");
    t.mettre("eclair", R"~(<path d="M13.8 2.4L4.8 13.6h6.4l-1.4 8L19.2 10.2h-6.4z" fill="DUO"/>)~");
    t.mettre("alerte",
             R"~(<path d="M10.3 4a2 2 0 0 1 3.4 0l7.8 13.6a2 2 0 0 1-1.7 3H4.2a2 2 0 0 1-1.7-3z" fill="DUO"/>)~"
             R"~(<path d="M12 9.4v4.8"/><circle cx="12" cy="17.3" r="1.15" fill="FULL" stroke="none"/>)~");
    // The shackle comes back down to y = 10.4, the top edge of the body, so the two strokes meet.
    t.mettre("cadenas",
             R"~(<rect x="4.8" y="10.4" width="14.4" height="10.8" rx="2.2" fill="DUO"/><path d="M8 10.4V7.6a4 4 0 0 1 8 0v2.8"/>)~"
             R"~(<path d="M12 14.6v2.6"/>)~");
    // The hem has six slanted segments, but only five are written: from (7.3, 18.8) the closing
    // command draws the last one back to the start at (5, 20.6).
    t.mettre("fantome",
             R"~(<path d="M5 20.6V10.8a7 7 0 0 1 14 0v9.8l-2.3-1.8-2.4 1.8-2.3-1.8-2.3 1.8-2.4-1.8z" fill="DUO"/>)~"
             R"~(<circle cx="9.4" cy="10.6" r="1.5" fill="FULL" stroke="none"/><circle cx="14.6" cy="10.6" r="1.5" fill="FULL" stroke="none"/>)~"
             R"~(<ellipse cx="12" cy="14.6" rx="1.3" ry="1.6"/>)~");
    t.mettre("spray",
             R"~(<rect x="4.6" y="9.4" width="9" height="12.2" rx="1.8" fill="DUO"/><path d="M6.6 9.4V6.6h5v2.8"/>)~"
             R"~(<path d="M8.2 6.6V4.4h2.2"/><path d="M4.6 13.6h9"/>)~"
             R"~(<circle cx="15" cy="4.4" r=".95" fill="FULL" stroke="none"/><circle cx="18.2" cy="3" r=".95" fill="FULL" stroke="none"/>)~"
             R"~(<circle cx="18.6" cy="6.4" r=".95" fill="FULL" stroke="none"/><circle cx="21.2" cy="4.8" r=".95" fill="FULL" stroke="none"/>)~"
             R"~(<circle cx="21.4" cy="8.4" r=".95" fill="FULL" stroke="none"/>)~");
    t.mettre("couteau",
             R"~(<path d="M10.6 16.2L7.8 13.4L19.6 2.6c1.8 2.6-1.4 9-9 13.6z" fill="DUO"/>)~"
             R"~(<path d="M4.8 21.8L2.2 19.2l5-5l2.6 2.6z" fill="FULL"/>)~");
    t.mettre("soundboard",
             R"~(<rect x="3.5" y="3.5" width="7.2" height="7.2" rx="1.8" fill="DUO"/><rect x="13.3" y="3.5" width="7.2" height="7.2" rx="1.8"/>)~"
             R"~(<rect x="3.5" y="13.3" width="7.2" height="7.2" rx="1.8"/><rect x="13.3" y="13.3" width="7.2" height="7.2" rx="1.8" fill="DUO"/>)~");
    // The tracks stop at the knobs' edges, because a tinted knob would let a continuous line show
    // through. On the first row, 9.2 - 2.5 = 6.7 and 9.2 + 2.5 = 11.7 are the two ends; the other
    // rows follow the same sum.
    t.mettre("reglages",
             R"~(<path d="M3.5 6h3.2M11.7 6h8.8M3.5 12h10.8M19.3 12h1.2M3.5 18h5.2M13.7 18h6.8"/>)~"
             R"~(<circle cx="9.2" cy="6" r="2.5" fill="DUO"/><circle cx="16.8" cy="12" r="2.5" fill="DUO"/><circle cx="11.2" cy="18" r="2.5" fill="DUO"/>)~");
    // The spine joins the points where the page curves meet, y 6.6 at the top and 20.2 at the
    // bottom.
    t.mettre("guide",
             R"~(<path d="M12 6.6C10 5 7 4.4 2.8 4.7v13.6c4.2-.3 7.2.3 9.2 1.9c2-1.6 5-2.2 9.2-1.9V4.7C17 4.4 14 5 12 6.6z" fill="DUO"/>)~"
             R"~(<path d="M12 6.6v13.6"/>)~");
    // The band stops at y = 15.2, between the pads' tops at 13.6 and their bottoms at 21, so its
    // ends lie within them.
    t.mettre("casque",
             R"~(<path d="M4 15.2V12a8 8 0 0 1 16 0v3.2"/>)~"
             R"~(<rect x="2.8" y="13.6" width="4.8" height="7.4" rx="1.8" fill="DUO"/><rect x="16.4" y="13.6" width="4.8" height="7.4" rx="1.8" fill="DUO"/>)~");
    // The keys are strokes 0.8 long that the round caps turn into dots. They are 3.6 apart, and
    // the second row is shifted by half of that, from 5.6 to 7.4.
    t.mettre("clavier",
             R"~(<rect x="2" y="5.8" width="20" height="12.8" rx="2" fill="DUO"/>)~"
             R"~(<path d="M5.6 9.6h.8M9.2 9.6h.8M12.8 9.6h.8M16.4 9.6h.8M7.4 12.4h.8M11 12.4h.8M14.6 12.4h.8M7.6 15.4h8.8"/>)~");
    t.mettre("etoile_pleine", etoile(R"~( fill="FULL")~"));
    // With the empty text no fill attribute is written, so the fill comes from the enclosing
    // group.
    t.mettre("etoile_vide", etoile(""));
    t.mettre("epingle",
             R"~(<path d="M8.6 3h6.8l-1 6 3.6 3.6V14H6v-1.4L9.6 9z" fill="DUO"/><path d="M12 14v7.2"/>)~");
    t.mettre("horloge", R"~(<circle cx="12" cy="12" r="9.2" fill="DUO"/><path d="M12 6.6V12l3.8 2.4"/>)~");
    // The handle begins just past the lens radius of 6.6, at about 6.9 from its centre. The
    // default stroke of 1.8 reaches out to 7.5, so the two still touch.
    t.mettre("recherche", R"~(<circle cx="10.4" cy="10.4" r="6.6" fill="DUO"/><path d="M15.3 15.3l5.7 5.7"/>)~");
    t.mettre("dossier",
             R"~(<path d="M2.8 6.4a1.6 1.6 0 0 1 1.6-1.6h4.5l2.1 2.3h8.6a1.6 1.6 0 0 1 1.6 1.6v9.8a1.6 1.6 0 0 1-1.6 1.6H4.4a1.6 1.6 0 0 1-1.6-1.6z" fill="DUO"/>)~"
             R"~(<path d="M2.8 10.2h18.4"/>)~");
    t.mettre("plus", R"~(<path d="M12 4.5v15M4.5 12h15"/>)~");
    // The bin is open at the top, where the wider lid line at y = 6.6 closes it visually without a
    // second stroke.
    t.mettre("corbeille",
             R"~(<path d="M6 6.6l1 13a1.6 1.6 0 0 0 1.6 1.5h6.8a1.6 1.6 0 0 0 1.6-1.5l1-13" fill="DUO"/><path d="M3.8 6.6h16.4"/>)~"
             R"~(<path d="M9.4 6.6V4.2h5.2v2.4"/><path d="M10 10.4v6.6M14 10.4v6.6"/>)~");
    // The lower arc and arrowhead are the upper ones turned half a circle about (12, 12): corner
    // (4.8, 8.2) becomes (19.2, 15.8). An edit to one half needs the same edit, taken from 24, in
    // the other.
    t.mettre("actualiser",
             R"~(<path d="M19.6 9.6A8 8 0 0 0 5.4 7.4"/><path d="M4.4 14.4a8 8 0 0 0 14.2 2.2"/>)~"
             R"~(<path d="M4.8 3.4v4.8h4.8"/><path d="M19.2 20.6v-4.8h-4.8"/>)~");
    t.mettre("image",
             R"~(<rect x="2.8" y="4.4" width="18.4" height="15.2" rx="2" fill="DUO"/><circle cx="8.4" cy="9.4" r="1.9"/>)~"
             R"~(<path d="M3.2 17.6l5-5 4 4 2.6-2.6 6 6"/>)~");
    // The last stroke joins (5, 15.4) and (8.6, 19), two corners of the outline, and so sets off
    // the tip.
    t.mettre("crayon",
             R"~(<path d="M4 20l1-4.6L16 4.4a2.1 2.1 0 0 1 3 0l.6.6a2.1 2.1 0 0 1 0 3L8.6 19z" fill="DUO"/><path d="M14 6.4l3.6 3.6M5 15.4L8.6 19"/>)~");
}

// None of these names occurs in the first group, so each one is appended after it. Each also
// appears in the list of table.cpp that gives legacy fallbacks; a name added here needs a place
// there too, or the legacy table has no drawing under it.
void svg_second_groupe(TableOrdonnee<QString>& t) {
    t.mettre("bailler",
             R"~(<circle cx="12" cy="12" r="9.2" fill="DUO"/><path d="M7.2 9.2h3M13.8 9.2h3"/>)~"
             R"~(<ellipse cx="12" cy="15.4" rx="2.4" ry="3" fill="FULL"/>)~");
    t.mettre("boisson",
             R"~(<path d="M6 8h12l-1.4 12.2a1.6 1.6 0 0 1-1.6 1.4H9a1.6 1.6 0 0 1-1.6-1.4z" fill="DUO"/><path d="M4.8 8h14.4"/>)~"
             R"~(<path d="M12.6 8l1.6-5.6h3.2"/>)~");
    t.mettre("briquet",
             R"~(<rect x="6.4" y="11.4" width="11.2" height="10.2" rx="1.8" fill="DUO"/>)~"
             R"~(<path d="M6.4 11.4V8.2h6.2v3.2"/><circle cx="15.4" cy="9" r="1.7" stroke-width="1.2"/>)~"
             R"~(<path d="M9.5 6.4c-2.2-.6-2.6-3-.2-5c.3 1.5 2.4 1.9 2.2 3.4a1.9 1.9 0 0 1-2 1.6z" fill="FULL"/>)~");
    // The side path leaves the top open for the ellipse to close. Its lower arc uses the ellipse's
    // radii, 5.2 and 1.9, so both ends of the can have the same curve.
    t.mettre("canette",
             R"~(<path d="M6.8 5.2v13.6a5.2 1.9 0 0 0 10.4 0V5.2" fill="DUO"/><ellipse cx="12" cy="5.2" rx="5.2" ry="1.9"/>)~"
             R"~(<path d="M10.6 4.8h2.8M6.8 9.6c2.4 1.4 8 1.4 10.4 0"/>)~");
    t.mettre("chicha",
             R"~(<path d="M8.4 21.4a4.4 4.4 0 0 1-1-7.8l2.6-1.4V10h4v2.2l2.6 1.4a4.4 4.4 0 0 1-1 7.8z" fill="DUO"/>)~"
             R"~(<path d="M12 10V6.8M8.8 6.8h6.4M9.8 6.8l.8-2.8h2.8l.8 2.8"/><path d="M15.4 15.6c3 0 5-1.4 5.4-5.2V8"/>)~");
    // Eight slanted steps of 1.6 make each serrated edge: 5.6 + 8 × 1.6 = 18.4. The lower edge
    // takes the same eight steps backwards, so the sides line up.
    t.mettre("chips",
             R"~(<path d="M5.6 4.4l1.6-1.4 1.6 1.4 1.6-1.4 1.6 1.4 1.6-1.4 1.6 1.4 1.6-1.4 1.6 1.4c1 5 1 10.2 0 15.2l-1.6 1.4-1.6-1.4-1.6 1.4-1.6-1.4-1.6 1.4-1.6-1.4-1.6 1.4-1.6-1.4c-1-5-1-10.2 0-15.2z" fill="DUO"/>)~"
             R"~(<path d="M8.6 14.6c-.4-3.4 3.6-6 6.8-4.2c.6 3.4-3.4 6.2-6.8 4.2z" fill="FULL" stroke-width="1"/>)~");
    t.mettre("cle",
             R"~(<rect x="2.8" y="2.8" width="8.4" height="11.4" rx="3" fill="DUO"/>)~"
             R"~(<circle cx="7" cy="6.6" r="1" fill="FULL" stroke="none"/><circle cx="7" cy="10.2" r="1" fill="FULL" stroke="none"/>)~"
             R"~(<path d="M10 13.2l10.4 7.6M15.4 17.2l1.6-2.2M18.4 19.4l1.6-2.2"/>)~");
    // The face is centred on x = 10 instead of 12, and its right edge at 17.8 leaves room for the
    // drops. The chevron eyes mirror each other about that same centre.
    t.mettre("eternuer",
             R"~(<circle cx="10" cy="12.2" r="7.8" fill="DUO"/><path d="M6 9.4l2.2 1-2.2 1M14 9.4l-2.2 1 2.2 1"/>)~"
             R"~(<path d="M8 15.6h4"/>)~"
             R"~(<circle cx="19.6" cy="8.8" r="1" fill="FULL" stroke="none"/><circle cx="21.4" cy="12.4" r="1" fill="FULL" stroke="none"/>)~"
             R"~(<circle cx="19.8" cy="15.8" r="1" fill="FULL" stroke="none"/>)~");
    t.mettre("tousser",
             R"~(<circle cx="10" cy="12.2" r="7.8" fill="DUO"/><path d="M6.2 10h2.6M11.2 10h2.6"/>)~"
             R"~(<circle cx="11" cy="15" r="1.4" fill="FULL" stroke="none"/><path d="M19 9.4h3M19.6 12.4h2.4M19 15.4h3"/>)~");
    // The second path comes back to its own vertical at y = 11.6, so the tint covers the blade
    // alone and the rest stays a plain line.
    t.mettre("manger",
             R"~(<path d="M5.6 2.8v5.6a2.2 2.2 0 0 0 4.4 0V2.8M7.8 2.8v18.4"/>)~"
             R"~(<path d="M17.8 21.2V2.8c-2.4 1.4-3.6 4.4-3.6 8.8h3.6" fill="DUO"/>)~");
    t.mettre("photo",
             R"~(<path d="M2.8 8.6A1.6 1.6 0 0 1 4.4 7h2.8l1.6-2.6h6.4L16.8 7h2.8a1.6 1.6 0 0 1 1.6 1.6v9.8a1.6 1.6 0 0 1-1.6 1.6H4.4a1.6 1.6 0 0 1-1.6-1.6z" fill="DUO"/>)~"
             R"~(<circle cx="12" cy="13.2" r="3.6"/>)~");
    // The large-arc flag is 1, so the curve goes the long way round and forms the round chamber;
    // with 0 it would be a shallow bend between the same points.
    t.mettre("sifflet",
             R"~(<path d="M9.4 8.4h11.4v4h-6.4a5.6 5.6 0 1 1-5-4z" fill="DUO"/><circle cx="9.4" cy="14" r="1.6" fill="FULL" stroke="none"/>)~"
             R"~(<path d="M14.6 8.4V6.6M5.4 6.2l-1.6-2"/>)~");
    // The group opens in the first literal and closes in the last, so pieces have to be added
    // between them. The shapes are laid out level and turned together about the grid's centre.
    t.mettre("bandage",
             R"~(<g transform="rotate(-45 12 12)"><rect x="2.4" y="7.8" width="19.2" height="8.4" rx="4.2"/>)~"
             R"~(<rect x="8.6" y="7.8" width="6.8" height="8.4" fill="DUO"/>)~"
             R"~(<circle cx="10.6" cy="10.6" r=".7" fill="FULL" stroke="none"/><circle cx="13.4" cy="10.6" r=".7" fill="FULL" stroke="none"/>)~"
             R"~(<circle cx="10.6" cy="13.4" r=".7" fill="FULL" stroke="none"/><circle cx="13.4" cy="13.4" r=".7" fill="FULL" stroke="none"/></g>)~");
    // The solid left half goes down first, without a stroke, and the full outline is then drawn
    // over its edge.
    t.mettre("pilule",
             R"~(<g transform="rotate(-45 12 12)"><path d="M12 8H7a4 4 0 0 0 0 8h5z" fill="FULL" stroke="none"/>)~"
             R"~(<rect x="3" y="8" width="18" height="8" rx="4"/><path d="M12 8v8"/></g>)~");
    t.mettre("defib",
             R"~(<path d="M12 20.3S3.2 15.2 3.2 9a4.6 4.6 0 0 1 8.8-1.9A4.6 4.6 0 0 1 20.8 9c0 6.2-8.8 11.3-8.8 11.3z" fill="DUO"/>)~"
             R"~(<path d="M13.2 7.6l-3.6 5.4h3.2l-1.4 4.8 4-6h-3.2z" fill="FULL" stroke-width="1.1"/>)~");
    // The lungs mirror each other about x = 12, but the left starts with absolute coordinates and
    // the right with relative ones: 3.2 on the left answers 14.8 + 6 = 20.8 on the right.
    t.mettre("poumons",
             R"~(<path d="M12 3v8.4M12 11.4l-2.4 2M12 11.4l2.4 2"/>)~"
             R"~(<path d="M9.2 7.2C6.2 7.2 3.2 11.8 3.2 17.8c0 1.8 1.2 2.8 2.8 2.4l2.8-.7c.8-.2 1.2-.8 1.2-1.6V8.4c0-.8-.2-1.2-.8-1.2z" fill="DUO"/>)~"
             R"~(<path d="M14.8 7.2c3 0 6 4.6 6 10.6c0 1.8-1.2 2.8-2.8 2.4l-2.8-.7c-.8-.2-1.2-.8-1.2-1.6V8.4c0-.8.2-1.2.8-1.2z" fill="DUO"/>)~");
    t.mettre("pet",
             R"~(<path d="M12 19.6a3.6 3.6 0 0 1-.8-7.1a4.6 4.6 0 0 1 8.8-.9a3.6 3.6 0 0 1 .2 7.2c-.4.5-1 .8-1.8.8z" fill="DUO"/>)~"
             R"~(<path d="M2.2 9.4h4.4M3.4 13.2h4.2M2.2 17h4.8"/>)~");
    t.mettre("rot",
             R"~(<circle cx="9.4" cy="13.6" r="7.4" fill="DUO"/><path d="M6 11.4h2.2M10.6 11.4h2.2"/>)~"
             R"~(<ellipse cx="9.6" cy="16" rx="1.6" ry="1.3" fill="FULL" stroke="none"/>)~"
             R"~(<circle cx="18.6" cy="5.4" r="3.2"/><circle cx="15.4" cy="9.6" r="1.1" fill="FULL" stroke="none"/>)~");
    // One round is drawn three times at steps of 6 (x 3.8, 9.8, 15.8). Each case ends at 10.4 +
    // 10.2 = 20.6, on the base line.
    t.mettre("munition",
             R"~(<path d="M3.8 10.4c0-3 .8-5.6 2.2-7.8c1.4 2.2 2.2 4.8 2.2 7.8z" fill="FULL"/><path d="M3.8 10.4h4.4v10.2H3.8z" fill="DUO"/>)~"
             R"~(<path d="M9.8 10.4c0-3 .8-5.6 2.2-7.8c1.4 2.2 2.2 4.8 2.2 7.8z" fill="FULL"/><path d="M9.8 10.4h4.4v10.2H9.8z" fill="DUO"/>)~"
             R"~(<path d="M15.8 10.4c0-3 .8-5.6 2.2-7.8c1.4 2.2 2.2 4.8 2.2 7.8z" fill="FULL"/><path d="M15.8 10.4h4.4v10.2h-4.4z" fill="DUO"/>)~"
             R"~(<path d="M3 20.6h18"/>)~");
    // The figure inside is centred on the lens: its shoulders run from 6.4 to 14, whose middle is
    // 10.2.
    t.mettre("fouille",
             R"~(<circle cx="10.2" cy="10.2" r="7.4" fill="DUO"/><path d="M15.6 15.6l5.6 5.6"/>)~"
             R"~(<circle cx="10.2" cy="8.4" r="2.2"/><path d="M6.4 14.6a4 4 0 0 1 7.6 0"/>)~");
    t.mettre("sac",
             R"~(<path d="M5 8.4h14l1.2 12.8H3.8z" fill="DUO"/><path d="M8.8 8.4V6.6a3.2 3.2 0 0 1 6.4 0v1.8"/>)~");
    // The buildings are open at the bottom and share the wall at x = 9.8; the ground line at y =
    // 21 closes both. The windows are strokes 0.6 long, turned into dots by the round caps.
    t.mettre("ville",
             R"~(<path d="M3.4 21V10.6a.8.8 0 0 1 .8-.8h5.6V21" fill="DUO"/><path d="M9.8 21V3.8a.8.8 0 0 1 .8-.8h9.2a.8.8 0 0 1 .8.8V21"/>)~"
             R"~(<path d="M1.8 21h20.4M13.2 6.8h.6M16.6 6.8h.6M13.2 10.4h.6M16.6 10.4h.6M13.2 14h.6M16.6 14h.6M6.2 13.6h.6M6.2 17h.6"/>)~");
}

// The stem starts at the circle's lower edge, 9 + 5.6 = 14.6, so it does not enter the tinted
// disc.
QString svg_femme() {
    return R"~(<circle cx="12" cy="9" r="5.6" fill="DUO"/><path d="M12 14.6V22M8.8 18.6h6.4"/>)~";
}

// The shaft leaves the circle on its diagonal, near (14, 10), and ends at (20.2, 3.8), the corner
// of the arrowhead.
QString svg_homme() {
    return R"~(<circle cx="10" cy="14" r="5.6" fill="DUO"/><path d="M14 10l6.2-6.2M15.2 3.8h5v5"/>)~";
}

} // namespace tam_icons::interne
