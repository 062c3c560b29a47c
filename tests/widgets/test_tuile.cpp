// The sound tile painter against its geometry table (card, icon, name lines, volume track in the
// four tile sizes, with and without a logo) and its states (hover, flash, progress, glyph row,
// hotkey cap, volume), checked on a recording paint device.
#include "outils_peinture.h"

#include "config/reglages.h"
#include "library/son.h"
#include "widgets/etat.h"
#include "widgets/tuile.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace tam_widgets;
using tam_library::Son;
using tam_tests::arret;
using tam_tests::Enregistreur;
using tam_tests::lineaire;
using tam_tests::meme_rgb;
using tam_tests::proche;
using tam_tests::radial;
using tam_tests::Trace;

namespace {

// Matches the "couleur" value in son(), and the expected colours of the tests derive from it, so
// the two must change together.
const QColor ACCENT(200, 60, 90);
// The text colours double as search keys: Tuile::textes() finds the name and the hotkey by exact
// colour, alpha included.
const QColor TEXTE_NOM(240, 242, 252);
const QColor TEXTE_TOUCHE(236, 239, 252);

// The key drives what is painted: "Police/gyrophare.mp3" shows as "gyrophare", and a "Femme" or
// "Homme" folder in it brings a gender glyph. The pointer is not const inside, so a test can
// change the icon, the hotkey or the volume before painting.
std::unique_ptr<Son> son(const std::string& cle = "Police/gyrophare.mp3", const std::string& categorie = "Police") {
    const tam_config::Reglages meta = {{"icone", "sirene"}, {"couleur", {200, 60, 90}}, {"volume", 1.0}};
    return std::make_unique<Son>(cle, "/nulle/part/" + cle, categorie, 1000, 0, meta);
}

// Answers any name with the same 120 × 120 picture. Its pixels are never filled in, which does no
// harm because the tests compare its place and not its content.
std::optional<QPixmap> logo_trouve(const QString&) { return QPixmap(120, 120); }
std::optional<QPixmap> logo_absent(const QString&) { return std::nullopt; }

// One row of expected measures. TAILLES fills it by position, so moving a field here without
// moving its column there shifts the values silently between fields of like type.
struct Taille {
    const char* nom;
    bool compact;
    bool grand;
    // Size of the cell, not of the card: the card loses 3 pixels on each side, so 132 × 160 gives
    // a card of 126 × 154.
    double tw, th;
    // Side of the square logo, which is centred on y_logo.
    double t_logo;
    double y_logo, y_nom_logo;      // from the card top, with a logo
    // Badge centre, badge radius, then the top of the first name line. That line is 20 high, hence
    // the + 10 wherever its middle is checked.
    double y_badge, rayon, y_nom;  // without
    int points;
    // Distance between the middles of two name lines; the category line is placed from it too.
    double pas;
    // Widest a name line may be: the cell width less 18, so 132 gives 114.
    double largeur;
    // The track starts 16 inside the card and stops 16 before its right edge: 132 - 6 - 32 = 94.
    // Its top lies 11 above the card bottom: 154 - 11 = 143.
    double y_volume, l_volume;
};

// The geometry table of the tile sizes.
const Taille TAILLES[] = {
    {"normale", false, false, 132, 160, 84, 50, 96, 38, 20, 70, 11, 18, 114, 143, 94},
    {"grande", false, true, 166, 222, 140, 78, 152, 38, 20, 70, 12, 20, 148, 205, 128},
    {"compacte", true, false, 104, 118, 58, 37, 70, 32, 17, 58, 9, 15, 86, 101, 66},
    {"compacte grande", true, true, 140, 162, 100, 58, 112, 32, 17, 58, 10, 15, 122, 145, 102},
};

// One painted tile and the ways to find its layers.
struct Tuile {
    // Kept in painting order, on which the index-based accessors below and rempli() depend.
    std::vector<Trace> traces;
    // Computed by peindre() from the cell and the hover state, not read from the traces, so it can
    // serve as the expected value.
    QRectF carte;

    // The first four layers are found by rank: shadow, body, glow, accent line. A new layer
    // painted among them shifts the others, and at() throws if the painter drew too few.
    const Trace& ombre() const { return traces.at(0); }
    const Trace& corps() const { return traces.at(1); }
    const Trace& lueur() const { return traces.at(2); }
    const Trace& trait() const { return traces.at(3); }
    // The flash veil: a fill of the accent inside the clip, after the accent line.
    const Trace* voile() const {
        // The fifth trace exists with or without a flash; without one it is the first layer
        // painted outside the clip, so the clip flag tells the two apart.
        const Trace& t = traces.at(4);
        return t.clip && t.sorte == Trace::Sorte::rectangle ? &t : nullptr;
    }
    // Returns copies, so the result may outlive a temporary Tuile. The accessors that return
    // pointers point into traces and are valid only as long as the Tuile is.
    std::vector<Trace> textes(const QColor& couleur) const {
        std::vector<Trace> choisis;
        for (const Trace& t : traces)
            if (t.sorte == Trace::Sorte::texte && t.pen.color() == couleur) choisis.push_back(t);
        return choisis;
    }
    // In painting order: the glow comes first, then the badge disc, then the progress ring if
    // there is one. With a logo the glow stands alone.
    std::vector<Trace> ellipses() const {
        std::vector<Trace> choisies;
        for (const Trace& t : traces)
            if (t.sorte == Trace::Sorte::ellipse) choisies.push_back(t);
        return choisies;
    }
    const Trace* pixmap() const {
        for (const Trace& t : traces)
            if (t.sorte == Trace::Sorte::pixmap) return &t;
        return nullptr;
    }
    // The outline of everything drawn in one line colour (a glyph of the top row).
    QRectF glyphe(const QColor& couleur) const {
        // Starts null, and uniting with a null rectangle gives the other one back, so the result
        // stays invalid when nothing was drawn in that colour.
        QRectF u;
        for (const Trace& t : traces)
            if (meme_rgb(t.pen.color(), couleur) || meme_rgb(t.brush.color(), couleur)) u = u.united(t.etendue());
        return u;
    }
    // The volume track and its filled part, painted last.
    const Trace* piste() const {
        // The track has no fixed rank, since the name lines, glyphs and hotkey before it vary in
        // number. It is recognised by its faint white solid fill.
        for (const Trace& t : traces)
            if (t.sorte == Trace::Sorte::chemin && t.brush.style() == Qt::SolidPattern &&
                t.brush.color() == QColor(255, 255, 255, 22))
                return &t;
        return nullptr;
    }
    const Trace* rempli() const {
        const Trace* p = piste();
        if (p == nullptr || p == &traces.back()) return nullptr;
        // The trace right after the track, reached by pointer because the vector is contiguous.
        // Anything painted after the track would therefore be taken for the fill, and a track that
        // comes last means an empty bar.
        return p + 1;
    }
};

// The defaults describe a tile at rest. Tests set fields with designated initialisers, which must
// follow the order of declaration.
struct Options {
    bool survol = false;
    double flash = 0.0;
    bool montrer_cat = false;
    std::optional<double> progression = std::nullopt;
    bool compact = false;
    bool grand = false;
};

// Paints one tile on a fresh recorder and returns its trace with the card rectangle expected for
// that cell.
Tuile peindre(const Son& s, const QRectF& cellule, const Options& o = {}) {
    Enregistreur dispositif(600, 600);
    QPainter p(&dispositif);
    p.setRenderHint(QPainter::Antialiasing);
    dessiner_tuile(p, cellule, s, o.survol, o.flash, o.montrer_cat, o.progression, o.compact, o.grand);
    // Painting is closed before the recorder is read and before it goes out of scope.
    p.end();
    // Cell (10, 20, 132, 160) gives the card (13, 23, 126, 154); under hover its top moves from 23
    // to 21.5.
    QRectF carte = cellule.adjusted(3, 3, -3, -3);
    if (o.survol) carte.translate(0, -1.5);
    return {dispositif.traces(), carte};
}

// Takes the options by value and overwrites the two size flags from the row, so a test only states
// the other options.
Tuile peindre(const Son& s, const Taille& t, Options o = {}) {
    o.compact = t.compact;
    o.grand = t.grand;
    // The origin is not (0, 0), so a position computed without the cell's corner misses its
    // expected value.
    return peindre(s, QRectF(10, 20, t.tw, t.th), o);
}

// The vertical middle of a drawn text line, from its baseline.
double milieu_ligne(const Trace& texte) {
    // The baseline less the ascent is the top of the line, and half the height leads to its
    // middle: baseline 100, ascent 12 and height 16 give 96. Measuring with the recorded font
    // keeps the expected values independent of the font installed.
    const QFontMetricsF fm(texte.police);
    return texte.point.y() - fm.ascent() + fm.height() / 2;
}

double milieu_horizontal(const Trace& texte) {
    return texte.point.x() + QFontMetricsF(texte.police).horizontalAdvance(texte.texte) / 2;
}

// The logo loader is a global pointer that the tests replace. It is saved before each test and put
// back after it, even when an ASSERT cuts the test short, so no loader leaks into the next one.
class Tuiles : public ::testing::Test {
protected:
    void SetUp() override { ancien_ = _pixmap_logo; }
    void TearDown() override { _pixmap_logo = ancien_; }

private:
    ChargeurLogo ancien_ = nullptr;
};

} // namespace

// Paints the four sizes with and without a logo, eight tiles in all, and compares card, icon, name
// and volume track with the table.
TEST_F(Tuiles, LaGeometrieSuitLaTableDesTailles) {
    for (const Taille& t : TAILLES) {
        for (const bool avec_logo : {false, true}) {
            SCOPED_TRACE(std::string(t.nom) + (avec_logo ? " avec logo" : " sans logo"));
            // The loader is installed in both cases: it is the "img:" icon, not the presence of a
            // loader, that must bring the logo.
            _pixmap_logo = logo_trouve;
            auto s = son();
            if (avec_logo) s->icone = "img:logos_police/gyrophare.png";
            const Tuile tuile = peindre(*s, t);
            const QRectF& c = tuile.carte;
            // Checks the helper's own rectangle against the table; the next line then holds the
            // painted body to it.
            EXPECT_TRUE(proche(c, QRectF(13, 23, t.tw - 6, t.th - 6)));
            EXPECT_TRUE(proche(tuile.corps().chemin.boundingRect(), c));
            EXPECT_TRUE(proche(tuile.ombre().chemin.boundingRect(), c.translated(0, 3)));

            if (avec_logo) {
                ASSERT_NE(tuile.pixmap(), nullptr);
                EXPECT_TRUE(proche(tuile.pixmap()->rect, QRectF(c.center().x() - t.t_logo / 2, c.top() + t.y_logo - t.t_logo / 2,
                                                                t.t_logo, t.t_logo)));
            } else {
                EXPECT_EQ(tuile.pixmap(), nullptr);
                const auto ellipses = tuile.ellipses();
                ASSERT_GE(ellipses.size(), 2u);
                const QPointF centre(c.center().x(), c.top() + t.y_badge);
                // Index 1, because the glow behind the badge is the first ellipse.
                EXPECT_TRUE(proche(ellipses[1].rect, QRectF(centre - QPointF(t.rayon, t.rayon), QSizeF(2 * t.rayon, 2 * t.rayon))));
            }

            const auto lignes = tuile.textes(TEXTE_NOM);
            ASSERT_EQ(lignes.size(), 1u);
            EXPECT_EQ(lignes[0].texte, QStringLiteral("gyrophare"));
            EXPECT_EQ(lignes[0].police.pointSize(), t.points);
            EXPECT_EQ(lignes[0].police.weight(), QFont::Bold);
            // For a normal tile without a logo: 23 + 70 + 10 = 103.
            EXPECT_NEAR(milieu_ligne(lignes[0]), c.top() + (avec_logo ? t.y_nom_logo : t.y_nom) + 10, 1.0);
            EXPECT_NEAR(milieu_horizontal(lignes[0]), c.center().x(), 1.0);

            ASSERT_NE(tuile.piste(), nullptr);
            EXPECT_TRUE(proche(tuile.piste()->chemin.boundingRect(), QRectF(c.left() + 16, c.top() + t.y_volume, t.l_volume, 3)));
        }
    }
}

// A long name wraps on the normal and large tiles, is elided on one line on the compact ones, and
// keeps to one line in any size once the category is shown.
TEST_F(Tuiles, UnNomLongTientSurDeuxLignesSaufSurLesPetitesTuilesOuSousLaCategorie) {
    const auto s = son("Police/gyrophare_de_la_police_nationale.mp3");
    // The name expected from the key: folder and extension dropped, underscores turned into
    // spaces.
    const QString nom = QStringLiteral("gyrophare de la police nationale");
    for (const Taille& t : TAILLES) {
        SCOPED_TRACE(t.nom);
        const auto lignes = peindre(*s, t).textes(TEXTE_NOM);
        // The name's font is rebuilt here because elidedText() must measure with the same font as
        // the painter to cut at the same letter.
        QFont police(QStringLiteral("Segoe UI"));
        police.setPointSize(t.points);
        police.setWeight(QFont::Bold);
        const QFontMetrics fm(police);
        if (!t.compact) {
            ASSERT_EQ(lignes.size(), 2u);
            EXPECT_NEAR(milieu_ligne(lignes[1]) - milieu_ligne(lignes[0]), t.pas, 1.0);
            // The space added after the first line proves that the break falls between two words
            // and not inside one.
            EXPECT_TRUE(nom.startsWith(lignes[0].texte + u' '));
            EXPECT_FALSE(lignes[1].texte.isEmpty());
        } else {
            ASSERT_EQ(lignes.size(), 1u);
            EXPECT_EQ(lignes[0].texte, fm.elidedText(nom, Qt::ElideRight, static_cast<int>(t.largeur)));
        }
        for (const Trace& l : lignes) EXPECT_LE(QFontMetricsF(l.police).horizontalAdvance(l.texte), t.largeur + 0.01);
    }

    // With the category line the name keeps one line, and the category follows in capitals.
    const auto cat = son("Sirènes d'été/gyrophare_de_la_police_nationale.mp3", "Sirènes d'été");
    for (const Taille& t : TAILLES) {
        SCOPED_TRACE(t.nom);
        const Tuile tuile = peindre(*cat, t, Options{.montrer_cat = true});
        const auto lignes = tuile.textes(TEXTE_NOM);
        ASSERT_EQ(lignes.size(), 1u);
        QColor couleur_cat = ACCENT.lighter(120);
        // The alpha must be set for the search to succeed, since textes() compares it as well.
        couleur_cat.setAlpha(200);
        const auto categorie = tuile.textes(couleur_cat);
        ASSERT_EQ(categorie.size(), 1u);
        // The accented letters must be capitalised too, not just the plain ones.
        EXPECT_EQ(categorie[0].texte, QString::fromUtf8("SIRÈNES D'ÉTÉ"));
        EXPECT_EQ(categorie[0].police.pointSize(), 8);
        EXPECT_EQ(categorie[0].police.weight(), QFont::DemiBold);
        // One line step under the name, then 1 pixel, in a line 14 high.
        EXPECT_NEAR(milieu_ligne(categorie[0]), milieu_ligne(lignes[0]) - 10 + t.pas + 1 + 7, 1.0);
    }
    // A long category is elided to the name width.
    const auto longue = son("Une catégorie au nom vraiment beaucoup trop long/a.mp3", "Une catégorie au nom vraiment beaucoup trop long");
    QColor couleur_cat = ACCENT.lighter(120);
    couleur_cat.setAlpha(200);
    const auto categorie = peindre(*longue, TAILLES[0], Options{.montrer_cat = true}).textes(couleur_cat);
    ASSERT_EQ(categorie.size(), 1u);
    EXPECT_TRUE(categorie[0].texte.endsWith(QChar(0x2026)));
    // 114 is the name width of a normal tile, the first row of the table.
    EXPECT_LE(QFontMetricsF(categorie[0].police).horizontalAdvance(categorie[0].texte), 114);
}

// Runs hover and flash separately, together and with a NaN flash, and checks the colours of the
// card layers and where the clip ends.
TEST_F(Tuiles, LeSurvolEtLEclatTeintentLaCarte) {
    struct Cas {
        bool survol;
        // From 0 to 1. The NaN row expects the same values as the tile at rest, so a NaN must
        // count as no flash.
        double flash;
        QColor bord;
        int voile;  // 0 for none
        int ombre, lueur, trait;
        QColor fond_haut;
        int halo;   // centre alpha of the badge glow: the emphasis
    };
    // The halo values fit 60 + 70 × emphasis: 95 at flash 0.5, 130 at flash 1. Hover alone gives
    // 84, and hover with flash 0.5 still gives 95, so the stronger of the two counts and not their
    // sum. The veil follows 70 × flash, hence 35 at 0.5.
    const Cas cas[] = {
        {false, 0.0, QColor(255, 255, 255, 20), 0, 60, 26, 150, QColor(26, 29, 47), 60},
        {true, 0.0, QColor(200, 60, 90, 150), 0, 90, 46, 230, QColor(31, 35, 56), 84},
        {false, 1.0, QColor(200, 60, 90, 255), 70, 60, 26, 150, QColor(26, 29, 47), 130},
        {false, 0.5, QColor(200, 60, 90, 202), 35, 60, 26, 150, QColor(26, 29, 47), 95},
        {true, 0.5, QColor(200, 60, 90, 202), 35, 90, 46, 230, QColor(31, 35, 56), 95},
        {false, std::numeric_limits<double>::quiet_NaN(), QColor(255, 255, 255, 20), 0, 60, 26, 150, QColor(26, 29, 47), 60},
    };
    const auto s = son();
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.survol) + " " + std::to_string(c.flash));
        const Tuile t = peindre(*s, QRectF(10, 20, 132, 160), Options{.survol = c.survol, .flash = c.flash});
        EXPECT_EQ(t.corps().pen.color(), c.bord);
        EXPECT_DOUBLE_EQ(t.corps().pen.widthF(), 1.2);
        EXPECT_EQ(arret(lineaire(t.corps()), 0.0), c.fond_haut);
        EXPECT_EQ(arret(lineaire(t.corps()), 1.0), QColor(18, 20, 33));
        EXPECT_EQ(t.ombre().brush.color(), QColor(0, 0, 0, c.ombre));
        // A hovered card is drawn 1.5 px higher, its shadow with it.
        EXPECT_TRUE(proche(t.corps().chemin.boundingRect(), QRectF(13, c.survol ? 21.5 : 23, 126, 154)));
        EXPECT_TRUE(proche(t.ombre().chemin.boundingRect(), QRectF(13, c.survol ? 24.5 : 26, 126, 154)));

        // The glow is centred on the top edge of the card, so half of it falls outside; the clip
        // is what confines it to the card.
        EXPECT_TRUE(t.lueur().clip);
        const QRadialGradient* lueur = radial(t.lueur());
        ASSERT_NE(lueur, nullptr);
        EXPECT_TRUE(proche(lueur->center(), QPointF(76, t.carte.top())));
        EXPECT_DOUBLE_EQ(lueur->radius(), 0.75 * 126);
        EXPECT_EQ(arret(lueur, 0.0), QColor(200, 60, 90, c.lueur));
        EXPECT_EQ(arret(lueur, 1.0), QColor(200, 60, 90, 0));

        // The accent line is inset by 16 on both sides: 13 + 16 = 29 and 126 - 32 = 94. It is
        // strongest in the middle and starts from transparent.
        EXPECT_TRUE(proche(t.trait().rect, QRectF(29, t.carte.top(), 94, 2)));
        EXPECT_EQ(arret(lineaire(t.trait()), 0.5), QColor(200, 60, 90, c.trait));
        EXPECT_EQ(arret(lineaire(t.trait()), 0.0).alpha(), 0);

        if (c.voile == 0) {
            EXPECT_EQ(t.voile(), nullptr);
        } else {
            ASSERT_NE(t.voile(), nullptr);
            EXPECT_EQ(t.voile()->brush.color(), QColor(200, 60, 90, c.voile));
            EXPECT_TRUE(proche(t.voile()->rect, t.carte));
        }
        // The clip ends with the clipped layers.
        for (std::size_t i = c.voile == 0 ? 4 : 5; i < t.traces.size(); ++i) EXPECT_FALSE(t.traces[i].clip) << i;

        EXPECT_EQ(arret(radial(t.ellipses().at(0)), 0.0).alpha(), c.halo);
    }
}

// Checks the dim full ring and the bright arc over it for progress below, inside and above the
// range 0 to 1, then the case of a logo.
TEST_F(Tuiles, LaProgressionEntoureLaPastilleDepuisMidi) {
    const auto s = son();
    // Centre of the badge of a normal tile in the cell (10, 20).
    const QPointF centre(76, 23 + 38);
    // Radius 24.5, that is 4.5 outside the badge of radius 20.
    const QRectF anneau(centre.x() - 24.5, centre.y() - 24.5, 49, 49);
    // The arc is told from the ring by its pen, 2.8 wide against 2.6, and by being a path and not
    // an ellipse. The pointer belongs to the tile passed in, so a temporary tile may only be used
    // within the same expression.
    const auto arc_de = [](const Tuile& t) -> const Trace* {
        for (const Trace& x : t.traces)
            if (x.sorte == Trace::Sorte::chemin && x.pen.widthF() == 2.8) return &x;
        return nullptr;
    };
    EXPECT_EQ(arc_de(peindre(*s, QRectF(10, 20, 132, 160))), nullptr);

    struct Cas {
        double progression;
        QRectF etendue;  // of the bright arc; none for a zero-length arc, which Qt draws as nothing
    };
    // Out-of-range progress is held to the nearest end: -0.4 draws like 0, and 1.5 like 1. At 0.5
    // the arc covers the right half, from x = 76 over 24.5, which shows that it runs clockwise
    // from the top.
    const Cas cas[] = {
        {0.0, QRectF()},
        {-0.4, QRectF()},
        {0.5, QRectF(centre.x(), anneau.top(), 24.5, 49)},
        {1.0, anneau},
        {1.5, anneau},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.progression);
        const Tuile t = peindre(*s, QRectF(10, 20, 132, 160), Options{.progression = c.progression});
        // A sound that plays, even at 0, glows as strongly as at 0.6.
        EXPECT_EQ(arret(radial(t.ellipses().at(0)), 0.0).alpha(), 102);
        const auto ellipses = t.ellipses();
        ASSERT_EQ(ellipses.size(), 3u);
        EXPECT_TRUE(proche(ellipses[2].rect, anneau));
        EXPECT_EQ(ellipses[2].pen.color(), QColor(200, 60, 90, 55));
        EXPECT_DOUBLE_EQ(ellipses[2].pen.widthF(), 2.6);
        EXPECT_EQ(ellipses[2].brush.style(), Qt::NoBrush);
        const Trace* arc = arc_de(t);
        // With no progress yet, the ring checked above is still there and only the arc is missing.
        if (c.etendue.isNull()) {
            EXPECT_EQ(arc, nullptr);
            continue;
        }
        ASSERT_NE(arc, nullptr);
        EXPECT_EQ(arc->pen.color(), ACCENT.lighter(150));
        EXPECT_EQ(arc->pen.capStyle(), Qt::RoundCap);
        // The tolerance leaves room for the path's curves, which only approximate a circle.
        EXPECT_TRUE(proche(arc->chemin.boundingRect(), c.etendue, 0.05));
        EXPECT_TRUE(proche(arc->chemin.pointAtPercent(0), QPointF(centre.x(), anneau.top()), 0.05));
    }

    // Around a logo, the logo painter draws the progress instead of a ring.
    _pixmap_logo = logo_trouve;
    auto logo = son();
    logo->icone = "img:logos_police/gyrophare.png";
    const Tuile t = peindre(*logo, QRectF(10, 20, 132, 160), Options{.progression = 0.25});
    EXPECT_EQ(arc_de(t) != nullptr, true);
    EXPECT_EQ(t.ellipses().size(), 1u);  // the logo's glow only
    EXPECT_EQ(arret(radial(t.ellipses().at(0)), 0.0).alpha(), 88);  // 40 + 80 × 0.6
}

// A loader that finds nothing and no loader at all must both fall back to the badge, in the same
// place and with the same name position as a glyph icon.
TEST_F(Tuiles, UnLogoIntrouvableOuSansChargeurDonneLaPastille) {
    auto s = son();
    s->icone = "img:logos_police/absent.png";
    // The cast gives the null pointer the same type as the function's address, which the braced
    // list needs to deduce its element type.
    for (const ChargeurLogo chargeur : {&logo_absent, static_cast<ChargeurLogo>(nullptr)}) {
        _pixmap_logo = chargeur;
        const Tuile t = peindre(*s, QRectF(10, 20, 132, 160));
        EXPECT_EQ(t.pixmap(), nullptr);
        ASSERT_GE(t.ellipses().size(), 2u);
        EXPECT_TRUE(proche(t.ellipses()[1].rect, QRectF(56, 41, 40, 40)));
        // The name sits where it does under a badge.
        EXPECT_NEAR(milieu_ligne(t.textes(TEXTE_NOM).at(0)), 23 + 70 + 10, 1.0);
    }
    // A loader that finds the picture: the logo.
    _pixmap_logo = logo_trouve;
    EXPECT_NE(peindre(*s, QRectF(10, 20, 132, 160)).pixmap(), nullptr);
    // A glyph name never asks the loader.
    s->icone = "sirene";
    // The loader still installed would answer any name, so the absence of a picture shows that a
    // plain glyph name takes another path.
    EXPECT_EQ(peindre(*s, QRectF(10, 20, 132, 160)).pixmap(), nullptr);
}

// Glyphs are painted in a fixed order, star, pin, gender, alert, and an absent one leaves no gap.
TEST_F(Tuiles, LesGlyphesDuHautSeSerrentDepuisLaGauche) {
    const QColor etoile(255, 200, 60), epingle(225, 230, 250), rose(244, 114, 182), bleu(96, 165, 250), alerte(255, 95, 95);
    const double g = 13 + 9;  // card left + 9
    const double h = 23;      // card top
    // The drawing must stay within its box, give or take 1 pixel, and span more than a third of
    // its width, so a stray dot does not pass for a glyph.
    const auto dans = [](const QRectF& vu, const QRectF& boite) {
        return vu.isValid() && boite.adjusted(-1, -1, 1, 1).contains(vu) && vu.width() > boite.width() / 3;
    };

    // With the four glyphs present the offsets are 0, 16, 32 and 49: 3 pixels separate them, after
    // widths of 13, 13 and 14.
    auto tout = son("Police/Femme/cri.mp3");
    tout->favori = true;
    tout->epingle = true;
    tout->marquer_illisible();
    Tuile t = peindre(*tout, QRectF(10, 20, 132, 160));
    EXPECT_TRUE(dans(t.glyphe(etoile), QRectF(g, h + 9, 13, 13)));
    EXPECT_TRUE(dans(t.glyphe(epingle), QRectF(g + 16, h + 9, 13, 13)));
    EXPECT_TRUE(dans(t.glyphe(rose), QRectF(g + 32, h + 8.5, 14, 14)));
    EXPECT_TRUE(dans(t.glyphe(alerte), QRectF(g + 49, h + 8, 14, 14)));
    EXPECT_FALSE(t.glyphe(bleu).isValid());

    // Without a star the pin moves to the first place and the gender glyph follows 16 further on.
    auto homme = son("Police/Homme/cri.mp3");
    homme->epingle = true;
    t = peindre(*homme, QRectF(10, 20, 132, 160));
    EXPECT_TRUE(dans(t.glyphe(epingle), QRectF(g, h + 9, 13, 13)));
    EXPECT_TRUE(dans(t.glyphe(bleu), QRectF(g + 16, h + 8.5, 14, 14)));

    // Only unreadable: the alert at card left + 9; no gender folder, no gender glyph.
    auto illisible = son();
    illisible->marquer_illisible();
    t = peindre(*illisible, QRectF(10, 20, 132, 160));
    EXPECT_TRUE(dans(t.glyphe(alerte), QRectF(g, h + 8, 14, 14)));
    EXPECT_FALSE(t.glyphe(etoile).isValid());
    EXPECT_FALSE(t.glyphe(rose).isValid());
    EXPECT_FALSE(t.glyphe(bleu).isValid());
}

// The cap keeps its right edge and grows to the left with its text, up to a limit.
TEST_F(Tuiles, LeRaccourciSAfficheDansUneToucheAligneeADroite) {
    auto s = son();
    // Card left plus card width less 8, that is 131.
    const double droite = 13 + 126 - 8;
    const auto touche = [](const Tuile& t) -> const Trace* {
        // The cap is found by the top colour of its gradient. The null test must come first,
        // because most layers have no linear gradient to read.
        for (const Trace& x : t.traces)
            if (lineaire(x) != nullptr && arret(lineaire(x), 0.0) == QColor(58, 63, 92)) return &x;
        return nullptr;
    };

    s->touche = "k";
    Tuile t = peindre(*s, QRectF(10, 20, 132, 160));
    ASSERT_NE(touche(t), nullptr);
    EXPECT_TRUE(proche(touche(t)->chemin.boundingRect(), QRectF(droite - 17, 23 + 8, 17, 16)));
    ASSERT_EQ(t.textes(TEXTE_TOUCHE).size(), 1u);
    EXPECT_EQ(t.textes(TEXTE_TOUCHE)[0].texte, QStringLiteral("K"));
    EXPECT_EQ(t.textes(TEXTE_TOUCHE)[0].police.pointSize(), 7);

    s->touche = "ctrl+shift+alt+page down";
    t = peindre(*s, QRectF(10, 20, 132, 160));
    ASSERT_NE(touche(t), nullptr);
    const QRectF cap = touche(t)->chemin.boundingRect();
    EXPECT_NEAR(cap.right(), droite, 0.01);
    // At most 58 wide; as the cap adds 10 around its text, about 48 remain for the letters, and a
    // longer shortcut is elided.
    EXPECT_LE(cap.width(), 58);
    const QString texte = t.textes(TEXTE_TOUCHE).at(0).texte;
    EXPECT_TRUE(texte.startsWith(QStringLiteral("CTRL+")));
    EXPECT_TRUE(texte.endsWith(QChar(0x2026)));
    EXPECT_NEAR(cap.width(), QFontMetricsF(t.textes(TEXTE_TOUCHE)[0].police).horizontalAdvance(texte) + 10, 1.0);

    // A missing hotkey and an empty one must look alike: neither cap nor text.
    for (const std::optional<std::string>& aucune : {std::optional<std::string>(), std::optional<std::string>("")}) {
        s->touche = aucune;
        t = peindre(*s, QRectF(10, 20, 132, 160));
        EXPECT_EQ(touche(t), nullptr);
        EXPECT_TRUE(t.textes(TEXTE_TOUCHE).empty());
    }
}

TEST_F(Tuiles, LaBarreDeVolumeSeRemplitJusquAUn) {
    auto s = son();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Volume against expected fill width, on a track of 94: 0.5 gives 47, anything above 1 stays
    // at 94, and zero, negative or NaN gives no fill at all.
    for (const auto& [volume, largeur] :
         {std::pair{0.5, 47.0}, {1.0, 94.0}, {2.0, 94.0}, {0.0, 0.0}, {-0.5, 0.0}, {nan, 0.0}}) {
        SCOPED_TRACE(volume);
        // The value goes through the sound's setter, so the test fixes what is finally drawn and
        // not which side limits the volume.
        s->definir_volume(volume);
        const Tuile t = peindre(*s, QRectF(10, 20, 132, 160));
        ASSERT_NE(t.piste(), nullptr);
        EXPECT_TRUE(proche(t.piste()->chemin.boundingRect(), QRectF(29, 23 + 143, 94, 3)));
        const Trace* rempli = t.rempli();
        if (largeur == 0) {
            EXPECT_EQ(rempli, nullptr);
            continue;
        }
        ASSERT_NE(rempli, nullptr);
        EXPECT_TRUE(proche(rempli->chemin.boundingRect(), QRectF(29, 23 + 143, largeur, 3)));
        const QLinearGradient* g = lineaire(*rempli);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(arret(g, 0.0), ACCENT.darker(130));
        EXPECT_EQ(arret(g, 1.0), ACCENT.lighter(115));
        // The gradient ends where the fill ends, not at the end of the track: at 0.5 its last stop
        // is at 29 + 47 = 76, so a short bar still shows the full range of colours.
        EXPECT_TRUE(proche(g->finalStop(), QPointF(29 + largeur, 0)));
    }
}
