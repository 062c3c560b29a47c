// The now-playing panel on a recording paint device and through real mouse events: repaints only
// when something changed, rows bounded by the height with the overflow count, the stop strip and
// its strict edge, the hovered cross, the progress held within the track, and the time left.
#include "config/i18n.h"
#include "config/reglages.h"
#include "library/son.h"
#include "tests/widgets/outils_peinture.h"
#include "widgets/dialogues/panneau_lecture.h"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include "tests/outils/texte_montre.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace tam_widgets;
using tam_tests::Enregistreur;
using tam_tests::Trace;

namespace {

// The right-hand limits in the tests are counted back from this width: the stop strip at 30
// pixels, the end of the track and the room for the name.
constexpr int LARGEUR = 300;
// The same colour as `couleur` in the record built by `son`, so that the progress bar can be found
// by its brush.
const QColor ACCENT(60, 140, 220);

// The file does not exist: the panel needs only the record and the name. Underscores in the name
// are shown as spaces, so `son_0` reads "son 0".
tam_library::PtrSon son(const std::string& nom) {
    const tam_config::Reglages meta = {{"icone", "sirene"}, {"couleur", {60, 140, 220}}, {"volume", 1.0}};
    const std::string cle = "Police/" + nom + ".mp3";
    return std::make_shared<tam_library::Son>(cle, "/nulle/part/" + cle, "Police", 1000, 0, meta);
}

// `n` rows; row i has i + 10.5 seconds left, so that its time text names it.
std::vector<LigneLecture> lignes(int n, double avance = 0.5) {
    std::vector<LigneLecture> r;
    for (int i = 0; i < n; ++i) r.push_back({son("son_" + std::to_string(i)), avance, i + 10.5});
    return r;
}

// Paints straight into a recorder of the panel's size, so the panel need not be shown and no paint
// event is involved.
std::vector<Trace> peindre(const PanneauLecture& p) {
    Enregistreur e(p.width(), p.height());
    QPainter peintre(&e);
    p.peindre(peintre);
    peintre.end();
    return e.traces();
}

std::vector<QString> textes(const std::vector<Trace>& traces) {
    std::vector<QString> r;
    for (const Trace& t : traces)
        if (t.sorte == Trace::Sorte::texte) r.push_back(t.texte);
    return r;
}

// The event goes directly to the widget, with `bouton` as both the changed and the held button.
// QApplication drops a move without a held button when the widget does not track the mouse, so the
// hover tests also depend on mouse tracking being on.
void souris(QWidget& w, QEvent::Type type, QPointF pos, Qt::MouseButton bouton = Qt::NoButton) {
    QMouseEvent e(type, pos, w.mapToGlobal(pos), bouton, bouton, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &e);
}

// Counts the paint events a widget receives.
struct Compteur : QObject {
    int peintures = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++peintures;
        // False lets the event go on to the widget, so counting does not stop the painting.
        return false;
    }
};

} // namespace

TEST(PanneauLecture, UneListeVideNeRepeintQuApresUneListeQuiNEtaitPasVide) {
    PanneauLecture p;
    p.resize(LARGEUR, 120);
    Compteur c;
    p.installEventFilter(&c);
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    // The first paints caused by showing the window must be over before the counter is reset, or
    // they would be counted against the empty list.
    QCoreApplication::processEvents();

    c.peintures = 0;
    p.definir({});
    // `update()` only queues a paint, so the event loop has to run for a while before zero paints
    // means anything.
    QTest::qWait(30);
    EXPECT_EQ(c.peintures, 0);

    p.definir(lignes(1));
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.peintures > 0; }));
    c.peintures = 0;
    // Going from one row to none must repaint, or the last row would stay on screen.
    p.definir({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return c.peintures > 0; }));
    EXPECT_EQ(textes(peindre(p)), std::vector<QString>{tam_i18n::t("lecture_vide")});
}

TEST(PanneauLecture, LaHauteurBorneLesLignesDessineesEtCompteLesAutres) {
    struct Cas {
        int hauteur, dessinees;
    };
    // A row takes 34 pixels and counts only when it fits whole: 67 holds one, 68 = 2 × 34 holds
    // two, 102 holds three and 170 all five. The heights just below a multiple check that no
    // partial row is drawn.
    for (const Cas c : {Cas{40, 1}, Cas{67, 1}, Cas{68, 2}, Cas{101, 2}, Cas{102, 3}, Cas{170, 5}, Cas{400, 5}}) {
        PanneauLecture p;
        p.resize(LARGEUR, c.hauteur);
        p.definir(lignes(5));
        const std::vector<QString> vus = textes(peindre(p));
        std::vector<QString> attendus;
        for (int i = 0; i < c.dessinees; ++i) {
            attendus.push_back(QStringLiteral("son %1").arg(i));
            attendus.push_back(PanneauLecture::temps_restant(i + 10.5));
        }
        // The overflow count comes after the rows: at height 40 one row is drawn and the last text
        // is "+4". When all five fit there is no such text.
        if (c.dessinees < 5) attendus.push_back(QStringLiteral("+%1").arg(5 - c.dessinees));
        EXPECT_EQ(vus, attendus) << c.hauteur;
    }
}

TEST(PanneauLecture, UnClicDansLaBandeDArretDUneLigneEntiereArreteSonSon) {
    struct Cas {
        double x, y;
        Qt::MouseButton bouton;
        int ligne;  // -1: nothing
    };
    // 3 rows in 90 pixels: rows 0 and 1 fit, row 2 (68 … 102) does not.
    const Cas cas[] = {
        {LARGEUR - 30.0, 10, Qt::LeftButton, -1},
        {LARGEUR - 29.5, 10, Qt::LeftButton, 0},
        {LARGEUR - 1.0, 40, Qt::RightButton, 1},
        {LARGEUR - 10.0, 67.9, Qt::MiddleButton, 1},
        {LARGEUR - 10.0, 70, Qt::LeftButton, -1},
        {LARGEUR - 10.0, -0.5, Qt::LeftButton, -1},
        {100, 10, Qt::LeftButton, -1},
    };
    const auto items = lignes(3);
    // The strip starts strictly after x = 270, so 270 misses and 270.5 hits, with any of the three
    // buttons. At y = 67.9 the click is still in row 1 (67.9 / 34 is just under 2), while y = 70
    // falls in the row that does not fit. The negative y guards against a division that truncates
    // toward zero and would pick row 0.
    for (const Cas& c : cas) {
        PanneauLecture p;
        p.resize(LARGEUR, 90);
        p.definir(items);
        QSignalSpy arrets(&p, &PanneauLecture::arreter);
        souris(p, QEvent::MouseButtonPress, QPointF(c.x, c.y), c.bouton);
        // Must stop the test on a wrong count, since `front()` below needs a recorded signal.
        ASSERT_EQ(arrets.size(), c.ligne < 0 ? 0 : 1) << c.x << ", " << c.y;
        if (c.ligne >= 0) {
            // Compares pointers, so the signal must carry the very sound given to `definir`, not
            // an equal copy.
            EXPECT_EQ(arrets.front().front().value<tam_library::PtrSon>(), items[static_cast<std::size_t>(c.ligne)].son);
        }
        // The panel removes nothing itself.
        EXPECT_EQ(p.items().size(), 3u);
    }
}

TEST(PanneauLecture, LaCroixSurvoleeSeuleDevientRougeEtBlancheSousLaMainPointee) {
    PanneauLecture p;
    p.resize(LARGEUR, 120);
    p.definir(lignes(3));
    // Paints the panel again at each call, so it sees the current hover state. Only a hovered
    // cross has a disc of this red.
    const auto disques_rouges = [&] {
        std::vector<QRectF> r;
        for (const Trace& t : peindre(p))
            if (t.sorte == Trace::Sorte::ellipse && tam_tests::couleur_pleine(t.brush) == QColor(220, 60, 60, 200))
                r.push_back(t.rect);
        return r;
    };

    // y = 49 lies in row 1, which covers 34 to 68, and x = 288 is inside the stop strip. The
    // expected disc, 276 to 294 across and 40 to 58 down, surrounds the pointer.
    souris(p, QEvent::MouseMove, QPointF(LARGEUR - 12, 34 + 15));
    EXPECT_EQ(p.survol(), 1);
    EXPECT_EQ(p.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(disques_rouges(), std::vector<QRectF>{QRectF(LARGEUR - 24, 34 + 6, 18, 18)});

    souris(p, QEvent::MouseMove, QPointF(100, 34 + 15));
    EXPECT_EQ(p.survol(), -1);
    EXPECT_EQ(p.cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(disques_rouges().empty());

    // The pointer is put back on a cross first; the hover was already -1, and the leave event
    // would otherwise have nothing to clear.
    souris(p, QEvent::MouseMove, QPointF(LARGEUR - 12, 5));
    QEvent sortie(QEvent::Leave);
    QCoreApplication::sendEvent(&p, &sortie);
    EXPECT_EQ(p.survol(), -1);
}

TEST(PanneauLecture, LAvanceEstTenueDansLaPiste) {
    struct Cas {
        double avance, largeur;
    };
    // The full track is 300 - 64 = 236 pixels, so a progress of 0.25 gives 59. Above 1 the bar
    // stops at 236, and below 0 it has no width.
    const double piste = LARGEUR - 64;
    for (const Cas c : {Cas{1.7, piste}, Cas{1.0, piste}, Cas{0.25, piste / 4}, Cas{-0.3, 0.0}}) {
        PanneauLecture p;
        p.resize(LARGEUR, 40);
        p.definir(lignes(1, c.avance));
        // Stays at 0 when no bar is found, so the negative case passes whether the panel draws an
        // empty bar or none. The bar is recognised by its missing outline, its lightened accent
        // colour and its top at y = 23.
        double largeur = 0.0;
        for (const Trace& t : peindre(p))
            if (t.sorte == Trace::Sorte::chemin && t.pen.style() == Qt::NoPen &&
                tam_tests::couleur_pleine(t.brush) == ACCENT.lighter(120) && std::abs(t.chemin.boundingRect().top() - 23) < 0.01)
                largeur = t.chemin.boundingRect().width();
        EXPECT_NEAR(largeur, c.largeur, 0.01) << c.avance;
    }
}

TEST(PanneauLecture, LeTempsRestantEnMinutesEtSecondesSansHeures) {
    // Seconds are cut, not rounded: 59.99 gives 0:59. Minutes go past 60 without turning into
    // hours: 3725 = 62 × 60 + 5 gives 62:05.
    const std::pair<double, const char*> cas[] = {
        {0.0, "0:00"}, {0.4, "0:00"}, {59.99, "0:59"}, {65.9, "1:05"}, {600, "10:00"}, {3725, "62:05"},
    };
    for (const auto& [secondes, texte] : cas) EXPECT_EQ(PanneauLecture::temps_restant(secondes), texte) << secondes;
}

TEST(PanneauLecture, UnNomLongEstCoupeAvecDesPointsDeSuspension) {
    PanneauLecture p;
    p.resize(LARGEUR, 40);
    p.definir({{son("sirene_de_la_police_nationale_en_route_vers_le_centre_ville"), 0.1, 3}});
    const std::vector<Trace> traces = peindre(p);
    // The name is the first text painted in a row, before the time left.
    const auto nom = std::find_if(traces.begin(), traces.end(), [](const Trace& t) { return t.sorte == Trace::Sorte::texte; });
    ASSERT_NE(nom, traces.end());
    EXPECT_TRUE(nom->texte.startsWith(QStringLiteral("sirene de la police")));
    EXPECT_TRUE(nom->texte.endsWith(QChar(0x2026)));
    // Measured with the font recorded at the drawing, against 300 - 92 = 208 pixels.
    EXPECT_LE(QFontMetricsF(nom->police).horizontalAdvance(nom->texte), LARGEUR - 92);
}

namespace {

// The tooltip that the panel shows for a hover at `pos`, none when it shows none.
QString bulle(PanneauLecture& p, QPointF pos) {
    // A tooltip goes with a short delay: the previous one must be gone first.
    QToolTip::hideText();
    // The wait runs the event loop until the old bubble is gone; otherwise `isVisible()` below
    // could report it as the answer to the new hover.
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
    QHelpEvent aide(QEvent::ToolTip, pos.toPoint(), p.mapToGlobal(pos.toPoint()));
    QCoreApplication::sendEvent(&p, &aide);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(PanneauLecture, UnNomCoupeSeLitEntierDansUneBulle) {
    PanneauLecture p;
    // Room for three rows with only two sounds, which leaves an empty place to hover in the third.
    p.resize(LARGEUR, 3 * PanneauLecture::LIGNE);
    p.definir({{son("sirene_de_la_police_nationale_en_route_vers_le_centre_ville"), 0.1, 3}, {son("klaxon"), 0.5, 2}});
    p.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p));
    // The middle of the first row; adding one or two row heights reaches the short name, then the
    // empty place.
    const double y0 = PanneauLecture::LIGNE / 2.0;
    EXPECT_EQ(bulle(p, QPointF(60, y0)), QStringLiteral("sirene de la police nationale en route vers le centre ville"));
    // A whole name, an empty place under the rows: nothing.
    EXPECT_EQ(bulle(p, QPointF(60, y0 + PanneauLecture::LIGNE)), QString());
    EXPECT_EQ(bulle(p, QPointF(60, y0 + 2 * PanneauLecture::LIGNE)), QString());
    // A name that looks like markup reads as it is written.
    p.definir({{son("<b>sirene_de_la_police_nationale_en_route_vers_le_centre_ville_&amp;_co"), 0.1, 3}});
    // The bubble must be on screen before its label is looked for.
    ASSERT_FALSE(bulle(p, QPointF(60, y0)).isEmpty());
    QString montre;
    // `QToolTip::text()` returns the string as it was set, escapes included, so it cannot tell
    // what the reader sees. The visible tooltip label is looked up by its Qt class name, and the
    // text it really displays is compared: the tag and `&amp;` must appear literally.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* l = qobject_cast<QLabel*>(w); l && w->inherits("QTipLabel") && w->isVisible()) montre = tam_tests::texte_montre(*l);
    EXPECT_EQ(montre, QStringLiteral("<b>sirene de la police nationale en route vers le centre ville &amp; co"));
    // The tooltip belongs to the application, not to this panel, so it is hidden here rather than
    // left for the next test.
    QToolTip::hideText();
}

} // namespace
