// The wheel editor offscreen: where the centre disc, the slots and the outside lie, the pages and
// their turns by the mouse wheel, the wheel it is given (short lists, the page kept, the breathing
// of an empty wheel) and what it asks the wheel painter to draw in each situation.
#include "editeur_outils.h"

#include "../grille_outils.h"

#include "widgets/roue/geometrie.h"

#include <QImage>
#include <QPaintEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace tam_widgets;
using tam_library::PtrSon;
using tam_tests::roue_avec;
using tam_tests::son_roue;
using Zone = EditeurRoue::Zone;

namespace {

class Editeur : public tam_tests::FixtureEditeur {
protected:
    // Sends a wheel event with this angle delta; whether the editor kept it.
    bool molette(QPoint delta) {
        QWheelEvent e(QPointF(CX, CY), editeur.mapToGlobal(QPointF(CX, CY)), QPoint(), delta, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        e.setAccepted(false);
        QCoreApplication::sendEvent(&editeur, &e);
        return e.isAccepted();
    }
};

std::vector<int> pages_recues(const QSignalSpy& spy) {
    std::vector<int> v;
    for (const QList<QVariant>& args : spy) v.push_back(args.at(0).toInt());
    return v;
}

} // namespace

TEST_F(Editeur, LeCentreLesCasesEtLExterieurSuiventLaGeometrie) {
    const Zone C = EditeurRoue::CENTRE;
    struct Cas {
        double degres;
        double distance;
        Zone zone;
    };
    const Cas cas[] = {
        {0, 0, C},            {90, 39.99, C},        {0, 40, 0},          {180, 40, 4},
        {0, 108, 0},          {0, 108.01, {}},       {270, 150, {}},      {22.4, 70, 0},
        {22.6, 70, 1},        {90, 70, 2},           {135, 100, 3},       {180, 70, 4},
        {270, 70, 6},         {337.4, 70, 7},        {337.6, 70, 0},      {359.9, 104, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::to_string(c.degres) + "° à " + std::to_string(c.distance));
        const QPointF p = point(c.degres, c.distance);
        EXPECT_EQ(editeur._zone(p), c.zone);
        EXPECT_EQ(editeur._case_at(p), c.zone == C ? Zone{} : c.zone);
    }
    // The corners of the widget lie outside the wheel.
    EXPECT_EQ(editeur._zone(QPointF(1, 1)), Zone{});
}

TEST_F(Editeur, LaRoueSeCentreSurLeWidgetAvecUnRayonDuPlusPetitCote) {
    struct Cas {
        QSize taille;
        QPointF centre;
        double rayon;
    };
    for (const Cas& c : {Cas{{232, 232}, {116, 116}, 100}, Cas{{180, 180}, {90, 90}, 74},
                         Cas{{301, 500}, {150.5, 250}, 134.5}, Cas{{600, 200}, {300, 100}, 84}}) {
        editeur.resize(c.taille);
        ASSERT_EQ(editeur.size(), c.taille);
        const auto [centre, R] = editeur._geo();
        EXPECT_EQ(centre, c.centre);
        EXPECT_EQ(R, c.rayon);
    }
    // Never smaller than its minimum, so that the wheel keeps room for its slots.
    editeur.resize(50, 50);
    EXPECT_EQ(editeur.size(), QSize(180, 180));
}

TEST_F(Editeur, LesPagesTournentEnAnneauEtLaPageMontreeNeChangeRien) {
    editeur.definir(roue_avec({}));
    QSignalSpy pages(&editeur, &EditeurRoue::page_changee);
    tam_tests::CompteurPeintures peintures(&editeur);
    tam_tests::peintures_en_attente();
    editeur.aller_page(-1);
    EXPECT_EQ(editeur.page(), 2);
    editeur.aller_page(3);
    EXPECT_EQ(editeur.page(), 0);
    editeur.page_suivante();
    editeur.page_suivante();
    editeur.page_suivante();
    EXPECT_EQ(pages_recues(pages), (std::vector<int>{2, 0, 1, 2, 0}));
    tam_tests::peintures_en_attente();
    const int avant = peintures.n;
    EXPECT_GT(avant, 0);
    editeur.aller_page(0);
    editeur.aller_page(-3);
    tam_tests::peintures_en_attente();
    EXPECT_EQ(peintures.n, avant);
    EXPECT_EQ(pages.count(), 5);
}

TEST_F(Editeur, LaMoletteTourneUnePageParCranEtLaisseLeDefilementDeCote) {
    struct Cas {
        QPoint delta;
        int page;
    };
    // From page 0: towards the user turns forward, away backwards, one page whatever the delta.
    const Cas cas[] = {{{0, -120}, 1}, {{0, -2000}, 2}, {{0, -1}, 0}, {{0, 1}, 2}, {{-40, 720}, 1}, {{0, 120}, 0}};
    for (const Cas& c : cas) {
        EXPECT_TRUE(molette(c.delta));
        EXPECT_EQ(editeur.page(), c.page) << c.delta.y();
    }
    // A sideways scroll is left to the parent: ignored, the page kept.
    EXPECT_FALSE(molette({120, 0}));
    EXPECT_FALSE(molette({-120, 0}));
    EXPECT_EQ(editeur.page(), 0);
}

TEST_F(Editeur, UneListeCourteEstCompleteeEnPagesEntieres) {
    struct Cas {
        std::size_t longueur;
        int pages;
    };
    for (const Cas& c : {Cas{0, 1}, Cas{5, 1}, Cas{8, 1}, Cas{9, 2}, Cas{24, 3}}) {
        SCOPED_TRACE(c.longueur);
        std::vector<PtrSon> liste(c.longueur);
        if (c.longueur > 0) liste.back() = son_roue("dernier");
        editeur.definir(liste);
        ASSERT_EQ(editeur.toutes().size(), static_cast<std::size_t>(c.pages) * 8);
        EXPECT_EQ(editeur.nb_pages(), c.pages);
        if (c.longueur > 0) {
            EXPECT_EQ(editeur.toutes()[c.longueur - 1], liste.back());
        }
        // Turning and drawing work on any of them.
        editeur.aller_page(-1);
        EXPECT_EQ(editeur.page(), c.pages - 1);
        EXPECT_EQ(editeur.cases().size(), 8u);
        QImage image(editeur.size(), QImage::Format_ARGB32_Premultiplied);
        editeur.render(&image);
        editeur.aller_page(0);
    }
}

TEST_F(Editeur, DefinirGardeLaPageSansLAnnoncerEtLaRameneSurUneRoueCourte) {
    editeur.definir(roue_avec({3}));
    editeur.aller_page(2);
    QSignalSpy pages(&editeur, &EditeurRoue::page_changee);
    editeur.definir(roue_avec({20}));
    EXPECT_EQ(editeur.page(), 2);
    EXPECT_EQ(editeur.cases()[4], editeur.toutes()[20]);
    editeur.definir(roue_avec({3}) /* 24 */);
    EXPECT_EQ(editeur.page(), 2);
    editeur.definir(std::vector<PtrSon>(8));
    EXPECT_EQ(editeur.page(), 0);
    EXPECT_EQ(pages.count(), 0);
}

TEST_F(Editeur, UneRoueVideRespireSansRecommencerEtUnSonNImporteOuLArrete) {
    const QTimer* pulse = editeur.respiration();
    EXPECT_FALSE(pulse->isActive());
    editeur.definir(roue_avec({}));
    ASSERT_TRUE(pulse->isActive());
    EXPECT_EQ(pulse->interval(), 50);
    EXPECT_FALSE(pulse->isSingleShot());
    editeur._respirer();
    editeur._respirer();
    const double phase = editeur.phase();
    EXPECT_NEAR(phase, 0.16, 1e-12);
    editeur.definir(roue_avec({}));
    EXPECT_TRUE(pulse->isActive());
    EXPECT_EQ(editeur.phase(), phase);
    // A sound on page 3 stops it while page 1, shown, is empty.
    editeur.definir(roue_avec({23}));
    EXPECT_FALSE(pulse->isActive());
    EXPECT_FALSE(editeur.options_dessin().pulse);
    editeur.definir(roue_avec({}));
    EXPECT_TRUE(pulse->isActive());
    EXPECT_EQ(editeur.phase(), phase);
    // One breath is 2π / 0.08 ticks: the phase comes back into [0, 2π).
    for (int k = 0; k < 79; ++k) editeur._respirer();
    EXPECT_NEAR(editeur.phase(), phase + 79 * 0.08 - 2 * std::numbers::pi, 1e-9);
    // And the timer drives it.
    const double avant = editeur.phase();
    EXPECT_TRUE(QTest::qWaitFor([&] { return editeur.phase() != avant; }, 5000));
}

TEST_F(Editeur, LeCentreMontreLeSonSurvoleLaPageSuivanteLInvitationOuLeCompte) {
    const auto pleine = roue_avec({0, 1, 2, 5, 9, 17});
    const PtrSon nomme = std::make_shared<tam_library::Son>("EMS/sirene_de__police.mp3", "/nulle/part/EMS/sirene_de__police.mp3", "EMS",
                                                            1, 0, tam_config::Reglages::object());
    auto avec_nom = pleine;
    avec_nom[2] = nomme;
    struct Cas {
        const char* quoi;
        std::vector<PtrSon> roue;
        int page;
        std::optional<QPointF> pointeur;
        std::optional<int> selection;
        QString titre;
        QString sous;
        bool logo;
        bool survole;
        std::vector<bool> pleines;
    };
    const std::vector<bool> trois = {true, true, true};
    const std::vector<Cas> cas = {
        {"son survolé", avec_nom, 0, milieu(2), 2, QStringLiteral("sirene de police"), QStringLiteral("EMS"), false,
         false, trois},
        {"case vide survolée", pleine, 0, milieu(3), {}, QStringLiteral("Page 1 / 3"), QStringLiteral("4 / 8 sons"),
         true, false, trois},
        {"rien de survolé, page 2", pleine, 1, {}, {}, QStringLiteral("Page 2 / 3"), QStringLiteral("1 / 8 sons"),
         true, false, trois},
        {"centre survolé", pleine, 2, QPointF(CX + 10, CY), {}, QString::fromUtf8("Page suivante ›"),
         QStringLiteral("Page 3 / 3"), true, true, trois},
        {"hors de la roue", pleine, 0, QPointF(2, 2), {}, QStringLiteral("Page 1 / 3"), QStringLiteral("4 / 8 sons"),
         true, false, trois},
        {"roue vide", roue_avec({}), 1, milieu(1), {}, QStringLiteral("Commence par glisser un son ici"), QString(),
         false, false, {false, false, false}},
        {"roue vide, centre survolé", roue_avec({}), 0, QPointF(CX, CY), {}, QString::fromUtf8("Page suivante ›"),
         QStringLiteral("Page 1 / 3"), false, true, {false, false, false}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        editeur.definir(c.roue);
        editeur.aller_page(c.page);
        if (c.pointeur) {
            deplacer(*c.pointeur);
        } else {
            QEvent depart(QEvent::Leave);
            QCoreApplication::sendEvent(&editeur, &depart);
        }
        const OptionsRoue o = editeur.options_dessin();
        EXPECT_EQ(o.selection, c.selection);
        EXPECT_EQ(o.titre, c.titre);
        EXPECT_EQ(o.sous, c.sous);
        EXPECT_EQ(o.logo_centre.has_value(), c.logo);
        EXPECT_EQ(o.centre_survole, c.survole);
        EXPECT_EQ(o.texte_vide, QStringLiteral("Glisse un son ici"));
        ASSERT_TRUE(o.pages);
        EXPECT_EQ(o.pages->page, c.page);
        EXPECT_EQ(o.pages->nombre, 3);
        EXPECT_EQ(o.pages->pleines, c.pleines);
        EXPECT_FALSE(o.depot);
        // The breath belongs to a wheel without any sound.
        EXPECT_EQ(o.pulse.has_value(), std::none_of(c.pleines.begin(), c.pleines.end(), [](bool b) { return b; }));
    }
}

// A breath repaints slot 0 alone, and the screen then shows the whole wheel as painted afresh;
// a hidden editor, or one whose window cannot be seen, does not breathe and keeps its phase.
TEST_F(Editeur, UneRespirationNeRepeintQueLaCaseQuiRespireEtSArreteQuandOnNeVoitRien) {
    editeur.definir(roue_avec({}));
    editeur.repaint();
    tam_tests::CompteurPeintures espion(&editeur);
    editeur._respirer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !espion.zone.isEmpty(); }, 1000));
    const auto [centre, R] = editeur._geo();
    const QRect case0 = tam_widgets::etendue_case_roue(centre, R, 0, 8).toAlignedRect().adjusted(-1, -1, 1, 1);
    EXPECT_TRUE((espion.zone - case0).isEmpty());
    EXPECT_FALSE(espion.zone.contains(milieu(4).toPoint()));
    const QImage ecran = editeur.screen()->grabWindow(editeur.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage entiere = editeur.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(ecran, entiere);

    const QTimer* pulse = editeur.respiration();
    ASSERT_TRUE(pulse->isActive());
    editeur.definir_visible(false);
    EXPECT_FALSE(pulse->isActive());
    editeur.definir_visible(true);
    EXPECT_TRUE(pulse->isActive());
    const double phase = editeur.phase();
    editeur.hide();
    EXPECT_FALSE(pulse->isActive());
    editeur.show();
    EXPECT_TRUE(pulse->isActive());
    EXPECT_EQ(editeur.phase(), phase);
}

namespace {

// The tooltip that the editor shows for a hover at `pos`, none when it shows none.
QString bulle(EditeurRoue& editeur, QPointF pos) {
    // A tooltip goes with a short delay: the previous one must be gone first.
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));
    QHelpEvent aide(QEvent::ToolTip, pos.toPoint(), editeur.mapToGlobal(pos.toPoint()));
    QCoreApplication::sendEvent(&editeur, &aide);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(Editeur, UnNomCoupeDansSaCaseSeLitEntierDansUneBulle) {
    std::vector<PtrSon> toutes(24);
    toutes[0] = son_roue("Ambulance_qui_arrive_en_urgence");
    toutes[4] = son_roue("Boire");
    editeur.definir(toutes);
    // The wheel of 232 pixels names its slots: the long name is cut and told whole, the short
    // one is whole and needs nothing; an empty slot, the centre and the outside have nothing.
    EXPECT_EQ(bulle(editeur, milieu(0)), QStringLiteral("Ambulance qui arrive en urgence"));
    EXPECT_EQ(bulle(editeur, milieu(4)), QString());
    EXPECT_EQ(bulle(editeur, milieu(2)), QString());
    EXPECT_EQ(bulle(editeur, QPointF(CX, CY)), QString());
    EXPECT_EQ(bulle(editeur, QPointF(2, 2)), QString());
    // Too small a wheel to name its slots: every filled slot tells its name.
    editeur.resize(180, 180);
    ASSERT_EQ(editeur.size(), QSize(180, 180));
    const auto [centre, R] = editeur._geo();
    EXPECT_EQ(bulle(editeur, centre_case(centre, R, 4)), QStringLiteral("Boire"));
    QToolTip::hideText();
}

} // namespace
