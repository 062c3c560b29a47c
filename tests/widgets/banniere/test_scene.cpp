// The drawn night scene rendered into its cached picture: the same picture at every render, the
// stars at the same relative places at every size, the drips' fixed heights, the skyline's
// buildings in the generator's order of draws, the wall's loop bounds, the palm's fronds, and the
// police side's badge, tape labels, officer and car at their places.
#include "tests/widgets/enregistreur.h"
#include "tests/widgets/outils_peinture.h"
#include "outils_banniere.h"
#include "widgets/banniere/banniere.h"

#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using tam_tests::Enregistreur;
using tam_tests::Trace;
using tam_widgets::Banniere;

namespace {

bool meme_couleur(const QBrush& b, const QColor& c) { return tam_tests::couleur_pleine(b) == c; }

std::vector<QRectF> rectangles(const Enregistreur& e, const QColor& c) {
    std::vector<QRectF> r;
    for (const Trace& t : e.de_sorte(Trace::Sorte::rectangle))
        if (meme_couleur(t.brush, c)) r.push_back(t.rect);
    return r;
}

bool rose(const QColor& c) { return c.red() > 200 && c.green() < 130 && c.blue() > 140; }

// A star's pixel stands out from the sky 4 px to its left and right.
bool etoile_en(const QImage& im, double x, double y) {
    const int px = static_cast<int>(std::floor(x - 0.5));
    const int py = static_cast<int>(std::floor(y - 0.5));
    int centre = 0;
    for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy) centre = std::max(centre, tam_tests::eclat(im.pixelColor(px + dx, py + dy)));
    const int autour = (tam_tests::eclat(im.pixelColor(px - 4, py)) + tam_tests::eclat(im.pixelColor(px + 5, py))) / 2;
    return centre > autour + 30;
}

} // namespace

TEST(BanniereScene, DeuxRendusDonnentLaMemeImage) {
    tam_tests::Programme programme;
    Banniere b;
    const QImage un = b._rendre_fond(1180, 210).toImage();
    const QImage deux = b._rendre_fond(1180, 210).toImage();
    ASSERT_EQ(un.size(), QSize(1180, 210));
    EXPECT_EQ(un, deux);
}

TEST(BanniereScene, LesEtoilesGardentLeurPlaceRelativeATouteTaille) {
    tam_tests::Programme programme;
    Banniere b;
    // Relative places of four of the sixty stars (the generator seeded with 7).
    const std::vector<std::pair<double, double>> etoiles = {
        {0.779830, 0.040928}, {0.863984, 0.139211}, {0.480395, 0.155926}, {0.680400, 0.213796}};
    for (const auto& [w, h] : {std::pair{1180, 210}, {2360, 420}}) {
        const QImage im = b._rendre_fond(w, h).toImage();
        for (const auto& [fx, fy] : etoiles) EXPECT_TRUE(etoile_en(im, fx * w, fy * h)) << w << ": " << fx << ", " << fy;
    }
}

TEST(BanniereScene, LesCouluresOntToujoursLesMemesHauteurs) {
    tam_tests::Programme programme;
    Banniere b;
    const QImage im = b._rendre_fond(1180, 210).toImage();
    // The tag's baseline starts at (59, 166); drip i hangs from y 164 at x = 65 + 11 i.
    const int hauteurs[] = {16, 19, 24, 8, 22};
    for (int i = 0; i < 5; ++i) {
        const int x = 65 + 11 * i + 1;
        const int bas = 164 + hauteurs[i];
        EXPECT_TRUE(rose(im.pixelColor(x, bas - 2))) << i;
        EXPECT_FALSE(rose(im.pixelColor(x, bas + 1))) << i;
    }
}

TEST(BanniereScene, LaVilleSuitLOrdreDesTirages) {
    const QColor loin(26, 18, 52, 235);
    const QColor pres(14, 10, 32, 255);
    Enregistreur e(1180, 210);
    {
        QPainter p(&e);
        Banniere::_ville(p, 1180, 210);
    }
    const auto lointains = rectangles(e, loin);
    const auto proches = rectangles(e, pres);
    ASSERT_EQ(lointains.size(), 22u);
    ASSERT_EQ(proches.size(), 21u);
    EXPECT_EQ(lointains[0], QRectF(-10, 142, 40, 60));
    EXPECT_EQ(lointains[1], QRectF(31, 122, 65, 80));
    EXPECT_EQ(proches[0], QRectF(-10, 164, 42, 38));
    EXPECT_LT(proches.back().x(), 1180);
    EXPECT_GE(proches.back().right(), 1180 - 6);

    int fenetres = 0;
    int neons = 0;
    bool plan_proche = false;
    std::vector<Trace> fenetres_pres;
    for (const Trace& t : e.de_sorte(Trace::Sorte::rectangle)) {
        plan_proche = plan_proche || meme_couleur(t.brush, pres);
        if (t.rect.size() == QSizeF(3, 4)) {
            ++fenetres;
            if (plan_proche && t.rect.x() < 32) fenetres_pres.push_back(t);
        }
        if (t.rect.height() == 2 && tam_tests::couleur_pleine(t.brush).alpha() == 190) ++neons;
    }
    EXPECT_EQ(fenetres, 268);
    EXPECT_EQ(neons, 6);
    // The first near building's lit windows, row by row: their colour and alpha.
    ASSERT_GE(fenetres_pres.size(), 2u);
    EXPECT_EQ(fenetres_pres[0].rect, QRectF(19, 171, 3, 4));
    EXPECT_EQ(tam_tests::couleur_pleine(fenetres_pres[0].brush), QColor(255, 200, 90, 126));
    EXPECT_EQ(fenetres_pres[1].rect, QRectF(11, 189, 3, 4));
    EXPECT_EQ(tam_tests::couleur_pleine(fenetres_pres[1].brush), QColor(255, 200, 90, 160));
    // The ground strip, last.
    const Trace& sol = e.traces().back();
    EXPECT_EQ(sol.rect, QRectF(0, 202, 1180, 8));
    EXPECT_EQ(tam_tests::couleur_pleine(sol.brush), QColor(7, 6, 16));
    EXPECT_EQ(sol.pen.style(), Qt::NoPen);
}

TEST(BanniereScene, UneBandePlusLargeProlongeLePlanLointainEtRetireLeProche) {
    const QColor loin(26, 18, 52, 235);
    const QColor pres(14, 10, 32, 255);
    Enregistreur etroite(800, 210);
    Enregistreur large(1180, 210);
    {
        QPainter p(&etroite);
        Banniere::_ville(p, 800, 210);
        QPainter q(&large);
        Banniere::_ville(q, 1180, 210);
    }
    const auto loin_etroite = rectangles(etroite, loin);
    const auto loin_large = rectangles(large, loin);
    ASSERT_EQ(loin_etroite.size(), 15u);
    EXPECT_TRUE(std::equal(loin_etroite.begin(), loin_etroite.end(), loin_large.begin()));
    EXPECT_EQ(rectangles(etroite, pres).front(), QRectF(-10, 176, 39, 26));
    // Another band height moves the skyline with the ground, buildings keeping their heights.
    Enregistreur haute(800, 300);
    {
        QPainter p(&haute);
        Banniere::_ville(p, 800, 300);
    }
    const auto loin_haute = rectangles(haute, loin);
    ASSERT_EQ(loin_haute.size(), loin_etroite.size());
    for (std::size_t i = 0; i < loin_haute.size(); ++i) EXPECT_EQ(loin_haute[i], loin_etroite[i].translated(0, 90));
}

TEST(BanniereScene, LesBouclesDuMurSArretentAvantLeursBornes) {
    const QColor joint(255, 255, 255, 16);
    struct Cas {
        int w, h;
        int rangees, joints_verticaux;
    };
    // int(0.27 w) = 7 leaves the odd rows without joints; a height that is a multiple of 14 draws
    // no mortar line at the bottom edge; no joint stands at x = int(0.27 w) itself.
    const Cas cas[] = {{26, 28, 2, 1}, {30, 28, 2, 2}, {223, 42, 3, 2 + 2 + 2}, {226, 42, 3, 3 + 2 + 3}};
    for (const Cas& c : cas) {
        Enregistreur e(c.w, c.h);
        {
            QPainter p(&e);
            Banniere::_decor_gang(p, c.w, c.h);
        }
        int rangees = 0;
        int verticaux = 0;
        for (const Trace& t : e.de_sorte(Trace::Sorte::chemin)) {
            if (t.pen.color() != joint || t.pen.style() == Qt::NoPen) continue;
            const QRectF r = t.chemin.boundingRect();
            if (r.height() == 0) ++rangees;
            if (r.width() == 0) ++verticaux;
            EXPECT_TRUE(t.clip);
        }
        EXPECT_EQ(rangees, c.rangees) << c.w << " x " << c.h;
        EXPECT_EQ(verticaux, c.joints_verticaux) << c.w << " x " << c.h;
    }
}

TEST(BanniereScene, LesPalmesDuPalmier) {
    Enregistreur e(200, 200);
    {
        QPainter p(&e);
        Banniere::_palme(p, 0, 0, 1.0);
    }
    const auto chemins = e.de_sorte(Trace::Sorte::chemin);
    ASSERT_EQ(chemins.size(), 9u); // trunk and eight fronds
    EXPECT_EQ(chemins[0].pen.widthF(), 4.0);
    // A frond is one quadratic segment from the crown (5, -52), stored as a cubic: its end, and the
    // quadratic control point recovered from the first cubic one.
    auto fronde = [&](int i) {
        const QPainterPath& c = chemins[static_cast<std::size_t>(i)].chemin;
        const QPointF debut = c.elementAt(0);
        const QPointF c1 = c.elementAt(1);
        return std::pair{QPointF(c.elementAt(c.elementCount() - 1)), (3 * c1 - debut) / 2};
    };
    const auto [bout1, controle1] = fronde(1);
    EXPECT_NEAR(bout1.x(), -19.25, 0.01);
    EXPECT_NEAR(bout1.y(), -56.00, 0.01);
    EXPECT_NEAR(controle1.x(), -9.55, 0.01);
    EXPECT_NEAR(controle1.y(), -66.40, 0.01);
    const auto [bout5, controle5] = fronde(5);
    EXPECT_NEAR(bout5.x(), 34.89, 0.01);
    EXPECT_NEAR(bout5.y(), -44.61, 0.01);
    EXPECT_NEAR(controle5.x(), 22.93, 0.01);
    EXPECT_NEAR(controle5.y(), -59.57, 0.01);
    EXPECT_EQ(chemins[1].pen.widthF(), 2.6);
}

TEST(BanniereScene, LaSilhouetteDeBandeEstPleineSurSesRecouvrements) {
    // Hood over torso and legs under it: body colour, never the outline's violet nor a hole.
    QImage im(200, 200, QImage::Format_ARGB32_Premultiplied);
    im.fill(Qt::white);
    {
        QPainter p(&im);
        p.setRenderHint(QPainter::Antialiasing);
        Banniere::_silhouette_gang(p, 100, 190, 1.0);
    }
    const QColor corps(8, 6, 18);
    for (const QPoint& local : {QPoint(-8, -84), QPoint(8, -84), QPoint(-7, -43), QPoint(7, -43)})
        EXPECT_TRUE(tam_tests::proche(im.pixelColor(QPoint(100, 190) + local), corps)) << local.x() << ", " << local.y();
}

TEST(BanniereScene, LEtoileEtSesPointes) {
    for (const int n : {5, 6}) {
        const QPainterPath e = tam_widgets::etoile(10, 20, 8, 3, n);
        // 2n points, then the closing line back to the first.
        ASSERT_EQ(e.elementCount(), 2 * n + 1);
        EXPECT_NEAR(e.elementAt(0).x, 10, 1e-9);
        EXPECT_NEAR(e.elementAt(0).y, 12, 1e-9);
        const QPointF p1 = e.elementAt(1);
        EXPECT_NEAR(std::hypot(p1.x() - 10, p1.y() - 20), 3, 1e-9);
        EXPECT_GT(p1.x(), 10); // clockwise on screen: the first notch is to the right of the top
    }
    // Six branches: a tip at the bottom and notches level with the centre.
    const QPainterPath six = tam_widgets::etoile(0, 0, 54, 22, 6);
    EXPECT_NEAR(six.elementAt(6).y, 54, 1e-9);
    EXPECT_NEAR(six.elementAt(3).y, 0, 1e-9);
    EXPECT_NEAR(six.elementAt(3).x, 22, 1e-9);
}

TEST(BanniereScene, LeRubanPorteSesEtiquettesSelonLaLargeur) {
    for (const auto& [w, nombre] : {std::pair{254, 0}, {255, 1}, {1000, 3}, {1200, 4}, {1920, 6}}) {
        Enregistreur e(w, 210);
        {
            QPainter p(&e);
            Banniere::_decor_police(p, w, 210);
        }
        int etiquettes = 0;
        for (const Trace& t : e.de_sorte(Trace::Sorte::texte))
            if (t.texte == QStringLiteral("POLICE LINE")) ++etiquettes;
        EXPECT_EQ(etiquettes, nombre) << w;
    }
}

TEST(BanniereScene, LeCotePoliceASesPlacesDansUneBandeDeDeuxCentDix) {
    const int w = 1180;
    const int h = 210;
    Enregistreur e(w, h);
    {
        QPainter p(&e);
        Banniere::_decor_police(p, w, h);
        Banniere::_silhouette_police(p, w * 0.655, h - 7, 1.0);
        Banniere::_voiture_police(p, w * 0.845, h - 6, 1.0);
    }
    // The badge ring: 58 around (0.78 w, 105), from y 47 to 163.
    const auto ellipses = e.de_sorte(Trace::Sorte::ellipse);
    ASSERT_FALSE(ellipses.empty());
    EXPECT_EQ(ellipses[0].etendue(), QRectF(w * 0.78 - 58, 47, 116, 116));
    // The tape: 16 px thick, centred 40 px above the bottom, turned 5° up to the right.
    const auto ruban = std::find_if(e.traces().begin(), e.traces().end(), [](const Trace& t) {
        return meme_couleur(t.brush, QColor(246, 206, 44, 235));
    });
    ASSERT_NE(ruban, e.traces().end());
    EXPECT_TRUE(tam_tests::proche(ruban->transform.map(QPointF(0, 0)), QPointF(w * 0.8, 170)));
    EXPECT_NEAR(ruban->transform.map(QPointF(100, 0)).y(), 170 - 100 * std::sin(5 * std::numbers::pi / 180), 1e-6);
    // The officer: from the cap's top at y 87 down to the feet at 203.
    const auto corps = std::find_if(e.traces().begin(), e.traces().end(), [](const Trace& t) {
        return meme_couleur(t.brush, QColor(8, 8, 20)) && t.sorte == Trace::Sorte::chemin;
    });
    ASSERT_NE(corps, e.traces().end());
    const QRectF officier = corps->etendue();
    EXPECT_NEAR(officier.top(), 87, 0.01);
    EXPECT_NEAR(officier.bottom(), 203, 0.01);
    EXPECT_NEAR(officier.left(), w * 0.655 - 35, 0.01);
    // The car's light bar base from y 155 to 161; its tyres touch the base line 204.
    const auto rampe = std::find_if(e.traces().begin(), e.traces().end(), [](const Trace& t) {
        return meme_couleur(t.brush, QColor(20, 24, 44));
    });
    ASSERT_NE(rampe, e.traces().end());
    EXPECT_NEAR(rampe->etendue().top(), 155, 0.01);
    EXPECT_NEAR(rampe->etendue().bottom(), 161, 0.01);
    const auto pneu = std::find_if(e.traces().begin(), e.traces().end(), [](const Trace& t) {
        return meme_couleur(t.brush, QColor(4, 4, 10));
    });
    ASSERT_NE(pneu, e.traces().end());
    EXPECT_NEAR(pneu->etendue().bottom(), 204, 0.01);
}
