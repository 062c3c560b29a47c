// The trim editor's painting, read back from its pixels: kept bars in the sound's colour, cut bars
// dimmed under the veil, the column whose centre lies on a handle counted as kept, the distortion
// red, the hovered handle, the play cursor, the empty state; and its labels and lines, read from a
// recording paint device.
#include "outils_editeur.h"
#include "../outils_peinture.h"

#include "config/i18n.h"
#include "widgets/editeur/editeur_coupe.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tam_widgets;
using tam_tests::decode_constant;
using tam_tests::Enregistreur;
using tam_tests::Trace;

namespace {

constexpr int SR = tam_audio::SAMPLERATE;
const QColor ACCENT(60, 160, 255);
const QColor PANNEAU(16, 18, 30);

// Ten frames of one value: ten columns of 70 px (bars of 56 px) over the zone (10, 8, 700, 100)
// of a 720 × 126 widget; the trim given in frames.
std::unique_ptr<EditeurCoupe> dix_colonnes(double debut_trames, double fin_trames, int valeur = 16384) {
    auto e = std::make_unique<EditeurCoupe>();
    e->resize(720, 126);
    e->definir(decode_constant(10, valeur), SR, debut_trames / SR, fin_trames / SR, ACCENT);
    return e;
}

QImage image(EditeurCoupe& e) {
    QImage i(e.size(), QImage::Format_ARGB32);
    i.fill(Qt::black);
    e.render(&i, QPoint(), QRegion(), QWidget::DrawChildren);
    return i;
}

// `dessus` with its alpha laid over the opaque `dessous`.
QColor sur(const QColor& dessus, const QColor& dessous) {
    const double a = dessus.alphaF();
    auto m = [a](int h, int b) { return static_cast<int>(std::lround(h * a + b * (1 - a))); };
    return QColor(m(dessus.red(), dessous.red()), m(dessus.green(), dessous.green()), m(dessus.blue(), dessous.blue()));
}

::testing::AssertionResult couleur_proche(const QImage& i, int x, int y, const QColor& attendue, int ecart = 2) {
    const QColor vue = i.pixelColor(x, y);
    if (std::abs(vue.red() - attendue.red()) <= ecart && std::abs(vue.green() - attendue.green()) <= ecart &&
        std::abs(vue.blue() - attendue.blue()) <= ecart)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << x << ", " << y << ") vu rgb(" << vue.red() << ", " << vue.green()
                                         << ", " << vue.blue() << "), attendu rgb(" << attendue.red() << ", "
                                         << attendue.green() << ", " << attendue.blue() << ")";
}

std::vector<Trace> traces(EditeurCoupe& e) {
    Enregistreur enr(e.width(), e.height());
    QPainter p(&enr);
    e.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    p.end();
    return enr.traces();
}

std::vector<QString> textes(const std::vector<Trace>& t) {
    std::vector<QString> r;
    for (const Trace& x : t)
        if (x.sorte == Trace::Sorte::texte) r.push_back(x.texte);
    return r;
}

// The horizontal lines drawn across the whole zone, as (height, pen).
std::vector<std::pair<double, QPen>> lignes_horizontales(const std::vector<Trace>& t) {
    std::vector<std::pair<double, QPen>> r;
    for (const Trace& x : t) {
        if (x.sorte != Trace::Sorte::chemin) continue;
        const QRectF b = x.chemin.boundingRect();
        if (b.height() == 0 && b.width() == 700) r.emplace_back(b.top(), x.pen);
    }
    return r;
}

} // namespace

TEST(PeintureCoupe, LesBarresGardeesPrennentLaCouleurDuSonEtLesCoupeesSontVoilees) {
    // Start at x 220 and end at x 570: columns 3 to 7 are kept.
    auto e = dix_colonnes(3, 8);
    const QImage i = image(*e);
    const QColor garde = ACCENT.lighter(115);
    const QColor coupe = sur(QColor(8, 9, 16, 140), sur(QColor(110, 116, 150, 120), PANNEAU));
    for (const int col : {3, 4, 5, 6, 7}) EXPECT_TRUE(couleur_proche(i, 10 + 70 * col + 10, 50, garde)) << col;
    for (const int col : {0, 1, 2, 8, 9}) EXPECT_TRUE(couleur_proche(i, 10 + 70 * col + 10, 50, coupe)) << col;
    // Between two kept bars: the kept band over the panel; beyond the bars' reach, the same.
    QColor bande = ACCENT;
    bande.setAlpha(38);
    EXPECT_TRUE(couleur_proche(i, 10 + 70 * 4 + 62, 50, sur(bande, PANNEAU)));
    EXPECT_TRUE(couleur_proche(i, 10 + 70 * 4 + 10, 20, sur(bande, PANNEAU)));
    // A cut part without bars is the panel under the veil.
    EXPECT_TRUE(couleur_proche(i, 10 + 70 * 1 + 62, 50, sur(QColor(8, 9, 16, 140), PANNEAU)));
}

TEST(PeintureCoupe, UneColonneDontLeCentreTombeSurLaFinEstGardee) {
    // The end at 7.5 frames lies at x 535, the centre of column 7.
    auto e = dix_colonnes(3, 7.5);
    const QImage i = image(*e);
    EXPECT_TRUE(couleur_proche(i, 515, 40, ACCENT.lighter(115)));
    // Its part past the end lies under the veil, yet in the kept colour.
    EXPECT_TRUE(couleur_proche(i, 548, 40, sur(QColor(8, 9, 16, 140), ACCENT.lighter(115))));
}

TEST(PeintureCoupe, UnSonQuiSatureRougitSesBarresGardees) {
    // 20000 / 32768 × 2.0 > 1: the kept bars turn red and fill the zone's height.
    auto e = dix_colonnes(3, 8, 20000);
    e->definir_gain(2.0);
    const QImage i = image(*e);
    EXPECT_TRUE(couleur_proche(i, 10 + 70 * 4 + 10, 12, QColor(255, 120, 120)));
    EXPECT_TRUE(couleur_proche(i, 10 + 70 * 4 + 10, 104, QColor(255, 120, 120)));
    e->definir_gain(1.0);
    EXPECT_TRUE(couleur_proche(image(*e), 10 + 70 * 4 + 10, 50, ACCENT.lighter(115)));
}

TEST(PeintureCoupe, SeuleLaPoigneeSurvoleeDevientAmbre) {
    auto e = dix_colonnes(3, 8);
    tam_tests::survoler(*e, QPointF(222, 100));
    ASSERT_EQ(e->survol(), EditeurCoupe::Element::debut);
    const QImage i = image(*e);
    EXPECT_TRUE(couleur_proche(i, 220, 58, QColor(255, 200, 60)));
    EXPECT_TRUE(couleur_proche(i, 570, 58, ACCENT.lighter(140)));
}

TEST(PeintureCoupe, LeCurseurDeLectureEstUnTraitBlancQuandUneEcouteJoue) {
    auto e = dix_colonnes(3, 8);
    const QColor sans = image(*e).pixelColor(395, 20);
    e->definir_lecture(5.5 / SR);  // x 395
    const QColor avec = image(*e).pixelColor(395, 20);
    EXPECT_GT(std::min({avec.red(), avec.green(), avec.blue()}), 220);
    EXPECT_LT(sans.red(), 60);
}

TEST(PeintureCoupe, SansEchantillonsSeulsLePanneauEtLeTexteSontDessines) {
    EditeurCoupe e;
    e.resize(720, 126);
    e.definir(nullptr, SR);
    const QImage i = image(e);
    for (const QPoint p : {QPoint(10, 58), QPoint(100, 40), QPoint(360, 33), QPoint(700, 120)})
        EXPECT_TRUE(couleur_proche(i, p.x(), p.y(), PANNEAU)) << p.x() << ", " << p.y();
    const auto t = traces(e);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1].sorte, Trace::Sorte::texte);
    EXPECT_EQ(t[1].texte, tam_i18n::t("coupe_illisible"));
}

TEST(PeintureCoupe, LesEtiquettesDonnentLaLongueurEtLaPuissance) {
    struct Cas {
        double duree;
        double gain;
        QString longueur, puissance;
    };
    const QString sature = QStringLiteral("  \u00b7  ") + tam_i18n::t("coupe_sature");
    for (const Cas& c : {Cas{12.34, 1.5, QStringLiteral("12.3 s"), tam_i18n::t("coupe_puissance", 150)},
                         Cas{0.5, 0.0, QStringLiteral("0.5 s"), tam_i18n::t("coupe_puissance", 0)},
                         Cas{12.0, 2.0, QStringLiteral("12.0 s"), tam_i18n::t("coupe_puissance", 200) + sature},
                         Cas{3.0, 1.125, QStringLiteral("3.0 s"), tam_i18n::t("coupe_puissance", 112)}}) {
        EditeurCoupe e;
        e.resize(720, 126);
        // A loudest sample of 0.6: it distorts from 167 % on.
        e.definir(tam_tests::secondes(c.duree, 19661), SR);
        e.definir_gain(c.gain);
        EXPECT_EQ(textes(traces(e)), (std::vector<QString>{QStringLiteral("0 s"), c.longueur, c.puissance})) << c.duree;
    }
}

TEST(PeintureCoupe, LesLignesDePuissanceSuiventLeGainEtCouvrentLesLignesDeCentPourCent) {
    struct Cas {
        double gain;
        double haut, bas;
    };
    // Centre line at 58, half-height 50: the power lines at 58 ∓ 25 × gain.
    for (const Cas& c : {Cas{1.0, 33, 83}, Cas{0.0, 58, 58}, Cas{2.0, 8, 108}, Cas{0.5, 45.5, 70.5}}) {
        auto e = dix_colonnes(3, 8);
        e->definir_gain(c.gain);
        const auto l = lignes_horizontales(traces(*e));
        ASSERT_EQ(l.size(), 4u) << c.gain;
        // The dotted 100 % lines first, then the dashed power lines.
        EXPECT_EQ(l[0].first, 33);
        EXPECT_EQ(l[1].first, 83);
        EXPECT_EQ(l[0].second.style(), Qt::DotLine);
        EXPECT_DOUBLE_EQ(l[2].first, c.haut) << c.gain;
        EXPECT_DOUBLE_EQ(l[3].first, c.bas) << c.gain;
        EXPECT_EQ(l[2].second.style(), Qt::DashLine);
    }
}
