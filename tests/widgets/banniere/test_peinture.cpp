// The scene's frame as the banner paints it: the roof light's colours and lamps changing every
// seven ticks, the beam's sway and the glow's pulse at known ticks, the cached scene rendered once
// per size, the title block kept whole and centred, the sub-title in the current language, and
// the bottom line.
#include "tests/widgets/enregistreur.h"
#include "outils_banniere.h"
#include "tests/widgets/outils_peinture.h"
#include "config/i18n.h"
#include "widgets/banniere/banniere.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

using tam_tests::Enregistreur;
using tam_tests::Trace;
using tam_widgets::Banniere;

namespace {

// A banner in scene mode, 1180 × 210 unless told.
struct Scene {
    tam_tests::Programme programme;
    Banniere b;
    explicit Scene(int w = 1180) { b.resize(w, Banniere::HAUT); }
    QImage image(std::int64_t tick) {
        b.tick = tick;
        return b.grab().toImage();
    }
    // The traces of one frame at `tick`, and of the title layer that it lays over the lights.
    std::vector<Trace> traces(std::int64_t tick) {
        b.tick = tick;
        Enregistreur e(b.width(), b.height());
        QPainter p(&e);
        b._peindre_scene(p, b.width(), b.height());
        p.end();
        return e.traces();
    }
    std::vector<Trace> traces_titre() {
        Enregistreur e(b.width(), b.height());
        QPainter p(&e);
        b._peindre_titre(p, b.width(), b.height());
        p.end();
        return e.traces();
    }
};

std::optional<Trace> premiere(const std::vector<Trace>& traces, auto condition) {
    const auto it = std::find_if(traces.begin(), traces.end(), condition);
    if (it == traces.end()) return std::nullopt;
    return *it;
}

} // namespace

TEST(BannierePeinture, LeGyrophareChangeDeCouleurToutesLesSeptTicks) {
    Scene s;
    const double bx = 1180 * 0.845;
    const double by = 210 - 50;
    const QPoint rouge(static_cast<int>(bx - 5.5), static_cast<int>(by - 0.5));
    const QPoint bleue(static_cast<int>(bx + 5.5), static_cast<int>(by - 0.5));
    const QPoint lueur(static_cast<int>(bx), static_cast<int>(by - 100));
    const QImage t0 = s.image(0);
    const QImage t6 = s.image(6);
    const QImage t7 = s.image(7);
    const QImage t14 = s.image(14);
    // Tick 0: the red lamp bright, the blue one dim, a red glow; tick 7 the other way round.
    EXPECT_GT(t0.pixelColor(rouge).red(), t7.pixelColor(rouge).red() + 80);
    EXPECT_GT(t7.pixelColor(bleue).blue(), t0.pixelColor(bleue).blue() + 80);
    EXPECT_GT(t0.pixelColor(lueur).red(), t7.pixelColor(lueur).red() + 20);
    EXPECT_GT(t7.pixelColor(lueur).blue(), t0.pixelColor(lueur).blue() + 20);
    // Ticks 0 to 6 are one phase; 14 starts the red one again.
    for (const QPoint& pt : {rouge, bleue}) {
        EXPECT_TRUE(tam_tests::proche(t6.pixelColor(pt), t0.pixelColor(pt), 2));
        EXPECT_TRUE(tam_tests::proche(t14.pixelColor(pt), t0.pixelColor(pt), 2));
    }
}

TEST(BannierePeinture, LeFaisceauOscilleEtLaLueurPulse) {
    Scene s;
    const double fx = 1180 * 0.8;
    const double fy = 210 - 32;
    const double longueur = 1180 * 0.22;
    struct Cas {
        std::int64_t tick;
        double decalage; // the far end's sway
        int alpha_violet;
    };
    // Near the two ends of the sway (ticks 79 and 236); the pulse between 30 and 75.
    for (const Cas& c : {Cas{0, 0.0, 52}, Cas{79, 29.9987, 37}, Cas{236, -29.9991, 36}}) {
        // The lights alone over black.
        s.b.tick = c.tick;
        QImage noir(1180, 210, QImage::Format_ARGB32_Premultiplied);
        noir.fill(Qt::black);
        {
            QPainter p(&noir);
            p.setRenderHint(QPainter::Antialiasing);
            s.b._peindre_lumieres(p, 1180, 210);
        }
        // Half-way along the beam: lit from fy + (−26 + dx) / 2 down to fy + 7 + dx / 2, dark
        // beyond, and half as bright as at its origin.
        const int milieu = static_cast<int>(fx - longueur / 2);
        const double haut = fy + (-26 + c.decalage) / 2;
        const double bas = fy + 7 + c.decalage / 2;
        const QColor dedans = noir.pixelColor(milieu, static_cast<int>((haut + bas) / 2));
        EXPECT_NEAR(dedans.blue(), 255.0 * 35 / 255, 2) << c.tick;
        EXPECT_GT(noir.pixelColor(milieu, static_cast<int>(std::floor(haut)) + 1).blue(), 25) << c.tick;
        EXPECT_EQ(noir.pixelColor(milieu, static_cast<int>(std::floor(haut)) - 1).blue(), 0) << c.tick;
        EXPECT_GT(noir.pixelColor(milieu, static_cast<int>(std::floor(bas)) - 1).blue(), 25) << c.tick;
        EXPECT_EQ(noir.pixelColor(milieu, static_cast<int>(std::floor(bas)) + 1).blue(), 0) << c.tick;
        const QColor centre = noir.pixelColor(static_cast<int>(1180 * 0.24), static_cast<int>(210 * 0.6));
        EXPECT_NEAR(centre.red(), 170.0 * c.alpha_violet / 255, 1.5) << c.tick;
        EXPECT_NEAR(centre.green(), 70.0 * c.alpha_violet / 255, 1.5) << c.tick;
        EXPECT_NEAR(centre.blue(), c.alpha_violet, 1.5) << c.tick;
    }
}

TEST(BannierePeinture, LaSceneEstRendueUneFoisParTaille) {
    Scene s;
    s.image(0);
    ASSERT_TRUE(s.b.fond);
    ASSERT_TRUE(s.b._voile);
    EXPECT_EQ(s.b.fond_taille, std::pair(1180, 210));
    const qint64 cle = s.b.fond->cacheKey();
    const qint64 cle_voile = s.b._voile->cacheKey();
    s.image(1);
    s.image(2);
    EXPECT_EQ(s.b.fond->cacheKey(), cle);
    EXPECT_EQ(s.b._voile->cacheKey(), cle_voile);
    s.b.resize(900, 210);
    s.image(3);
    EXPECT_NE(s.b.fond->cacheKey(), cle);
    EXPECT_NE(s.b._voile->cacheKey(), cle_voile);
    EXPECT_EQ(s.b.fond_taille, std::pair(900, 210));
    EXPECT_EQ(s.b.fond->size(), QSize(900, 210));
    // Another language: the title layer again (its sub-title changes), the scene stays.
    const qint64 cle_900 = s.b.fond->cacheKey();
    const qint64 voile_fr = s.b._voile->cacheKey();
    tam_i18n::set_langue("en");
    s.image(4);
    tam_i18n::set_langue("fr");
    EXPECT_EQ(s.b.fond->cacheKey(), cle_900);
    EXPECT_NE(s.b._voile->cacheKey(), voile_fr);
}

TEST(BannierePeinture, LesCouchesEnCacheDonnentLaMemeImageQuePeintesDirectement) {
    // The glows laid down as pixmaps and the still part as one layer change no pixel beyond the
    // 8-bit steps of half-transparent layers, at any tick and at a width that puts the lights
    // between pixels.
    for (const int w : {1180, 1001}) {
        Scene s(w);
        for (const std::int64_t tick : {0, 9, 22, 150}) {
            const QImage cache = s.image(tick);
            QImage direct(cache.size(), QImage::Format_ARGB32_Premultiplied);
            {
                QPainter p(&direct);
                p.setRenderHint(QPainter::Antialiasing);
                p.drawPixmap(QPointF(0, 0), *s.b.fond);
                tam_tests::peindre_lumieres_directement(p, w, 210, tick);
                s.b._peindre_titre(p, w, 210);
                Banniere::_ligne_bas(p, w, 210);
            }
            const auto [pire, moyen] = tam_tests::ecart(direct, cache);
            EXPECT_LE(pire, 4) << w << " tick " << tick;
            EXPECT_LT(moyen, 0.3) << w << " tick " << tick;
        }
    }
}

TEST(BannierePeinture, LeTitreResteEntierEtCentreSurUneBandeEtroite) {
    auto titre = [](int w) {
        Scene s(w);
        const auto traces = s.traces_titre();
        const auto face = premiere(traces, [](const Trace& t) {
            return t.sorte == Trace::Sorte::chemin && tam_tests::couleur_pleine(t.brush) == QColor(255, 255, 255);
        });
        EXPECT_TRUE(face);
        return face ? face->etendue() : QRectF();
    };
    const QRectF large = titre(1180);
    const QRectF etroit = titre(300);
    EXPECT_NEAR(etroit.width(), large.width(), 0.01);
    EXPECT_NEAR(etroit.left() - 150, large.left() - 590, 0.01);
    EXPECT_GT(etroit.right(), 300); // runs past the edge
}

TEST(BannierePeinture, LeSousTitreSuitLaLangue) {
    for (const auto& [langue, pour] : {std::pair{"fr", "POUR "}, {"en", "FOR "}}) {
        tam_i18n::set_langue(langue);
        Scene s;
        const auto traces = s.traces_titre();
        const auto mot = premiere(traces, [&](const Trace& t) { return t.texte == QString::fromLatin1(pour); });
        const auto fivem = premiere(traces, [](const Trace& t) { return t.texte == QStringLiteral("FIVEM"); });
        ASSERT_TRUE(mot) << langue;
        ASSERT_TRUE(fivem) << langue;
        EXPECT_EQ(fivem->pen.color(), QColor(255, 118, 45));
        EXPECT_NEAR(fivem->point.y(), mot->point.y(), 1e-9);
        EXPECT_NEAR(fivem->point.x() - mot->point.x(), QFontMetricsF(mot->police).horizontalAdvance(QString::fromLatin1(pour)),
                    0.01);
    }
    tam_i18n::set_langue("fr");
}

TEST(BannierePeinture, LaLigneDuBasCouvreLaDerniereRangee) {
    Scene s;
    const QImage im = s.image(0);
    for (const int x : {0, 590, 1179}) EXPECT_TRUE(tam_tests::proche(im.pixelColor(x, 209), QColor(70, 76, 120), 1)) << x;
    EXPECT_FALSE(tam_tests::proche(im.pixelColor(590, 208), QColor(70, 76, 120), 1));
}
