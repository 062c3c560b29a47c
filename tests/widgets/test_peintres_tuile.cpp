// The tile's part painters: the display name, the two-line layout (widths taken from the font's
// own metrics), the key cap, the round badge, the badge outline and the image logo with its glow
// and progress trace, checked on a recording paint device.
#include "outils_peinture.h"

#include "widgets/etat.h"
#include "widgets/logo_tuile.h"
#include "widgets/peintres_tuile.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <gtest/gtest.h>

using namespace tam_widgets;
using tam_tests::arret;
using tam_tests::Enregistreur;
using tam_tests::lineaire;
using tam_tests::meme_rgb;
using tam_tests::proche;
using tam_tests::radial;
using tam_tests::Trace;

namespace {

// The channels 200, 60, 90 come back in the expected glow, ring and border colours below, where
// only the alpha changes. The glyph and the bright progress trace use lightened forms of it
// instead.
const QColor ACCENT(200, 60, 90);

// If this family is not installed, Qt substitutes another, so the widths that decide a cut are
// measured with this same font rather than written as pixel counts.
QFont police_nom() {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(11);
    f.setWeight(QFont::Bold);
    return f;
}

// Records what `peinture` draws.
template <typename Peinture>
std::vector<Trace> enregistrer(Peinture peinture) {
    // The traces come back by value, so they outlive this device, and the gradients read from
    // their brushes stay valid as long as the caller keeps the vector. The painter is ended first,
    // because a paint device must not be destroyed while a painter is still active on it. For the
    // same reason, callers that check the pen and brush left behind copy them inside the lambda.
    Enregistreur dispositif(400, 400);
    QPainter p(&dispositif);
    p.setRenderHint(QPainter::Antialiasing);
    peinture(p);
    p.end();
    return dispositif.traces();
}

// The union of the outlines of the traces from index `depuis` on.
QRectF etendue(const std::vector<Trace>& traces, std::size_t depuis) {
    // Starts null, and uniting a null rectangle with another gives the other, so the origin is not
    // dragged into the result. An index past the last trace yields the null rectangle.
    QRectF u;
    for (std::size_t i = depuis; i < traces.size(); ++i) u = u.united(traces[i].etendue());
    return u;
}

} // namespace

// Each pair is a raw name and what is shown. Blanks left at the ends are trimmed too:
// "__sirene__de  _police_" loses its outer underscores altogether. A name made only of underscores
// and blanks comes back untouched, since cleaning it would leave nothing to show. Control
// characters act as blanks: the escape in the fifth case separates "a" from "[1mb", and the two at
// the end vanish with the trimming.
TEST(NomAffiche, LesSoulignesDeviennentDesBlancsEtLesBlancsSeResserrent) {
    const std::pair<const char*, const char*> cas[] = {
        {"police_siren-01", "police siren-01"},
        {"__sirene__de  _police_", "sirene de police"},
        {"a\tb\nc", "a b c"},
        {"a\u00a0\u2003b", "a b"},  // no-break and em spaces are white space too
        {"a\x1b[1mb\x7f\u0090", "a [1mb"},  // other control characters would be drawn as boxes
        {"___", "___"},
        {" _ ", " _ "},
        {"", ""},
        {"Klaxon", "Klaxon"},
    };
    for (const auto& [nom, attendu] : cas) EXPECT_EQ(nom_affiche(QString::fromUtf8(nom)), QString::fromUtf8(attendu)) << nom;
}

// Fitting includes a width exactly equal to the text's advance, and the outer blanks are then
// kept. Empty text gives a list holding one empty string, not an empty list, so a first line
// exists in both cases.
TEST(DeuxLignes, UnTexteQuiTientRevientTelQuel) {
    const QFontMetrics fm(police_nom());
    const QString texte = QStringLiteral("  police ");
    EXPECT_EQ(_deux_lignes(fm, texte, fm.horizontalAdvance(texte)), QStringList{texte});
    EXPECT_EQ(_deux_lignes(fm, QString(), 10), QStringList{QString()});
}

TEST(DeuxLignes, LaCoupeSeFaitApresUnBlancOuUnTiretQuiResteEnFinDeLigne) {
    const QFontMetrics fm(police_nom());
    // Exactly wide enough for the text up to its hyphen. The assertion below holds the premise: if
    // the whole name fitted, it would come back as one line and no cut would be exercised. Half a
    // pixel less and "police siren-" no longer fits, so the cut falls back to the blank, which is
    // dropped where the hyphen was kept.
    const int largeur = fm.horizontalAdvance(QStringLiteral("police siren-"));
    ASSERT_LT(largeur, fm.horizontalAdvance(QStringLiteral("police siren-01")));
    EXPECT_EQ(_deux_lignes(fm, QStringLiteral("police siren-01"), largeur),
              (QStringList{QStringLiteral("police siren-"), QStringLiteral("01")}));
    // A fractional width counts as it stands for the first line.
    EXPECT_EQ(_deux_lignes(fm, QStringLiteral("police siren-01"), largeur - 0.5),
              (QStringList{QStringLiteral("police"), QStringLiteral("siren-01")}));
    // A no-break space is white space too.
    const QString insecable = QString::fromUtf8("police\u00a0siren");
    // The width has room for the no-break space, yet the expected first line ends without it: the
    // blank at the cut is removed, not merely left hanging.
    EXPECT_EQ(_deux_lignes(fm, insecable, fm.horizontalAdvance(QString::fromUtf8("police\u00a0"))),
              (QStringList{QStringLiteral("police"), QStringLiteral("siren")}));
}

TEST(DeuxLignes, SeuleLaDeuxiemeLigneEstRaccourcie) {
    const QFontMetrics fm(police_nom());
    const QString texte = QStringLiteral("police nationale gyrophare hurlant");
    // No room is left for the blank that follows "nationale", so this also checks that a blank at
    // the cut does not count against the first line's width.
    const int largeur = fm.horizontalAdvance(QStringLiteral("police nationale"));
    const QStringList lignes = _deux_lignes(fm, texte, largeur);
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes[0], QStringLiteral("police nationale"));
    // Built with the same metrics and integer width as the call under test, so the comparison
    // holds whichever font was substituted. The two checks after it make sure the text really was
    // shortened and still fits.
    EXPECT_EQ(lignes[1], fm.elidedText(QStringLiteral("gyrophare hurlant"), Qt::ElideRight, largeur));
    EXPECT_TRUE(lignes[1].endsWith(QChar(0x2026)));
    EXPECT_LE(fm.horizontalAdvance(lignes[1]), largeur);
}

TEST(DeuxLignes, UnPremierMotTropLargeSeCoupeParCaracteres) {
    const QFontMetrics fm(police_nom());
    const int largeur = fm.horizontalAdvance(QStringLiteral("gyro"));
    // Together with the width above, this makes "gyro" the longest prefix that fits, so the
    // expected cut is the only right one. The characters after it join the rest of the text on the
    // second line, without a hyphen being added.
    ASSERT_GT(fm.horizontalAdvance(QStringLiteral("gyrop")), largeur);
    const QStringList lignes = _deux_lignes(fm, QStringLiteral("gyrophare bleu"), largeur);
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(lignes[0], QStringLiteral("gyro"));
    EXPECT_EQ(lignes[1], fm.elidedText(QStringLiteral("phare bleu"), Qt::ElideRight, largeur));

    // Not even two characters fit: the first one alone, even wider than the width.
    const QStringList etroit = _deux_lignes(fm, QStringLiteral("Wxyz"), fm.horizontalAdvance(QStringLiteral("W")) - 1);
    // value(0) gives an empty string on an empty list, so a wrong result fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(etroit.value(0), QStringLiteral("W"));
    // Characters are code points: a character beyond the basic plane is never cut in two.
    const QString cle = QString::fromUtf8("\U0001D11E\U0001D11E\U0001D11E");
    // This character takes two UTF-16 units, so the expected first line has a size of 2. Counting
    // QChars instead of code points would leave half a surrogate pair.
    EXPECT_EQ(_deux_lignes(fm, cle, 1).value(0), QString::fromUtf8("\U0001D11E"));
}

TEST(DeuxLignes, UnResteVideOuEfaceDonneUneSeuleLigne) {
    const QFontMetrics fm(police_nom());
    // Fits only once its trailing blank is trimmed.
    const QString texte = QStringLiteral("police ");
    const int largeur = fm.horizontalAdvance(QStringLiteral("police"));
    ASSERT_GT(fm.horizontalAdvance(texte), largeur);
    EXPECT_EQ(_deux_lignes(fm, texte, largeur), QStringList{QStringLiteral("police")});
    EXPECT_EQ(_deux_lignes(fm, QStringLiteral("police   "), largeur), QStringList{QStringLiteral("police")});
    // A second line too narrow for even the ellipsis comes back empty: one line.
    ASSERT_TRUE(fm.elidedText(QStringLiteral("bcd"), Qt::ElideRight, 1).isEmpty());
    // With a width of 1, "a" is still placed because the first line takes at least one character.
    // The rest, "bcd", elides to nothing, as just asserted, and the empty second line is left out.
    EXPECT_EQ(_deux_lignes(fm, QStringLiteral("abcd"), 1), QStringList{QStringLiteral("a")});
}

// Traces are indexed in painting order, so the shadow must come first to lie under the face, and
// the text last. The face gradient runs down the height of the cap, from y = 30 to 30 + 16 = 46.
TEST(DessinerTouche, OmbreFaceBordEtTexteCentre) {
    const QRectF zone(20, 30, 40, 16);
    QPen pen_apres;
    QBrush brush_apres;
    const auto traces = enregistrer([&](QPainter& p) {
        p.setFont(police_nom());
        dessiner_touche(p, zone, QStringLiteral("CTRL+K"), ACCENT);
        pen_apres = p.pen();
        brush_apres = p.brush();
    });
    ASSERT_EQ(traces.size(), 3u);
    const Trace& ombre = traces[0];
    EXPECT_EQ(ombre.pen.style(), Qt::NoPen);
    EXPECT_EQ(ombre.brush.color(), QColor(0, 0, 0, 120));
    EXPECT_TRUE(proche(ombre.chemin.boundingRect(), zone.translated(0, 1.5)));

    const Trace& face = traces[1];
    const QLinearGradient* g = lineaire(face);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(proche(g->start(), QPointF(0, 30)));
    EXPECT_TRUE(proche(g->finalStop(), QPointF(0, 46)));
    EXPECT_EQ(arret(g, 0.0), QColor(58, 63, 92));
    EXPECT_EQ(arret(g, 1.0), QColor(38, 42, 64));
    EXPECT_EQ(face.pen.color(), QColor(200, 60, 90, 110));
    EXPECT_EQ(face.pen.widthF(), 1.0);
    EXPECT_TRUE(proche(face.chemin.boundingRect(), zone));

    const Trace& texte = traces[2];
    EXPECT_EQ(texte.texte, QStringLiteral("CTRL+K"));
    EXPECT_EQ(texte.pen.color(), QColor(236, 239, 252));
    const QFontMetricsF fm(police_nom());
    // Text is recorded at the left end of its baseline. Half the advance added to x gives the
    // middle of the text; taking the ascent off y gives the top of the line, and half the height
    // added to that gives its middle. Both are compared with the cap's centre, (40, 38), to within
    // a pixel.
    EXPECT_NEAR(texte.point.x() + fm.horizontalAdvance(texte.texte) / 2, zone.center().x(), 1.0);
    EXPECT_NEAR(texte.point.y() - fm.ascent() + fm.height() / 2, zone.center().y(), 1.0);

    // The painter keeps the text colour and the face gradient.
    EXPECT_EQ(pen_apres.color(), QColor(236, 239, 252));
    EXPECT_NE(brush_apres.gradient(), nullptr);

    // Without text the cap itself is still painted: shadow and face, but no third trace.
    const auto vide = enregistrer([&](QPainter& p) { dessiner_touche(p, zone, QString(), ACCENT); });
    EXPECT_EQ(vide.size(), 2u);
}

TEST(DessinerPastille, LHaloEtLAnneauSuiventLIntensite) {
    struct Cas {
        double intensite;
        int halo;
        int anneau;
    };
    // The expected alphas follow 60 + 70 × intensity for the glow and 120 + 100 × intensity for
    // the ring, with the fraction dropped: at 0.35 they are 84.5, expected as 84, and 155.
    for (const Cas c : {Cas{0.0, 60, 120}, Cas{0.35, 84, 155}, Cas{0.6, 102, 180}, Cas{1.0, 130, 220}}) {
        SCOPED_TRACE(c.intensite);
        QPen pen_apres;
        QBrush brush_apres;
        const auto traces = enregistrer([&](QPainter& p) {
            dessiner_pastille(p, QPointF(100, 100), 20, ACCENT, QStringLiteral("sirene"), c.intensite);
            pen_apres = p.pen();
            brush_apres = p.brush();
        });
        ASSERT_GE(traces.size(), 3u);
        const Trace& halo = traces[0];
        EXPECT_EQ(halo.sorte, Trace::Sorte::ellipse);
        // For a radius of 20 the glow reaches 38, or 1.9 times as far: 100 - 38 = 62, and 76
        // across. The disc's own gradient is centred half a radius above the middle, at y = 90,
        // with a radius of 26.
        EXPECT_TRUE(proche(halo.rect, QRectF(62, 62, 76, 76)));
        EXPECT_EQ(halo.pen.style(), Qt::NoPen);
        const QRadialGradient* gh = radial(halo);
        ASSERT_NE(gh, nullptr);
        EXPECT_TRUE(proche(gh->center(), QPointF(100, 100)));
        EXPECT_DOUBLE_EQ(gh->radius(), 38);
        EXPECT_EQ(arret(gh, 0.0), QColor(200, 60, 90, c.halo));
        EXPECT_EQ(arret(gh, 1.0), QColor(200, 60, 90, 0));

        const Trace& disque = traces[1];
        EXPECT_TRUE(proche(disque.rect, QRectF(80, 80, 40, 40)));
        EXPECT_EQ(disque.pen.color(), QColor(200, 60, 90, c.anneau));
        EXPECT_DOUBLE_EQ(disque.pen.widthF(), 1.3);
        const QRadialGradient* gf = radial(disque);
        ASSERT_NE(gf, nullptr);
        EXPECT_TRUE(proche(gf->center(), QPointF(100, 90)));
        EXPECT_DOUBLE_EQ(gf->radius(), 26);
        EXPECT_EQ(arret(gf, 0.0), QColor(200, 60, 90, 78));
        EXPECT_EQ(arret(gf, 1.0), QColor(200, 60, 90, 22));

        // The glyph, in the lightened accent, inside its 24-pixel box.
        const QRectF glyphe = etendue(traces, 2);
        EXPECT_TRUE(QRectF(88, 88, 24, 24).adjusted(-1, -1, 1, 1).contains(glyphe)) << glyphe.x() << " " << glyphe.width();
        // Staying inside the box is not enough, as a speck would pass too: the glyph must also
        // span more than half of the box's width.
        EXPECT_GT(glyphe.width(), 12);
        bool couleur_vue = false;
        // A glyph may be stroked or filled, so a match on either the pen or the brush of one trace
        // is enough.
        for (std::size_t i = 2; i < traces.size(); ++i)
            couleur_vue |= meme_rgb(traces[i].pen.color(), ACCENT.lighter(145)) ||
                           meme_rgb(traces[i].brush.color(), ACCENT.lighter(145));
        EXPECT_TRUE(couleur_vue);

        // The painter is left with the ring's pen and the disc's gradient, so the colours used for
        // the glyph must not remain set after it is drawn.
        EXPECT_EQ(pen_apres.color(), QColor(200, 60, 90, c.anneau));
        EXPECT_NE(radial(brush_apres), nullptr);
    }
}

TEST(CheminBadge, DuMilieuDuHautDansLeSensDesAiguilles) {
    const QRectF zone(10, 10, 100, 100);
    const QPainterPath chemin = _chemin_badge(zone, 11);
    EXPECT_TRUE(proche(chemin.boundingRect(), zone));
    EXPECT_TRUE(proche(QPointF(chemin.elementAt(0)), QPointF(60, 10)));
    EXPECT_TRUE(proche(chemin.pointAtPercent(0.0), QPointF(60, 10)));
    // By symmetry each quarter of the outline's length ends in the middle of a side: right,
    // bottom, left, then the top again. Going the other way round would swap the points at 0.25
    // and 0.75. The progress trace relies on the same start and direction.
    EXPECT_TRUE(proche(chemin.pointAtPercent(0.25), QPointF(110, 60), 0.5));
    EXPECT_TRUE(proche(chemin.pointAtPercent(0.5), QPointF(60, 110), 0.5));
    EXPECT_TRUE(proche(chemin.pointAtPercent(0.75), QPointF(10, 60), 0.5));
    EXPECT_TRUE(proche(chemin.pointAtPercent(1.0), QPointF(60, 10), 0.5));
    // Just after the start the outline goes right, just before the end it comes from the left.
    EXPECT_GT(chemin.pointAtPercent(0.01).x(), 60);
    EXPECT_LT(chemin.pointAtPercent(0.99).x(), 60);
    EXPECT_TRUE(proche(QPointF(chemin.elementAt(chemin.elementCount() - 1)), QPointF(60, 10)));
}

TEST(LogoTuile, LeCarreEtLaLueurSuiventLeCote) {
    const QPixmap image(200, 100);
    struct Cas {
        std::optional<double> cote;
        double c;
        double lueur;
    };
    // No side and a side of 0 both mean 84. The glow's radius is 0.78 × side up to 84 (58 gives
    // 45.24), then side / 2 + 16 above it (100 gives 66). The two rules do not meet: going from 84
    // to 85 shrinks the glow from 65.52 to 58.5, which is why both sides are tested.
    const Cas cas[] = {
        {std::nullopt, 84, 65.52}, {0.0, 84, 65.52}, {84.0, 84, 65.52}, {85.0, 85, 58.5},
        {58.0, 58, 45.24},         {100.0, 100, 66}, {140.0, 140, 86},
    };
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.c);
        QPen pen_apres;
        QBrush brush_apres;
        const auto traces = enregistrer([&](QPainter& p) {
            dessiner_logo_tuile(p, QPointF(150, 150), image, ACCENT, 0.0, std::nullopt, k.cote);
            pen_apres = p.pen();
            brush_apres = p.brush();
        });
        // Nothing around the picture when the sound does not play.
        ASSERT_EQ(traces.size(), 2u);
        const Trace& lueur = traces[0];
        EXPECT_TRUE(proche(lueur.rect, QRectF(150 - k.lueur, 150 - k.lueur, 2 * k.lueur, 2 * k.lueur)));
        ASSERT_NE(radial(lueur), nullptr);
        EXPECT_NEAR(radial(lueur)->radius(), k.lueur, 1e-9);
        // The whole picture squeezed into the square: neither letterboxed nor cropped.
        const Trace& dessin = traces[1];
        EXPECT_EQ(dessin.sorte, Trace::Sorte::pixmap);
        EXPECT_TRUE(proche(dessin.rect, QRectF(150 - k.c / 2, 150 - k.c / 2, k.c, k.c)));
        EXPECT_TRUE(proche(dessin.source, QRectF(0, 0, 200, 100)));
        EXPECT_EQ(pen_apres.style(), Qt::NoPen);
        EXPECT_NE(radial(brush_apres), nullptr);
    }
}

TEST(LogoTuile, LIntensiteEclaireLaLueur) {
    const QPixmap image(84, 84);
    // The alpha at the glow's centre follows 40 + 80 × intensity, so 0.35 gives 68. The edge stays
    // fully transparent at each intensity, so the glow has no visible rim.
    for (const auto& [intensite, alpha] : {std::pair{0.0, 40}, {0.35, 68}, {0.5, 80}, {0.6, 88}, {1.0, 120}}) {
        const auto traces = enregistrer([&](QPainter& p) { dessiner_logo_tuile(p, QPointF(150, 150), image, ACCENT, intensite); });
        EXPECT_EQ(arret(radial(traces.at(0)), 0.0), QColor(200, 60, 90, alpha)) << intensite;
        EXPECT_EQ(arret(radial(traces.at(0)), 1.0), QColor(200, 60, 90, 0));
    }
}

TEST(LogoTuile, LaProgressionSeTraceAutourDuCarre) {
    const QPixmap image(84, 84);
    // Around a square of side 84 + 5 centred on (150, 150).
    const QRectF contour(105.5, 105.5, 89, 89);
    struct Cas {
        double progression;
        int points;          // of the bright trace; 0 for none
        QPointF fin;
    };
    // A full trace has 120 segments, hence 121 points, and half of it 61. 0.004 would round to no
    // segment at all, but progress above zero draws at least two, so 3 points. Values above 1 are
    // held at 1. A null end point means that the end is not checked.
    const Cas cas[] = {
        {0.0, 0, {}}, {-0.5, 0, {}}, {0.004, 3, {}}, {0.5, 61, QPointF(150, 194.5)},
        {1.0, 121, QPointF(150, 105.5)}, {1.5, 121, QPointF(150, 105.5)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.progression);
        QPen pen_apres;
        QBrush brush_apres;
        const auto traces = enregistrer([&](QPainter& p) {
            dessiner_logo_tuile(p, QPointF(150, 150), image, ACCENT, 0.6, c.progression);
            pen_apres = p.pen();
            brush_apres = p.brush();
        });
        // Glow, picture and track are there as soon as a progress is given, even zero or negative;
        // only the bright trace depends on its being above zero. With no progress at all the track
        // is missing too, as the two traces of the earlier test show.
        ASSERT_EQ(traces.size(), c.points == 0 ? 3u : 4u);
        const Trace& piste = traces[2];
        EXPECT_TRUE(proche(piste.chemin.boundingRect(), contour));
        EXPECT_EQ(piste.pen.color(), QColor(200, 60, 90, 55));
        EXPECT_DOUBLE_EQ(piste.pen.widthF(), 2.6);
        EXPECT_EQ(piste.brush.style(), Qt::NoBrush);
        // Checked before the early continue, because the painter must be left in the same state
        // whether or not the bright trace was drawn.
        EXPECT_EQ(pen_apres.style(), Qt::NoPen);
        EXPECT_EQ(brush_apres.style(), Qt::NoBrush);
        if (c.points == 0) continue;

        const Trace& trace = traces[3];
        EXPECT_EQ(trace.chemin.elementCount(), c.points);
        EXPECT_TRUE(proche(QPointF(trace.chemin.elementAt(0)), QPointF(150, 105.5)));
        // The shortest trace starts to the right of the top centre.
        EXPECT_GT(trace.chemin.elementAt(1).x, 150);
        if (!c.fin.isNull()) {
            EXPECT_TRUE(proche(QPointF(trace.chemin.elementAt(c.points - 1)), c.fin, 0.5));
        }
        EXPECT_EQ(trace.pen.color(), ACCENT.lighter(150));
        EXPECT_DOUBLE_EQ(trace.pen.widthF(), 2.8);
        EXPECT_EQ(trace.pen.capStyle(), Qt::RoundCap);
        EXPECT_EQ(trace.pen.joinStyle(), Qt::RoundJoin);
    }
}
