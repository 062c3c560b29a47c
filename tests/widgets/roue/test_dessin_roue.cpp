// The wheel's painters: a slot's sound (its picture stretched over the square, else its badge)
// and the whole wheel (its layers and sizes on the overlay's wheel, the lit slots, the breathing
// empty slot, the centre's logo, texts and page dots, the small wheel), checked on a recording
// paint device, and a few pixels of a real rendering.
#include "sons_roue.h"

#include "../outils_peinture.h"

#include "widgets/etat.h"
#include "widgets/roue/contenu_case.h"
#include "widgets/peintres_tuile.h"
#include "widgets/roue/dessin_roue.h"
#include "widgets/roue/geometrie.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tam_widgets;
using tam_library::PtrSon;
using tam_tests::arret;
using tam_tests::couleur_pleine;
using tam_tests::Enregistreur;
using tam_tests::meme_rgb;
using tam_tests::proche;
using tam_tests::radial;
using tam_tests::son_roue;
using tam_tests::Trace;

namespace {

// Draws wheels on the recording device and checks the traces they leave. Most tests build their
// slots with page, pass them through enregistrer_roue, then pick primitives out of the returned
// list by kind, centre, radius or pen, and compare them with numbers worked out for a wheel of
// radius 270 around this point. Smaller wheels cover what is hidden, shortened or moved when room
// is short. Drawing order matters throughout, because the helpers keep it and the tests index into
// their results.
const QPointF C(325, 354);
const QColor VIOLET(167, 139, 250);
const QColor ROUGE(200, 60, 90);

// Twice as wide as high, so a picture stretched over a square can be told from one fitted into it.
// The name asked for is ignored: every look-up succeeds.
std::optional<QPixmap> logo_large(const QString&) {
    QPixmap pm(80, 40);
    pm.fill(Qt::blue);
    return pm;
}
std::optional<QPixmap> logo_absent(const QString&) { return std::nullopt; }

// Replaces the logo look-up for one test.
class AvecLogos : public ::testing::Test {
protected:
    // The look-up is a global that all tests share. GoogleTest builds a new fixture for each test,
    // so ancien_ takes the value in force before the body changes it, and TearDown puts it back
    // even after a failed ASSERT.
    void TearDown() override { _pixmap_logo = ancien_; }
    ChargeurLogo ancien_ = _pixmap_logo;
};

std::vector<Trace> enregistrer_roue(const std::vector<PtrSon>& cases, const OptionsRoue& o = {}, double R = 270,
                                    QPointF c = C) {
    Enregistreur dispositif(700, 700);
    QPainter p(&dispositif);
    dessiner_roue_tam(p, c, R, cases, o);
    p.end();
    // The list is copied on return, since the device and its engine end with this function. The
    // device is declared before the painter so that it outlives it.
    return dispositif.traces();
}

std::vector<Trace> de_sorte(const std::vector<Trace>& traces, Trace::Sorte sorte) {
    std::vector<Trace> choisies;
    std::copy_if(traces.begin(), traces.end(), std::back_inserter(choisies),
                 [&](const Trace& t) { return t.sorte == sorte; });
    return choisies;
}

// The radii of the circles drawn around `c`, in drawing order.
std::vector<double> cercles_autour(const std::vector<Trace>& traces, QPointF c = C) {
    // The untransformed rectangle is compared, so a circle drawn under a moved painter would not
    // be found. Other ellipses with the same centre are dropped by the width and height check.
    std::vector<double> rayons;
    for (const Trace& t : de_sorte(traces, Trace::Sorte::ellipse))
        if (proche(t.rect.center(), c, 1e-6) && std::abs(t.rect.width() - t.rect.height()) < 1e-9)
            rayons.push_back(t.rect.width() / 2);
    return rayons;
}

// The ring segments, in slot order: the paths filled with a gradient of the wheel's radius.
std::vector<Trace> segments(const std::vector<Trace>& traces, double R = 270) {
    // The gradient's radius is what tells a segment from other filled paths, so R must be the
    // radius the wheel was drawn with. Tests use the position in this list as the slot number.
    std::vector<Trace> choisis;
    for (const Trace& t : de_sorte(traces, Trace::Sorte::chemin))
        if (const auto* g = radial(t); g != nullptr && std::abs(g->radius() - R) < 1e-9) choisis.push_back(t);
    return choisis;
}

// The bars beside lit slots: paths stroked with a flat cap.
std::vector<Trace> barres(const std::vector<Trace>& traces) {
    std::vector<Trace> choisies;
    // A QPen has a square cap unless told otherwise, so the flat cap sets these strokes apart from
    // the segments' outlines.
    for (const Trace& t : de_sorte(traces, Trace::Sorte::chemin))
        if (t.pen.style() != Qt::NoPen && t.pen.capStyle() == Qt::FlatCap) choisies.push_back(t);
    return choisies;
}

std::vector<QString> textes(const std::vector<Trace>& traces) {
    std::vector<QString> liste;
    for (const Trace& t : de_sorte(traces, Trace::Sorte::texte)) liste.push_back(t.texte);
    return liste;
}

// Gives the first exact match as a pointer into `traces`, so the list must outlive it. For a
// slot's name, which is drawn twice, this is the shadow: its font can be relied on, but not its
// colour.
const Trace* texte(const std::vector<Trace>& traces, const QString& cherche) {
    for (const Trace& t : traces)
        if (t.sorte == Trace::Sorte::texte && t.texte == cherche) return &t;
    return nullptr;
}

std::vector<PtrSon> page(std::initializer_list<std::pair<int, PtrSon>> remplies) {
    // Slots that are not listed stay null, which the wheel draws as empty. The numbers must lie
    // between 0 and 7, as the index is not checked.
    std::vector<PtrSon> cases(8);
    for (const auto& [i, s] : remplies) cases[static_cast<std::size_t>(i)] = s;
    return cases;
}

// Where a recorded text's letters lie: their ink around the start of its baseline.
QRectF lettres(const Trace& t) {
    // tightBoundingRect measures from a baseline starting at (0, 0), so the box is first moved to
    // the recorded point and only then mapped to the device.
    return t.transform.mapRect(QFontMetricsF(t.police).tightBoundingRect(t.texte).translated(t.point));
}

// The page dots: the small circles drawn on one line below the centre.
std::vector<QRectF> points_des_pages(const std::vector<Trace>& traces, QPointF c, double R) {
    // Small means less than 12 across, which admits the largest dot the tests expect (radius 4.8,
    // so 9.6 across). The band ends at 0.4 × R, so nothing drawn in the bottom slot, centred at
    // 0.7 × R, is taken for a dot.
    std::vector<QRectF> points;
    for (const Trace& t : de_sorte(traces, Trace::Sorte::ellipse))
        if (t.rect.width() < 12 && t.rect.center().y() > c.y() && t.rect.center().y() < c.y() + 0.4 * R)
            points.push_back(t.rect);
    return points;
}

} // namespace

TEST_F(AvecLogos, UnLogoQuiSeChargeRemplitToutLeCarreEtRendLEtatDuPeintre) {
    _pixmap_logo = logo_large;
    Enregistreur dispositif;
    QPainter p(&dispositif);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    _dessiner_contenu_case(p, QPointF(100, 80), 50, *son_roue("logo", "img:logos_ems/large.png"), ROUGE);
    // Read before end(): a painter that has ended reports no hints at all, and the check would
    // then prove nothing.
    EXPECT_FALSE(p.testRenderHint(QPainter::SmoothPixmapTransform));
    p.end();

    const auto images = dispositif.de_sorte(Trace::Sorte::pixmap);
    ASSERT_EQ(images.size(), 1u);
    // A square of 50 around (100, 80) starts at 100 − 25 = 75 and 80 − 25 = 55. The whole 80 × 40
    // picture is its source, so it is stretched and not cropped.
    EXPECT_TRUE(proche(images[0].rect, QRectF(75, 55, 50, 50)));
    EXPECT_TRUE(proche(images[0].source, QRectF(0, 0, 80, 40)));
    EXPECT_TRUE(dispositif.de_sorte(Trace::Sorte::ellipse).empty());
}

TEST_F(AvecLogos, SansImageLaCaseMontreLaPastilleDeSaCouleur) {
    // There are two ways to reach the badge: an image icon whose file does not load, and a plain
    // icon name, for which even a look-up that succeeds must not be used.
    const std::pair<ChargeurLogo, const char*> cas[] = {{logo_absent, "img:logos_ems/absent.png"}, {logo_large, "sirene"}};
    for (const auto& [chargeur, icone] : cas) {
        _pixmap_logo = chargeur;
        Enregistreur dispositif;
        QPainter p(&dispositif);
        _dessiner_contenu_case(p, QPointF(100, 80), 50, *son_roue("badge", icone), ROUGE);
        p.end();
        const auto rayons = cercles_autour(dispositif.traces(), QPointF(100, 80));
        ASSERT_EQ(rayons.size(), 2u) << icone;
        EXPECT_NEAR(rayons[0], 1.9 * 18, 1e-9) << icone;  // the halo
        EXPECT_NEAR(rayons[1], 18, 1e-9) << icone;        // the disc: 0.36 × 50
        // Other pixmaps are allowed here; only one that covers the slot's whole square would mean
        // that a logo was drawn.
        for (const Trace& t : dispositif.de_sorte(Trace::Sorte::pixmap))
            EXPECT_FALSE(proche(t.rect, QRectF(75, 55, 50, 50))) << icone;
        // This indexes all the primitives, not the ellipses alone, so anything new drawn before
        // the second one would shift it. The sound's alpha plays no part in the comparison.
        EXPECT_TRUE(meme_rgb(dispositif.traces()[1].pen.color(), ROUGE)) << icone;
    }
}

TEST(DessinRoue, LesCouchesDeLaRoueDeLOverlay) {
    const auto traces = enregistrer_roue(page({{0, son_roue("a")}}));
    // Halo, dark disc, neon ring, centre disc: nothing else is centred on the wheel.
    const auto rayons = cercles_autour(traces);
    // The order is part of the check, since a later circle covers an earlier one. For R = 270,
    // 313.2 is 1.16 × R and 106 is 0.4 × R − 2.
    ASSERT_EQ(rayons.size(), 4u);
    EXPECT_NEAR(rayons[0], 313.2, 1e-9);
    EXPECT_NEAR(rayons[1], 274, 1e-9);
    EXPECT_NEAR(rayons[2], 273, 1e-9);
    EXPECT_NEAR(rayons[3], 106, 1e-9);
    // cercles_autour gives radii only; the same circles are gathered again as traces, in the same
    // order, to reach their pens.
    std::vector<Trace> cercles;
    for (const Trace& t : de_sorte(traces, Trace::Sorte::ellipse))
        if (proche(t.rect.center(), C, 1e-6)) cercles.push_back(t);
    EXPECT_NEAR(cercles[2].pen.widthF(), 3.24, 1e-9);
    EXPECT_EQ(cercles[2].pen.brush().style(), Qt::ConicalGradientPattern);
    EXPECT_NEAR(cercles[3].pen.widthF(), 2.4, 1e-9);

    // Eight segments between the radii 113 and 267.
    const auto segs = segments(traces);
    ASSERT_EQ(segs.size(), 8u);
    const QRectF haut = segs[0].chemin.boundingRect();
    EXPECT_NEAR(haut.top(), C.y() - 267, 0.5);
    // The inner arc is lowest on screen at its two ends. A slot spans 22.5° on each side of its
    // axis, less a gap of 1.8°, so the edge lies 113 × cos 20.7° = 105.7 above the centre, at y =
    // 248.3.
    EXPECT_NEAR(haut.bottom(), C.y() - 113 * std::cos(22.5 * M_PI / 180 - 1.8 * M_PI / 180), 0.5);
    EXPECT_TRUE(barres(traces).empty());
}

TEST(DessinRoue, LaCaseViseeEtLaCibleDuDepotSontEclairees) {
    const PtrSon vise = son_roue("vise");
    const PtrSon cible = son_roue("cible");
    const PtrSon autre = son_roue("autre");
    OptionsRoue o;
    o.selection = 2;
    o.depot = 5;
    const auto traces = enregistrer_roue(page({{0, autre}, {2, vise}, {5, cible}}), o);
    const auto segs = segments(traces);
    ASSERT_EQ(segs.size(), 8u);

    // The expected look of one slot: its gradient's inner and outer colours, then the colour,
    // width and style of its outline.
    struct Cas {
        int i;
        QColor bas, haut, bord;
        double largeur;
        Qt::PenStyle trait;
    };
    const Cas cas[] = {
        {2, QColor(200, 60, 90, 70), QColor(200, 60, 90, 175), ROUGE.lighter(135), 2.4, Qt::SolidLine},
        // The drop target is violet though it holds a red sound.
        {5, QColor(167, 139, 250, 70), QColor(167, 139, 250, 175), VIOLET.lighter(135), 2.4, Qt::SolidLine},
        {0, QColor(200, 60, 90, 18), QColor(200, 60, 90, 48), QColor(255, 255, 255, 34), 1.2, Qt::SolidLine},
        {1, QColor(255, 255, 255, 6), QColor(255, 255, 255, 14), QColor(130, 135, 185, 120), 1.3, Qt::DashLine},
    };
    for (const Cas& c : cas) {
        const Trace& s = segs[static_cast<std::size_t>(c.i)];
        // Stop positions are fractions of the gradient's radius: 0.4 falls at 108, just inside the
        // segment's inner radius of 113, and 1.0 at 270, just beyond its outer radius of 267.
        EXPECT_EQ(arret(radial(s), 0.4), c.bas) << c.i;
        EXPECT_EQ(arret(radial(s), 1.0), c.haut) << c.i;
        EXPECT_EQ(s.pen.color(), c.bord) << c.i;
        EXPECT_NEAR(s.pen.widthF(), c.largeur, 1e-9) << c.i;
        EXPECT_EQ(s.pen.style(), c.trait) << c.i;
    }

    // One bar outside the neon ring for each lit slot, 5.94 wide at radius 279.
    const auto b = barres(traces);
    // The bars come in slot order, so b[0] belongs to the aimed slot 2 and b[1] to the drop target
    // 5.
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0].pen.color(), ROUGE.lighter(120));
    EXPECT_EQ(b[1].pen.color(), VIOLET.lighter(120));
    EXPECT_NEAR(b[0].pen.widthF(), 5.94, 1e-9);
    // Slot 2 points right: its bar's outer edge is the circle of radius 279.
    EXPECT_NEAR(b[0].chemin.boundingRect().right(), C.x() + 279, 0.5);

    // Names under the pictures: white on the lit slots, a softer white elsewhere.
    const auto nom = [&](const char* n) {
        std::vector<QColor> pens;
        for (const Trace& t : de_sorte(traces, Trace::Sorte::texte))
            if (t.texte == QString::fromLatin1(n)) pens.push_back(t.pen.color());
        return pens;
    };
    // Each name is drawn twice: its shadow, then itself.
    EXPECT_EQ(nom("vise"), (std::vector<QColor>{QColor(0, 0, 0, 170), QColor(255, 255, 255)}));
    EXPECT_EQ(nom("cible"), (std::vector<QColor>{QColor(0, 0, 0, 170), QColor(255, 255, 255)}));
    EXPECT_EQ(nom("autre"), (std::vector<QColor>{QColor(0, 0, 0, 170), QColor(232, 234, 250)}));
    const Trace* t = texte(traces, QStringLiteral("vise"));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->police.pixelSize(), 12);
    EXPECT_TRUE(t->police.bold());
}

TEST(DessinRoue, LaPremiereCaseVideRespireAvecLePouls) {
    // The three alphas lie on one line, 110 + 140 × pulse: halfway, 110 + 70 = 180.
    for (const auto& [pouls, alpha] : {std::pair{0.0, 110}, {1.0, 250}, {0.5, 180}}) {
        OptionsRoue o;
        o.pulse = pouls;
        const auto traces = enregistrer_roue(std::vector<PtrSon>(8), o);
        const auto segs = segments(traces);
        ASSERT_EQ(segs.size(), 8u);
        EXPECT_EQ(segs[0].pen.color(), QColor(167, 139, 250, alpha)) << pouls;
        EXPECT_NEAR(segs[0].pen.widthF(), 2.4, 1e-9);
        EXPECT_EQ(segs[1].pen.style(), Qt::DashLine);
        std::vector<QColor> plus;
        for (const Trace& t : de_sorte(traces, Trace::Sorte::texte))
            if (t.texte == QLatin1String("+")) plus.push_back(t.pen.color());
        // One "+" for each slot, in slot order and without a shadow; only the first takes the
        // violet of the breathing outline.
        ASSERT_EQ(plus.size(), 8u);
        EXPECT_EQ(plus[0], VIOLET);
        EXPECT_EQ(plus[1], QColor(120, 125, 170));
    }
    // A sound in slot 0: the breathing changes nothing.
    const auto pleine = page({{0, son_roue("a")}});
    OptionsRoue o;
    o.pulse = 1.0;
    // The whole pen is compared, so neither the colour, the width nor the style of a filled slot
    // may follow the pulse.
    EXPECT_EQ(segments(enregistrer_roue(pleine, o))[0].pen, segments(enregistrer_roue(pleine))[0].pen);
}

TEST(DessinRoue, LIndiceDesCasesVidesSeulementSurLesGrandesCases) {
    OptionsRoue o;
    o.texte_vide = QStringLiteral("Glisse un son ici");
    const auto grande = textes(enregistrer_roue(std::vector<PtrSon>(8), o));
    // The count takes exact matches only, so eight also shows that the hint is neither cut nor
    // split into lines at this size.
    EXPECT_EQ(std::count(grande.begin(), grande.end(), o.texte_vide), 8);
    // Radius 120: the content square is 57.6 < 62.
    const auto petite = textes(enregistrer_roue(std::vector<PtrSon>(8), o, 120, QPointF(150, 150)));
    EXPECT_EQ(std::count(petite.begin(), petite.end(), o.texte_vide), 0);
    EXPECT_EQ(std::count(petite.begin(), petite.end(), QStringLiteral("+")), 8);
}

TEST(DessinRoue, LeCentreLogoTitreEtSousTitre) {
    QPixmap logo(256, 256);
    logo.fill(Qt::green);
    OptionsRoue o;
    o.logo_centre = logo;
    o.titre = QStringLiteral("Déplace le curseur");
    o.sous = QStringLiteral("Touche : ²");
    auto traces = enregistrer_roue(std::vector<PtrSon>(8), o);
    auto images = de_sorte(traces, Trace::Sorte::pixmap);
    ASSERT_EQ(images.size(), 1u);
    // 1.02 × 106 square, 0.24 × 106 above the centre.
    EXPECT_TRUE(proche(images[0].rect, QRectF(C.x() - 54.06, C.y() - 25.44 - 54.06, 108.12, 108.12), 1e-6));
    const Trace* titre = texte(traces, o.titre);
    const Trace* sous = texte(traces, o.sous);
    ASSERT_NE(titre, nullptr);
    ASSERT_NE(sous, nullptr);
    EXPECT_EQ(titre->police.pointSize(), 13);
    EXPECT_EQ(titre->pen.color(), QColor(255, 255, 255));
    EXPECT_EQ(sous->pen.color(), QColor(185, 180, 230));
    EXPECT_EQ(sous->police.pointSizeF(), 8.5);
    // The title's line is centred 0.55 × 106 below the centre, under the logo; the subtitle under it.
    const QFontMetrics fm(titre->police);
    // The trace holds the baseline. Subtracting the ascent gives the top of the line, and adding
    // half the height gives its middle. The tolerance of one pixel absorbs the rounding of
    // QFontMetrics, which works in whole pixels.
    EXPECT_NEAR(titre->point.y() - fm.ascent() + fm.height() / 2.0, C.y() + 58.3, 1.0);
    EXPECT_GT(sous->point.y(), titre->point.y());

    // Without a title nothing is written, and the logo alone is larger and centred.
    o.titre.clear();
    // This replaces the list that titre and sous point into, so neither may be read from here on.
    traces = enregistrer_roue(std::vector<PtrSon>(8), o);
    EXPECT_TRUE(de_sorte(traces, Trace::Sorte::texte).size() == 8u);  // the eight "+" only
    images = de_sorte(traces, Trace::Sorte::pixmap);
    ASSERT_EQ(images.size(), 1u);
    // The side is now 1.4 × 106 = 148.4, and half of it, 74.2, is taken off both coordinates of
    // the centre.
    EXPECT_TRUE(proche(images[0].rect, QRectF(C.x() - 74.2, C.y() - 74.2, 148.4, 148.4), 1e-6));
}

TEST(DessinRoue, UnNomTropLongEstCoupeSurUneLigneEtUnSousTitreTropLongRapetissePuisSeCoupe) {
    const PtrSon s = son_roue("gyrophare_de_la_police_nationale_en_intervention");
    OptionsRoue o;
    o.titre = QStringLiteral("Titre");
    // Eighty wide letters, so that smaller type alone cannot make the line fit.
    o.sous = QString(80, u'm');
    const auto traces = enregistrer_roue(page({{0, s}}), o);
    std::vector<Trace> noms;
    // Matched by its beginning, because a name that has been cut no longer equals the sound's own.
    for (const Trace& t : de_sorte(traces, Trace::Sorte::texte))
        if (t.texte.startsWith(QLatin1String("gyrophare"))) noms.push_back(t);
    ASSERT_EQ(noms.size(), 2u);  // shadow and name, one line
    EXPECT_TRUE(noms[1].texte.endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics(noms[1].police).horizontalAdvance(noms[1].texte), 137);

    const Trace* sous = nullptr;
    for (const Trace& t : de_sorte(traces, Trace::Sorte::texte))
        if (t.texte.startsWith(QLatin1String("mmm"))) sous = &t;
    ASSERT_NE(sous, nullptr);
    EXPECT_EQ(sous->police.pointSizeF(), 6.0);
    EXPECT_TRUE(sous->texte.endsWith(QChar(0x2026)));
    EXPECT_LE(QFontMetrics(sous->police).horizontalAdvance(sous->texte), 169);
}

TEST(DessinRoue, LesPointsDesPagesEtLeCentreSurvole) {
    struct Cas {
        PagesRoue pages;
        bool survole;
        std::vector<double> x;
        std::vector<double> rayons;
        std::vector<QColor> remplis;  // invalid: a ring
    };
    // The dots are 13.6 apart and centred on the wheel as a group: three stand at 325 and 13.6 on
    // either side, two at 6.8 on either side. The current page's dot has radius 4.8 instead of 4
    // and is white even when its flag is false, as the first case shows.
    const Cas cas[] = {
        {{1, 3, {true, false, true}}, true, {311.4, 325, 338.6}, {4, 4.8, 4}, {QColor(167, 139, 250, 200), Qt::white, QColor(167, 139, 250, 200)}},
        {{0, 3, {true, false, false}}, false, {311.4, 325, 338.6}, {4.8, 4, 4}, {Qt::white, QColor(), QColor()}},
        // Fewer flags than pages: the missing ones count as empty.
        {{0, 2, {}}, false, {318.2, 331.8}, {4.8, 4}, {Qt::white, QColor()}},
    };
    for (const Cas& c : cas) {
        OptionsRoue o;
        o.pages = c.pages;
        o.centre_survole = c.survole;
        const auto traces = enregistrer_roue(std::vector<PtrSon>(8), o);
        // The dots are found by their line alone, 0.86 × 106 = 91.16 below the centre.
        std::vector<Trace> points;
        for (const Trace& t : de_sorte(traces, Trace::Sorte::ellipse))
            if (std::abs(t.rect.center().y() - (C.y() + 91.16)) < 1e-6) points.push_back(t);
        ASSERT_EQ(points.size(), c.x.size());
        for (std::size_t k = 0; k < points.size(); ++k) {
            EXPECT_NEAR(points[k].rect.center().x(), c.x[k], 1e-6) << k;
            EXPECT_NEAR(points[k].rect.width() / 2, c.rayons[k], 1e-9) << k;
            if (c.remplis[k].isValid()) {
                EXPECT_EQ(couleur_pleine(points[k].brush), c.remplis[k]) << k;
            } else {
                // The brush's style is checked directly, since couleur_pleine gives an invalid
                // colour for a gradient too and could not prove that the ring is unfilled.
                EXPECT_EQ(points[k].brush.style(), Qt::NoBrush) << k;
                EXPECT_EQ(points[k].pen.color(), QColor(167, 139, 250, 150)) << k;
            }
        }
        // Hovered: a thicker ring and a violet veil over the disc.
        const auto rayons = cercles_autour(traces);
        // The fifth circle is the veil. It must come last, over the centre disc at index 3.
        ASSERT_EQ(rayons.size(), c.survole ? 5u : 4u);
        if (c.survole) {
            EXPECT_NEAR(rayons[4], 106, 1e-9);
            std::vector<Trace> cercles;
            for (const Trace& t : de_sorte(traces, Trace::Sorte::ellipse))
                if (proche(t.rect.center(), C, 1e-6)) cercles.push_back(t);
            EXPECT_NEAR(cercles[3].pen.widthF(), 3.4, 1e-9);
            EXPECT_EQ(couleur_pleine(cercles[4].brush), QColor(167, 139, 250, 40));
        }
    }
    OptionsRoue une;
    une.pages = PagesRoue{0, 1, {true}};
    // A single page gets no dots: the wheel has as many ellipses as one drawn with default
    // options.
    EXPECT_EQ(de_sorte(enregistrer_roue(std::vector<PtrSon>(8), une), Trace::Sorte::ellipse).size(),
              de_sorte(enregistrer_roue(std::vector<PtrSon>(8)), Trace::Sorte::ellipse).size());
}

TEST(DessinRoue, LaPetiteRoueSansNomsNiLogo) {
    // R 90: centre disc 34, content square 43.2.
    const QPointF c(120, 120);
    const PtrSon a = son_roue("alpha");
    const PtrSon b = son_roue("beta");
    QPixmap logo(64, 64);
    OptionsRoue o;
    o.selection = 1;
    o.logo_centre = logo;
    o.titre = QStringLiteral("Titre");
    o.pages = PagesRoue{0, 3, {true, false, false}};
    const auto traces = enregistrer_roue(page({{0, a}, {1, b}}), o, 90, c);
    EXPECT_TRUE(de_sorte(traces, Trace::Sorte::pixmap).empty());
    // The whole list is compared, which also shows what is absent: the two filled slots write
    // neither a name nor a "+", and the title comes after the slots.
    EXPECT_EQ(textes(traces), (std::vector<QString>{QStringLiteral("+"), QStringLiteral("+"), QStringLiteral("+"),
                                                    QStringLiteral("+"), QStringLiteral("+"), QStringLiteral("+"),
                                                    QStringLiteral("Titre")}));
    EXPECT_EQ(texte(traces, QStringLiteral("Titre"))->police.pointSize(), 10);

    // The badges: 0.36 of the content square, 1.1 times larger on the aimed slot.
    const QPointF c0 = c + QPointF(0, -63);
    // Slot 1 lies 45° clockwise from the top, at 0.7 × 90 = 63 from the centre: 44.55 to the right
    // and 44.55 up, as y grows downwards.
    const QPointF c1 = c + QPointF(63 * std::cos(M_PI / 4), -63 * std::sin(M_PI / 4));
    // Index 0 is the halo and 1 the disc. The disc's radius is 15.55 here and 17.11 on the aimed
    // slot; at() throws if a circle is not found.
    EXPECT_NEAR(cercles_autour(traces, c0).at(1), 0.36 * 43.2, 1e-9);
    EXPECT_NEAR(cercles_autour(traces, c1).at(1), 0.36 * 43.2 * 1.1, 1e-9);

    // Page dots of radius 3, 0.78 × 34 below the centre.
    std::vector<Trace> points;
    // Here the line lies 26.52 below the centre, at y = 146.52. Dot 1 is not the current page, so
    // it shows the plain radius.
    for (const Trace& t : de_sorte(traces, Trace::Sorte::ellipse))
        if (std::abs(t.rect.center().y() - (c.y() + 0.78 * 34)) < 1e-6) points.push_back(t);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[1].rect.width() / 2, 3.0, 1e-9);
    EXPECT_NEAR(points[1].rect.center().x() - points[0].rect.center().x(), 10.2, 1e-9);
}

TEST(DessinRoue, EnPixelsLaCaseViseeBrilleEtLaCibleDuDepotEstViolette) {
    QImage image(650, 680, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the last two checks need untouched pixels to be
    // transparent.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter p(&image);
        OptionsRoue o;
        o.selection = 2;
        o.depot = 6;
        const auto rouge = [](const char* n) { return son_roue(n, "sirene", {220, 40, 40}); };
        dessiner_roue_tam(p, C, 270, page({{2, rouge("a")}, {4, rouge("b")}, {6, rouge("c")}}), o);
    }
    // Near the rim, on each slot's own direction: right (aimed), bottom (plain), left (drop target).
    const QColor vise = image.pixelColor(int(C.x()) + 255, int(C.y()) + 30);
    // Each sample lies 255 along its slot's axis and 30 to the side, about 257 from the centre:
    // within the segment's outer radius of 267 and beyond the content square, which ends at 189 +
    // 64.8 = 253.8. The sideways step is only 6.7°, well inside the slot.
    const QColor simple = image.pixelColor(int(C.x()) + 30, int(C.y()) + 255);
    const QColor depot = image.pixelColor(int(C.x()) - 255, int(C.y()) - 30);
    EXPECT_GT(vise.red(), simple.red() + 40);
    EXPECT_GT(vise.red(), vise.blue());
    EXPECT_GT(depot.blue(), depot.red());
    // All three sounds are the same red, so the blue can only come from the drop target's colour;
    // the margin of 40 rules out a chance difference.
    EXPECT_GT(depot.blue(), simple.blue() + 40);
    // Outside the halo nothing is painted.
    EXPECT_EQ(image.pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(image.pixelColor(647, 677).alpha(), 0);
}

TEST(DessinRoue, LeNomDeChaqueCaseResteDansSaCaseATouteTaille) {
    const char* const noms[] = {"Défibrilateur", "Ambulance qui arrive", "Ba dum tss", "Applaudissements",
                                "Radio On", "gyrophare_de_la_police_nationale", "Klaxon", "Téléphone"};
    std::vector<PtrSon> cases;
    for (const char* n : noms) cases.push_back(son_roue(n));
    for (const double R : {100.0, 108.0, 116.0, 122.0, 137.5, 160.0, 200.0, 270.0}) {
        // No slot lit, then slot 3, then slot 4, as a lit slot may be drawn larger and leave its
        // name less room.
        for (const std::optional<int> allumee : {std::optional<int>(), std::optional<int>(3), std::optional<int>(4)}) {
            OptionsRoue o;
            o.selection = allumee;
            const QPointF c(R + 40, R + 40);
            Enregistreur dispositif(static_cast<int>(2 * R + 80), static_cast<int>(2 * R + 80));
            QPainter p(&dispositif);
            dessiner_roue_tam(p, c, R, cases, o);
            p.end();
            for (int i = 0; i < 8; ++i) {
                SCOPED_TRACE("R " + std::to_string(R) + ", case " + std::to_string(i));
                // The slot's own shape, from the same formula as the radii checked above: for R =
                // 270 it runs from 113 to 267.
                const QPainterPath forme = _segment(c, R * 0.4 + 5, R - 3, i, 8).forme;
                const QString nom = nom_affiche(QString::fromUtf8(noms[i]));
                int vus = 0;
                for (const Trace& t : de_sorte(dispositif.traces(), Trace::Sorte::texte)) {
                    const QString sans_points = t.texte.endsWith(QChar(0x2026)) ? t.texte.chopped(1) : t.texte;
                    // Every name starts with an empty string, so a lone ellipsis has to be skipped
                    // here or it would count for all eight slots. A name cut down that far then
                    // fails the count below.
                    if (sans_points.isEmpty() || !nom.startsWith(sans_points)) continue;
                    ++vus;
                    // The whole ink box must lie inside, corners included, which asks slightly
                    // more than the letters themselves need.
                    EXPECT_TRUE(forme.contains(lettres(t))) << t.texte.toStdString() << " runs over its slot";
                }
                // The name and its shadow, each on one line.
                EXPECT_EQ(vus, 2);
            }
        }
    }
}

TEST(DessinRoue, UnTitreCourtTientSurUneLigneEtLeSousTitreResteEntier) {
    const std::pair<const char*, const char*> textes_centre[] = {
        {"Page 1 / 3", "8 / 8 sons"}, {"Page 2 / 3", "0 / 8 sounds"}, {"Page suivante ›", "Page 2 / 3"},
        {"Next page ›", "Page 3 / 3"},
    };
    for (const double R : {100.0, 110.0, 122.0, 150.0, 180.0, 270.0}) {
        for (const auto& [titre, sous] : textes_centre) {
            SCOPED_TRACE("R " + std::to_string(R) + ", " + titre);
            OptionsRoue o;
            o.titre = QString::fromUtf8(titre);
            o.sous = QString::fromUtf8(sous);
            o.pages = PagesRoue{0, 3, {true, false, false}};
            const auto traces = enregistrer_roue(std::vector<PtrSon>(8), o, R, QPointF(R + 40, R + 40));
            // texte looks for the complete string, so a title split over two lines or cut short
            // gives null.
            EXPECT_NE(texte(traces, o.titre), nullptr) << "the title is cut into lines";
            EXPECT_NE(texte(traces, o.sous), nullptr) << "the subtitle is cut";
        }
    }
}

TEST(DessinRoue, LesPointsDesPagesNeTouchentAucunTexteDuCentre) {
    const std::pair<const char*, const char*> textes_centre[] = {
        {"Page 1 / 3", "8 / 8 sons"}, {"Page suivante ›", "Page 2 / 3"},
        {"Ambulance qui arrive en urgence au centre", "EMS"}, {"Commence par glisser un son ici", ""},
    };
    QPixmap logo(64, 64);
    logo.fill(Qt::red);
    // Every radius is tried with every pair of texts, with and without the logo, which moves the
    // title: 8 × 4 × 2 = 64 wheels.
    for (const double R : {74.0, 82.5, 90.0, 100.0, 122.0, 150.0, 180.0, 270.0}) {
        for (const auto& [titre, sous] : textes_centre) {
            for (const bool avec_logo : {false, true}) {
                SCOPED_TRACE("R " + std::to_string(R) + ", " + titre + (avec_logo ? ", logo" : ""));
                OptionsRoue o;
                o.titre = QString::fromUtf8(titre);
                o.sous = QString::fromUtf8(sous);
                if (avec_logo) o.logo_centre = logo;
                o.pages = PagesRoue{1, 3, {true, true, false}};
                const QPointF c(R + 40, R + 40);
                const auto traces = enregistrer_roue(std::vector<PtrSon>(8), o, R, c);
                const std::vector<QRectF> points = points_des_pages(traces, c, R);
                ASSERT_EQ(points.size(), 3u);
                for (const Trace& t : de_sorte(traces, Trace::Sorte::texte)) {
                    // The "+" signs belong to the slots, not to the centre.
                    if (t.texte == QLatin1String("+")) continue;
                    // A dot is tested by the square around it, so a text must also keep clear of
                    // the square's corners.
                    for (const QRectF& point : points)
                        EXPECT_FALSE(lettres(t).intersects(point)) << t.texte.toStdString() << " lies on a page dot";
                }
            }
        }
    }
}
