// Glyph drawing, probed pixel by pixel offscreen: logo images, SVG icons, legacy glyphs, colours,
// the painter's state, pixmaps and the renderer cache.
#include "dossier_logos.h"

#include "icons/dessin.h"
#include "icons/table.h"

#include <QPainter>
#include <QSvgRenderer>

using namespace tam_icons;

namespace {

// Checks glyph drawing by painting into transparent offscreen images, then reading single pixels
// or comparing whole images. Most tests go through `glyphe`, which fills a square image with one
// glyph, and `au_point`, which reads it in the units of a 24 by 24 grid. The fixture adds the SVG
// switch and the renderer cache to the logo state that its base class resets. Tests flip that
// switch to compare SVG icons with the legacy glyphs.
const QColor ROUGE(220, 20, 40);
const QColor VERT(20, 200, 60);

// Paints into a transparent square image of `cote` pixels.
template <typename Peinture>
QImage peindre(int cote, Peinture peinture) {
    QImage image(cote, cote, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    peinture(p);
    // Ends the painting before the image is returned; the painter's destructor would run only
    // after the return value exists.
    p.end();
    return image;
}

QImage glyphe(const QString& nom, int cote, std::optional<QColor> accent = {}, std::optional<QColor> blanc = {},
              double epaisseur = EPAISSEUR) {
    return peindre(cote, [&](QPainter& p) { dessiner_glyphe(p, nom, QRectF(0, 0, cote, cote), accent, blanc, epaisseur); });
}

// A pixel of a 48-pixel image at grid point (x, y).
QColor au_point(const QImage& image, double x, double y) {
    // In a 48-pixel image a grid unit is 2 pixels, and the casts truncate: (12, 3.6) reads pixel
    // (24, 7).
    const double echelle = image.width() / 24.0;
    return image.pixelColor(static_cast<int>(x * echelle), static_cast<int>(y * echelle));
}

// Sums the alpha of the whole image in units of one opaque pixel, so two pixels of alpha 128 count
// as one. It measures how much ink a glyph lays down.
int opacite_totale(const QImage& image) {
    long somme = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) somme += image.pixelColor(x, y).alpha();
    return static_cast<int>(somme / 255);
}

class Dessin : public DossierLogos {
protected:
    // The switch and the cache are shared between tests, so they are set on both sides of each
    // one: a test may leave SVG off or the cache full.
    void SetUp() override {
        DossierLogos::SetUp();
        _forcer_svg_disponible(true);
        _RENDUS_SVG().clear();
    }
    void TearDown() override {
        _forcer_svg_disponible(true);
        _RENDUS_SVG().clear();
        DossierLogos::TearDown();
    }
};

} // namespace

TEST_F(Dessin, UneIconeSvgEstPeinteDansSaCouleurAvecSaTeinte) {
    // "ems": a tinted disc and the outline of a cross.
    const QImage image = glyphe("ems", 48, ROUGE);
    const QColor centre = au_point(image, 12, 12);
    EXPECT_NEAR(centre.alpha(), 61, 3); // 0.24 of an opaque colour
    // The image stores premultiplied colours: at alpha 61 one stored step is worth 255/61, about
    // 4, in the colour read back, hence the tolerance.
    EXPECT_NEAR(centre.red(), ROUGE.red(), 4);
    EXPECT_NEAR(centre.green(), ROUGE.green(), 4);
    EXPECT_NEAR(centre.blue(), ROUGE.blue(), 4);
    const QColor trait = au_point(image, 12, 6.5); // on the top edge of the cross
    EXPECT_GT(trait.alpha(), 200);
    EXPECT_EQ(au_point(image, 0.5, 0.5).alpha(), 0);
}

TEST_F(Dessin, UnGlypheAncienPeintSesRoles) {
    _forcer_svg_disponible(false);
    // Legacy "ems": a white disc with an accent cross.
    const QImage image = glyphe("ems", 48, ROUGE);
    // Exact equality works here because an opaque pixel loses nothing to premultiplication.
    EXPECT_EQ(au_point(image, 12, 12), ROUGE);
    EXPECT_EQ(au_point(image, 12, 3.6), QColor(255, 255, 255));
    EXPECT_EQ(au_point(image, 0.5, 0.5).alpha(), 0);
    // Without an accent the "A" parts take the default accent; `blanc` colours the "W" parts.
    const QImage defaut = glyphe("ems", 48, std::nullopt, VERT);
    EXPECT_EQ(au_point(defaut, 12, 12), QColor::fromRgb(_DEFAUT_A));
    EXPECT_EQ(au_point(defaut, 12, 3.6), VERT);
    // Dark cut-outs: the hub of the gear.
    EXPECT_EQ(au_point(glyphe("reglages", 48), 12, 12), QColor::fromRgb(_SOMBRE));
}

TEST_F(Dessin, SansSvgLesAliasDessinentLaMemeChose) {
    _forcer_svg_disponible(false);
    EXPECT_EQ(glyphe("etoile_pleine", 48), glyphe("etoile", 48));
    EXPECT_EQ(glyphe("femme", 48), glyphe("personne", 48));
    EXPECT_EQ(glyphe("homme", 48), glyphe("personne", 48));
    EXPECT_EQ(glyphe("crane", 48), glyphe("sfx", 48));
    // With SVG on, "crane" no longer falls back to the speaker: it shares the icon of "gang".
    _forcer_svg_disponible(true);
    EXPECT_NE(glyphe("crane", 48), glyphe("sfx", 48));
    EXPECT_EQ(glyphe("crane", 48), glyphe("gang", 48));
}

TEST_F(Dessin, UnNomInconnuDonneLeHautParleurAncienMemeAvecSvg) {
    // The reference calls the legacy painter directly, so it stays a legacy glyph although SVG is
    // on. The names tried include an empty string, a null one and "SFX", which shows that the
    // lookup is case-sensitive.
    const QImage ancien = peindre(48, [](QPainter& p) { _dessiner_ancien(p, "sfx", QRectF(0, 0, 48, 48), {}, {}); });
    for (const QString& nom : {QString("inconnu"), QString(""), QString(), QString("SFX")}) {
        EXPECT_EQ(glyphe(nom, 48), ancien) << nom.toStdString();
    }
    // The known name "sfx" gets its SVG icon, which proves that the reference differs from
    // ordinary drawing.
    EXPECT_NE(glyphe("sfx", 48), ancien);
}

TEST_F(Dessin, CouleurDUneIconeSvg) {
    // An SVG icon has a single colour: `blanc` wins over the accent, the accent wins over the
    // default, and the default is white.
    EXPECT_EQ(glyphe("plus", 48, ROUGE, VERT), glyphe("plus", 48, std::nullopt, VERT));
    EXPECT_EQ(glyphe("plus", 48, ROUGE), glyphe("plus", 48, std::nullopt, ROUGE));
    EXPECT_EQ(au_point(glyphe("plus", 48), 12, 12), QColor(255, 255, 255));
}

TEST_F(Dessin, UnLogoDebordeDuRectangleDUnQuartDeSonGrandCote) {
    // The fixture's helper must be called before the local variable `image` is declared, since
    // that name then hides it.
    image(programme / "logos_ems" / "boire.png", VERT);
    // rect (0, 0, 40, 20) gives the square (-10, -20, 60, 60); shifted by (30, 30) into the image.
    const QImage image = peindre(100, [](QPainter& p) {
        p.translate(30, 30);
        dessiner_glyphe(p, "img:boire.png", QRectF(0, 0, 40, 20));
    });
    // The larger side is 40, so the square overflows by 10 on each side of it: 60 pixels, centred
    // on the rectangle. After the shift it covers 20 to 80 across and 10 to 70 down. These two
    // points lie just inside opposite corners, the next four just outside each edge.
    EXPECT_EQ(image.pixelColor(21, 11), VERT);
    EXPECT_EQ(image.pixelColor(78, 68), VERT);
    EXPECT_EQ(image.pixelColor(18, 50).alpha(), 0);
    EXPECT_EQ(image.pixelColor(50, 8).alpha(), 0);
    EXPECT_EQ(image.pixelColor(82, 50).alpha(), 0);
    EXPECT_EQ(image.pixelColor(50, 72).alpha(), 0);
}

TEST_F(Dessin, UnLogoIntrouvableDonneLeGlypheEmsSansAgrandissement) {
    // Equality with a plain "ems" drawn in the same rectangle shows that the fallback does not
    // take the logo's overflow.
    EXPECT_EQ(glyphe("img:absent.png", 48), glyphe("ems", 48));
    EXPECT_EQ(glyphe("img:", 48), glyphe("ems", 48));
    // The fallback follows the switch too: both sides are now the legacy "ems".
    _forcer_svg_disponible(false);
    EXPECT_EQ(glyphe("img:@u/X/absent.png", 48), glyphe("ems", 48));
}

TEST_F(Dessin, PixmapDUnLogoEtDUnGlyphe) {
    image(utilisateur / "X" / "f.png", VERT);
    const QPixmap logo = pixmap_glyphe("img:@u/X/f.png");
    // The default size is 20, painted at twice the resolution: 40 pixels with a ratio of 2.
    EXPECT_EQ(logo.size(), QSize(40, 40));
    EXPECT_EQ(logo.devicePixelRatio(), 2.0);
    const QImage pixels = logo.toImage();
    EXPECT_EQ(pixels.pixelColor(0, 0), VERT);
    EXPECT_EQ(pixels.pixelColor(39, 39), VERT);

    const QPixmap vide = pixmap_glyphe("img:@u/X/absent.png", 24);
    EXPECT_EQ(vide.size(), QSize(48, 48));
    // `QImage` equality also requires the same format, so the pixmap's image is converted to the
    // one that `peindre` uses. Size 24 gives 48 pixels, hence the comparison with a 48-pixel
    // glyph.
    EXPECT_EQ(vide.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), glyphe("ems", 48));
    EXPECT_EQ(pixmap_glyphe("plus", 16).toImage().pixelColor(0, 0).alpha(), 0);

    const QIcon icone = icone_glyphe("plus", 16, ROUGE);
    EXPECT_EQ(icone.availableSizes(), (QList<QSize>{QSize(32, 32)}));
    EXPECT_EQ(taille_icone(18), QSize(18, 18));
}

TEST_F(Dessin, LEtatDuPeintreEstRendu) {
    image(programme / "logos_ems" / "boire.png");
    for (bool svg : {true, false}) {
        _forcer_svg_disponible(svg);
        // One name for each drawing path: an icon, an unknown name, a logo that exists and a logo
        // that does not, each with and without SVG.
        for (const QString& nom : {QString("police"), QString("inconnu"), QString("img:boire.png"), QString("img:x.png")}) {
            peindre(48, [&](QPainter& p) {
                // The pen, brush and transform are unlike a new painter's, so code that put back
                // defaults instead of the caller's state would fail. Both hints are off so that
                // one left on would show.
                const QPen stylo(Qt::blue, 3, Qt::DashLine);
                const QBrush pinceau(Qt::yellow, Qt::Dense4Pattern);
                p.setPen(stylo);
                p.setBrush(pinceau);
                p.translate(3, 4);
                p.rotate(10);
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setRenderHint(QPainter::SmoothPixmapTransform, false);
                const QTransform transformation = p.transform();
                const QPainter::RenderHints indications = p.renderHints();
                dessiner_glyphe(p, nom, QRectF(0, 0, 20, 20), ROUGE);
                EXPECT_EQ(p.pen(), stylo) << nom.toStdString();
                EXPECT_EQ(p.brush(), pinceau) << nom.toStdString();
                EXPECT_EQ(p.transform(), transformation) << nom.toStdString();
                EXPECT_EQ(p.renderHints(), indications) << nom.toStdString();
            });
        }
    }
}

TEST_F(Dessin, UnGlypheAncienSEtireAvecSonRectangle) {
    _forcer_svg_disponible(false);
    // "horloge": a ring of radius 9 and width 2 grid units around (12, 12). In a rectangle twice as
    // wide as high, its left side is twice as thick (8 px) as its top (4 px).
    const QImage image = peindre(96, [](QPainter& p) { dessiner_glyphe(p, "horloge", QRectF(0, 24, 96, 48)); });
    // Counts the pixels more than half opaque among `n`, starting at (x0, y0) and moving by (dx,
    // dy).
    auto opaques = [&](int x0, int y0, int dx, int dy, int n) {
        int compte = 0;
        for (int i = 0; i < n; ++i) compte += image.pixelColor(x0 + i * dx, y0 + i * dy).alpha() > 128;
        return compte;
    };
    EXPECT_NEAR(opaques(0, 48, 1, 0, 24), 8, 1);  // middle row, left of the hands
    EXPECT_NEAR(opaques(48, 24, 0, 1, 9), 4, 1);  // middle column, above the hands
    EXPECT_EQ(opaques(0, 0, 0, 1, 24), 0);        // nothing above the rectangle
}

TEST_F(Dessin, LEpaisseurNeChangeQueLesIconesSvg) {
    // The margin of 50 opaque pixels rules out a difference due to antialiasing alone.
    EXPECT_GT(opacite_totale(glyphe("plus", 48, {}, {}, 3.0)), opacite_totale(glyphe("plus", 48)) + 50);
    // An element with a stroke width of its own keeps it: the inner burst of "explosion".
    EXPECT_TRUE(_document_svg(*SVG().chercher("explosion"), Qt::white, 3.0).contains(R"(stroke-width="1")"));
    _forcer_svg_disponible(false);
    EXPECT_EQ(glyphe("plus", 48, {}, {}, 3.0), glyphe("plus", 48));
    image(programme / "logos_ems" / "boire.png");
    EXPECT_EQ(glyphe("img:boire.png", 48, {}, {}, 3.0), glyphe("img:boire.png", 48));
}

TEST_F(Dessin, LeCacheDeRendusPartageEtSeVideEnEntier) {
    const QColor violet(139, 92, 246);
    const auto premier = _rendu_svg("ems", violet, EPAISSEUR);
    // A colour built separately but equal finds the same renderer. The next two lines change only
    // the alpha, then only the thickness, and each makes an entry of its own: three in all.
    EXPECT_EQ(_rendu_svg("ems", QColor(139, 92, 246), EPAISSEUR), premier);
    EXPECT_NE(_rendu_svg("ems", QColor(139, 92, 246, 200), EPAISSEUR), premier);
    EXPECT_NE(_rendu_svg("ems", violet, 1.7), premier);
    EXPECT_EQ(_RENDUS_SVG().size(), 3u);
    EXPECT_TRUE(premier->isValid());

    _RENDUS_SVG().clear();
    // Adding `i` to opaque black gives 600 distinct colours, since values above 255 carry into
    // green: 300 is green 1, blue 44.
    for (int i = 0; i < 600; ++i) _rendu_svg("plus", QColor::fromRgb(static_cast<QRgb>(0xff000000u + i)), EPAISSEUR);
    ASSERT_EQ(_RENDUS_SVG().size(), 600u);
    // The size is checked before inserting: 600 entries still accept another, but the next new key
    // finds 601, empties the whole cache and leaves only its own entry.
    _rendu_svg("ems", violet, EPAISSEUR);
    EXPECT_EQ(_RENDUS_SVG().size(), 601u);
    _rendu_svg("ems", violet, 2.5);
    EXPECT_EQ(_RENDUS_SVG().size(), 1u);
    EXPECT_EQ(_RENDUS_SVG().count({"ems", violet.rgba(), 2.5}), 1u);
}
