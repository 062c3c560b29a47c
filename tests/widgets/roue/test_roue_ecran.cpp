// The overlay over the game, offscreen: which page an opening shows, the window it opens, the
// pointer (its reach, the centre disc, the aim), page turns in a ring, the aimed sound, short pages
// filled up, and what it paints: the centre texts of each situation, the band, the pointer.
#include "sons_roue.h"

#include "../outils_peinture.h"

#include "config/i18n.h"
#include "widgets/roue/roue_ecran.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace tam_widgets;
using tam_library::PtrSon;
using tam_tests::arret;
using tam_tests::Enregistreur;
using tam_tests::lineaire;
using tam_tests::proche;
using tam_tests::radial;
using tam_tests::son_roue;
using tam_tests::trois_pages;
using tam_tests::Trace;
using Page = RoueEcran::Page;

namespace {

class Overlay : public ::testing::Test {
protected:
    void SetUp() override { tam_i18n::set_langue("fr"); }
    void TearDown() override { roue.hide(); }

    // Three pages; only the one given holds sounds, in the slots given.
    std::vector<Page> pages_avec(int page, std::initializer_list<int> cases) {
        auto pages = trois_pages();
        for (int c : cases) pages[static_cast<std::size_t>(page)][static_cast<std::size_t>(c)] = son_roue("son" + std::to_string(c));
        return pages;
    }

    // What a fresh paint of the overlay draws.
    std::vector<Trace> peindre() {
        Enregistreur dispositif(RoueEcran::LARGEUR, RoueEcran::HAUTEUR);
        QPainter p(&dispositif);
        roue.dessiner(p);
        p.end();
        return dispositif.traces();
    }

    // The window's own paint, and a fresh paint, as pixels.
    QImage image_de_la_fenetre() {
        QImage image(roue.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        roue.render(&image);
        return image;
    }
    QImage image_fraiche() {
        QImage image(roue.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        roue.dessiner(p);
        return image;
    }

    std::vector<QString> textes() {
        std::vector<QString> liste;
        for (const Trace& t : peindre())
            if (t.sorte == Trace::Sorte::texte && t.texte != QLatin1String("+")) liste.push_back(t.texte);
        return liste;
    }

    RoueEcran roue;
};

// The largest difference of one colour channel between two pictures of the same size.
int ecart(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 256;
    int pire = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            pire = std::max({pire, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return pire;
}

// Counts the paints of a widget.
class CompteurPeintures : public QObject {
public:
    explicit CompteurPeintures(QWidget& w) { w.installEventFilter(this); }
    int n = 0;
    QRegion derniere;  // what the last paint covered

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++n;
            derniere = static_cast<QPaintEvent*>(e)->region();
        }
        return false;
    }
};

} // namespace

TEST_F(Overlay, LaPageMontreeALOuverture) {
    struct Cas {
        std::vector<Page> pages;
        std::optional<int> page;
        std::size_t nb_pages;
        int attendue;
    };
    const Cas cas[] = {
        {{}, std::nullopt, 1, 0},
        {trois_pages(), std::nullopt, 3, 0},
        {pages_avec(2, {4}), std::nullopt, 3, 2},
        // An empty page is shown when asked for; a number that is no page is ignored.
        {pages_avec(2, {4}), 1, 3, 1},
        {pages_avec(2, {4}), 5, 3, 2},
        {pages_avec(2, {4}), -1, 3, 2},
        {pages_avec(1, {0}), 0, 3, 0},
    };
    for (const Cas& c : cas) {
        roue.ouvrir(c.pages, nullptr, {}, false, c.page);
        EXPECT_EQ(roue.pages().size(), c.nb_pages);
        EXPECT_EQ(roue.page(), c.attendue);
        EXPECT_EQ(roue.selection(), std::nullopt);
        for (const Page& p : roue.pages()) EXPECT_EQ(p.size(), 8u);
    }
}

TEST_F(Overlay, UneListeSimpleDeCasesEstUneSeulePage) {
    Page cases(8);
    cases[3] = son_roue("seul");
    roue.ouvrir(cases);
    ASSERT_EQ(roue.pages().size(), 1u);
    EXPECT_EQ(roue.cases(), cases);
    EXPECT_FALSE(roue.page_suivante());
    EXPECT_FALSE(roue.page_suivante(-1));
    EXPECT_EQ(roue.page(), 0);
    roue.ouvrir(Page{});
    EXPECT_EQ(roue.pages(), std::vector<Page>{Page(8)});
}

TEST_F(Overlay, LesPagesCourtesSontCompleteesJusquAHuitCases) {
    // A page without slots would divide by zero; a page of one slot would aim with one sector.
    const PtrSon s = son_roue("droite");
    roue.ouvrir(std::vector<Page>{Page{}, Page{nullptr, nullptr, s}});
    ASSERT_EQ(roue.pages().size(), 2u);
    EXPECT_EQ(roue.pages()[0].size(), 8u);
    EXPECT_EQ(roue.pages()[1].size(), 8u);
    EXPECT_EQ(roue.page(), 1);
    EXPECT_TRUE(roue.viser(1000, 0));
    EXPECT_EQ(roue.selection(), 2);
    EXPECT_EQ(roue.son_vise(), s);
    EXPECT_TRUE(roue.page_suivante());
    EXPECT_EQ(roue.selection(), 2);
    EXPECT_EQ(roue.son_vise(), nullptr);
    EXPECT_EQ(roue.pages_pleines(), (std::vector<bool>{false, true}));
}

TEST_F(Overlay, LaFenetreSOuvreAuCentreDeLEcranSansPrendreLeFocus) {
    roue.ouvrir(pages_avec(0, {0}));
    EXPECT_TRUE(roue.isVisible());
    EXPECT_EQ(roue.size(), QSize(650, 680));
    const QPoint c = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_EQ(roue.pos(), QPoint(c.x() - 325, c.y() - 340));
    EXPECT_TRUE(proche(roue.centre(), QPointF(325, 354)));
    const Qt::WindowFlags f = roue.windowFlags();
    for (Qt::WindowType drapeau : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowTransparentForInput,
                                   Qt::WindowDoesNotAcceptFocus, Qt::X11BypassWindowManagerHint})
        EXPECT_TRUE(f.testFlag(drapeau)) << drapeau;
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(roue.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(roue.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
}

TEST_F(Overlay, LeCurseurViseLesCasesEtResteDansLaRoue) {
    struct Pas {
        double dx, dy;
        bool change;
        double vx, vy;
        std::optional<int> selection;
    };
    // From a fresh opening, one after the other.
    const std::vector<std::vector<Pas>> suites = {
        {{0, 0, false, 0, 0, std::nullopt},
         {1000, 0, true, 252, 0, 2},
         {1000, 0, false, 252, 0, 2},
         // The rim keeps no motion: back inwards at once.
         {-100, 0, false, 152, 0, 2},
         {-152, -100, true, 0, -100, std::nullopt}},
        // The centre disc is strict: exactly 108 aims.
        {{0, -100, false, 0, -100, std::nullopt}, {0, -8, true, 0, -108, 0}, {0, 0.5, true, 0, -107.5, std::nullopt}},
        {{100, -100, true, 100, -100, 1}},
        {{-150, 0, true, -150, 0, 6}},
        {{0, 150, true, 0, 150, 4}},
        {{-120, -10, true, -120, -10, 6}, {0, -60, true, -120, -70, 7}},
    };
    for (const auto& suite : suites) {
        roue.ouvrir(pages_avec(0, {0}));
        for (const Pas& p : suite) {
            EXPECT_EQ(roue.viser(p.dx, p.dy), p.change) << p.dx << ", " << p.dy;
            EXPECT_NEAR(roue.vx(), p.vx, 1e-9);
            EXPECT_NEAR(roue.vy(), p.vy, 1e-9);
            EXPECT_EQ(roue.selection(), p.selection) << p.dx << ", " << p.dy;
        }
    }
}

TEST_F(Overlay, SeuleUneVraieMotionRedessine) {
    roue.ouvrir(pages_avec(0, {0}));
    QApplication::processEvents();
    CompteurPeintures compteur(roue);
    EXPECT_TRUE(roue.viser(0, -150));
    QApplication::processEvents();
    const int apres_visee = compteur.n;
    EXPECT_GE(apres_visee, 1);
    // A new aim: the slot, its bar and the centre's texts, not the band.
    const QPointF c = roue.centre();
    for (const QPoint p : {QPoint(0, -130), QPoint(0, -275), QPoint(60, -200), QPoint(0, 0), QPoint(80, 40)})
        EXPECT_TRUE(compteur.derniere.contains(c.toPoint() + p)) << p.x() << "," << p.y();
    EXPECT_FALSE(compteur.derniere.contains(QPoint(325, 51)));
    EXPECT_FALSE(compteur.derniere.contains(c.toPoint() + QPoint(0, 200)));
    // Within the same slot: no new aim, but the pointer moved; only around it is painted.
    EXPECT_FALSE(roue.viser(5, 0));
    QApplication::processEvents();
    EXPECT_GT(compteur.n, apres_visee);
    const QPoint pointe = (roue.centre() + QPointF(roue.vx(), roue.vy())).toPoint();
    const QRect autour = compteur.derniere.boundingRect();
    EXPECT_TRUE(autour.contains(QRect(pointe - QPoint(27, 22), pointe + QPoint(22, 27))))
        << autour.x() << "," << autour.y() << " " << autour.width() << "x" << autour.height();
    EXPECT_LT(autour.width(), 60);
    EXPECT_LT(autour.height(), 60);
    const int apres_mouvement = compteur.n;
    EXPECT_FALSE(roue.viser(0, 0));
    QApplication::processEvents();
    EXPECT_EQ(compteur.n, apres_mouvement);
}

TEST_F(Overlay, LesPagesTournentEnRondEtLaViseeSuitLaNouvellePage) {
    auto pages = trois_pages();
    const PtrSon a = son_roue("a");
    const PtrSon b = son_roue("b");
    pages[0][3] = a;
    pages[2][3] = b;
    roue.ouvrir(pages);
    EXPECT_EQ(roue.page(), 0);
    EXPECT_EQ(roue.son_vise(), nullptr);
    ASSERT_TRUE(roue.viser(150, 150));
    EXPECT_EQ(roue.selection(), 3);
    EXPECT_EQ(roue.son_vise(), a);

    const std::pair<int, int> tours[] = {{-1, 2}, {1, 0}, {1, 1}, {1, 2}, {1, 0}, {-1, 2}, {-1, 1}};
    for (const auto& [sens, attendue] : tours) {
        EXPECT_TRUE(roue.page_suivante(sens));
        EXPECT_EQ(roue.page(), attendue);
        // The pointer stays; the slot under it on the new page is the aim, empty or not.
        EXPECT_EQ(roue.selection(), 3);
        EXPECT_NEAR(roue.vx(), 150, 1e-9);
        EXPECT_EQ(roue.son_vise(), attendue == 0 ? a : attendue == 2 ? b : nullptr);
    }
    // The pointer back in the centre disc aims nothing, on any page.
    roue.viser(-150, -150);
    EXPECT_TRUE(roue.page_suivante());
    EXPECT_EQ(roue.selection(), std::nullopt);
    EXPECT_EQ(roue.son_vise(), nullptr);
}

TEST_F(Overlay, UneNouvelleOuvertureRepartDeZero) {
    roue.ouvrir(pages_avec(1, {2}), nullptr, QStringLiteral("²"), true);
    roue.viser(200, 0);
    roue.page_suivante();
    roue.ouvrir(pages_avec(0, {2}), nullptr, QStringLiteral("f9"), false);
    EXPECT_EQ(roue.page(), 0);
    EXPECT_EQ(roue.selection(), std::nullopt);
    EXPECT_EQ(roue.vx(), 0.0);
    EXPECT_EQ(roue.vy(), 0.0);
    EXPECT_EQ(roue.touche(), QStringLiteral("f9"));
    EXPECT_FALSE(roue.test());
    EXPECT_TRUE(roue.logo().has_value());
}

TEST_F(Overlay, LesTextesDuCentreSelonCeQuiEstVise) {
    const PtrSon sirene = son_roue("Sirene_police_2");
    Page une(8);
    une[0] = sirene;
    auto trois = trois_pages();
    trois[1][0] = sirene;
    struct Cas {
        const char* quoi;
        std::vector<Page> pages;
        QString touche;
        bool test;
        std::optional<int> page;
        std::pair<double, double> visee;
        QString titre, sous;
    };
    const QString viser = QStringLiteral("Déplace le curseur");
    const Cas cas[] = {
        {"rien, une page", {une}, QStringLiteral("²"), false, {}, {0, 0}, viser, QStringLiteral("Touche : ²")},
        {"touche en capitales", {une}, QStringLiteral("ctrl+f9"), false, {}, {0, 0}, viser, QStringLiteral("Touche : CTRL+F9")},
        // A key name is text, never markup.
        {"touche <", {une}, QStringLiteral("<"), false, {}, {0, 0}, viser, QStringLiteral("Touche : <")},
        {"touche &", {une}, QStringLiteral("&"), false, {}, {0, 0}, viser, QStringLiteral("Touche : &")},
        {"sans touche", {une}, {}, false, {}, {0, 0}, viser, {}},
        {"test", {une}, QStringLiteral("²"), true, {}, {0, 0}, viser, QStringLiteral("Test : vise puis clique · Échap annule")},
        {"son visé", {une}, QStringLiteral("²"), false, {}, {0, -150}, QStringLiteral("Sirene police 2"), QStringLiteral("Relâche pour jouer")},
        {"son visé, test", {une}, QStringLiteral("²"), true, {}, {0, -150}, QStringLiteral("Sirene police 2"), QStringLiteral("Clique pour jouer")},
        {"case vide", {une}, QStringLiteral("²"), false, {}, {150, 0}, QStringLiteral("Case vide"), {}},
        {"pages, centre", trois, QStringLiteral("²"), true, 1, {0, 0}, QStringLiteral("Page 2 / 3"), QStringLiteral("Molette : page suivante")},
        {"pages, case vide", trois, QStringLiteral("²"), false, 1, {150, 0}, QStringLiteral("Case vide"), {}},
    };
    for (const Cas& c : cas) {
        roue.ouvrir(c.pages, nullptr, c.touche, c.test, c.page);
        roue.viser(c.visee.first, c.visee.second);
        const auto vus = textes();
        // A subtitle too wide for the disc is cut with an ellipsis.
        const auto contient = [&](const QString& s) {
            return std::any_of(vus.begin(), vus.end(), [&](const QString& v) {
                return v == s || (v.endsWith(QChar(0x2026)) && v.size() > 4 && s.startsWith(v.chopped(1)));
            });
        };
        EXPECT_TRUE(contient(c.titre)) << c.quoi;
        if (!c.sous.isEmpty()) {
            EXPECT_TRUE(contient(c.sous)) << c.quoi;
        }
        // The title, its subtitle, the band and the names under the pictures: nothing else.
        std::size_t attendus = 1 + (c.sous.isEmpty() ? 0 : 1) + 1;
        for (const PtrSon& s : roue.cases()) attendus += s ? 2 : 0;
        EXPECT_EQ(vus.size(), attendus) << c.quoi;
    }
}

TEST_F(Overlay, LeLogoDuCentreSeulementQuandAucunSonNEstVise) {
    roue.ouvrir(pages_avec(0, {0}));
    ASSERT_TRUE(roue.logo().has_value());
    const auto images = [&] {
        std::size_t n = 0;
        for (const Trace& t : peindre())
            if (t.sorte == Trace::Sorte::pixmap && t.taille_pixmap == roue.logo()->size()) ++n;
        return n;
    };
    EXPECT_EQ(images(), 1u);
    roue.viser(150, 0);  // an empty slot: the logo stays
    EXPECT_EQ(images(), 1u);
    roue.viser(-150, -150);
    roue.viser(0, -150);
    ASSERT_NE(roue.son_vise(), nullptr);
    EXPECT_EQ(images(), 0u);
}

TEST_F(Overlay, LeBandeauNommeLaRoueEtLaPage) {
    struct Cas {
        const char* langue;
        std::vector<Page> pages;
        QString texte;
    };
    const Cas cas[] = {
        {"fr", {Page(8)}, QStringLiteral("TAMBREL  ·  ROUE DE SONS")},
        {"fr", trois_pages(), QStringLiteral("TAMBREL  ·  ROUE DE SONS  ·  PAGE 1 / 3")},
        {"en", {Page(8)}, QStringLiteral("TAMBREL  ·  SOUND WHEEL")},
    };
    for (const Cas& c : cas) {
        tam_i18n::set_langue(c.langue);
        roue.ouvrir(c.pages);
        const auto traces = peindre();
        const Trace* texte = nullptr;
        const Trace* fond = nullptr;
        for (const Trace& t : traces) {
            if (t.sorte == Trace::Sorte::texte && t.texte == c.texte) texte = &t;
            if (t.sorte == Trace::Sorte::chemin && lineaire(t) != nullptr) fond = &t;
        }
        ASSERT_NE(texte, nullptr) << c.texte.toStdString();
        ASSERT_NE(fond, nullptr);
        EXPECT_EQ(texte->police.weight(), QFont::Black);
        EXPECT_EQ(texte->police.pointSize(), 10);
        EXPECT_EQ(texte->pen.color(), QColor(255, 255, 255));
        // Centred over the wheel, 26 high from y 38, as wide as its text and 34 more.
        const QRectF zone = fond->etendue();
        const double largeur = QFontMetrics(texte->police).horizontalAdvance(c.texte) + 34;
        EXPECT_NEAR(zone.top(), 38, 0.01);
        EXPECT_NEAR(zone.height(), 26, 0.01);
        EXPECT_NEAR(zone.width(), largeur, 0.01);
        EXPECT_NEAR(zone.center().x(), 325, 0.01);
        const QLinearGradient* g = lineaire(*fond);
        EXPECT_EQ(arret(g, 0.0), QColor(255, 70, 160));
        EXPECT_EQ(arret(g, 0.5), QColor(139, 92, 246));
        EXPECT_EQ(arret(g, 1.0), QColor(60, 160, 255));
        EXPECT_NEAR(g->start().x(), zone.left(), 0.01);
        EXPECT_NEAR(g->finalStop().x(), zone.right(), 0.01);
        EXPECT_EQ(fond->pen.color(), QColor(255, 255, 255, 60));
    }
}

TEST_F(Overlay, LeCurseurEstUneFlecheBlancheSurUnHaloViolet) {
    roue.ouvrir(pages_avec(0, {0}));
    roue.viser(1000, 0);
    const auto traces = peindre();
    ASSERT_GE(traces.size(), 2u);
    // The pointer is the last thing painted: its halo, then its arrow with its tip at (577, 354).
    const Trace& halo = traces[traces.size() - 2];
    const Trace& fleche = traces.back();
    EXPECT_TRUE(proche(halo.rect, QRectF(555, 332, 44, 44)));
    EXPECT_EQ(arret(radial(halo), 0.0), QColor(167, 139, 250, 150));
    EXPECT_EQ(arret(radial(halo), 1.0), QColor(167, 139, 250, 0));
    ASSERT_EQ(fleche.sorte, Trace::Sorte::chemin);
    const QPointF attendus[] = {{577, 354}, {577, 376}, {582.5, 371}, {586.5, 379.5}, {590, 378}, {586, 369.5}, {593, 369.5}};
    ASSERT_GE(fleche.chemin.elementCount(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(proche(QPointF(fleche.chemin.elementAt(i).x, fleche.chemin.elementAt(i).y), attendus[i])) << i;
    EXPECT_EQ(fleche.pen.color(), QColor(10, 8, 20));
    EXPECT_NEAR(fleche.pen.widthF(), 2.2, 1e-9);
    EXPECT_EQ(fleche.pen.joinStyle(), Qt::RoundJoin);
    EXPECT_EQ(fleche.pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(tam_tests::couleur_pleine(fleche.brush), QColor(255, 255, 255));
}

TEST_F(Overlay, LaFenetreMontreToujoursLaRoueDuMoment) {
    // The window keeps pictures of the wheel between frames: after each change it must show what
    // a fresh paint shows, to within a few units of colour rounding where layers are laid over
    // one another.
    auto pages = pages_avec(0, {0, 2});
    pages[1][5] = son_roue("autre");
    const auto aller = [&](double x, double y) { roue.viser(x - roue.vx(), y - roue.vy()); };
    const std::vector<std::pair<const char*, std::function<void()>>> pas = {
        {"ouverture", [&] { roue.ouvrir(pages, nullptr, QStringLiteral("²")); }},
        {"dans le centre", [&] { aller(10, 20); }},
        {"une case pleine", [&] { aller(0, -150); }},
        {"plus loin dans la même case", [&] { aller(5, -190); }},
        {"une case vide", [&] { aller(150, 150); }},
        // Same texts, another slot lit.
        {"une autre case vide", [&] { aller(0, 150); }},
        {"page suivante", [&] { roue.page_suivante(); }},
        {"page précédente", [&] { roue.page_suivante(-1); }},
        {"retour au centre", [&] { aller(-20, 30); }},
        {"nouvelle ouverture, en test", [&] { roue.ouvrir(pages, nullptr, QStringLiteral("²"), true, 1); }},
        {"autre langue", [&] { tam_i18n::set_langue("en"); roue.update(); }},
    };
    // Once at once after each change, while the window still paints its wheel whole; once after
    // it had time to paint the layers of its pages between frames.
    for (const bool prepare : {false, true}) {
        for (const auto& [quoi, faire] : pas) {
            faire();
            if (prepare)
                for (int i = 0; i < 100; ++i) QApplication::processEvents();
            EXPECT_LE(ecart(image_de_la_fenetre(), image_fraiche()), 4) << quoi << (prepare ? ", préparée" : "");
        }
        tam_i18n::set_langue("fr");
    }
}

// The wheel of each page shown is kept between page turns: an opening with other sounds in the
// same slots, or the same sounds in other slots, shows them and not the kept wheel.
TEST_F(Overlay, UneNouvelleOuvertureMontreSesSonsEtPasLaRoueGardee) {
    const auto preparer = [&] {
        for (int i = 0; i < 200; ++i) QApplication::processEvents();
    };
    const auto aller = [&](double x, double y) { roue.viser(x - roue.vx(), y - roue.vy()); };
    auto pages = pages_avec(0, {0, 2});
    pages[1][5] = son_roue("autre");
    roue.ouvrir(pages, nullptr, QStringLiteral("²"), false, 0);
    preparer();
    for (int tour = 0; tour < 3; ++tour) {
        roue.page_suivante();
        (void)image_de_la_fenetre();
        preparer();
    }
    roue.hide();
    struct Cas {
        const char* quoi;
        std::function<void(std::vector<Page>&)> changer;
    };
    const Cas cas[] = {
        {"un autre son dans une case", [](std::vector<Page>& p) { p[0][0] = son_roue("nouveau"); }},
        {"les mêmes sons dans d'autres cases", [](std::vector<Page>& p) { std::swap(p[0][0], p[0][4]); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        c.changer(pages);
        roue.ouvrir(pages, nullptr, QStringLiteral("²"), false, 0);
        preparer();
        for (const auto& [x, y] : {std::pair(0.0, 0.0), std::pair(0.0, -150.0)}) {
            aller(x, y);
            (void)image_de_la_fenetre();
            preparer();
            EXPECT_LE(ecart(image_de_la_fenetre(), image_fraiche()), 4) << x << ", " << y;
        }
        roue.hide();
    }
}

TEST_F(Overlay, EnPixelsToutCeQuiEntoureLaRoueResteTransparent) {
    roue.ouvrir(pages_avec(0, {0}));
    roue.viser(0, 200);
    const QImage image = image_de_la_fenetre();
    for (const QPoint coin : {QPoint(0, 0), QPoint(649, 0), QPoint(0, 679), QPoint(649, 679), QPoint(2, 340)})
        EXPECT_EQ(image.pixelColor(coin).alpha(), 0) << coin.x() << "," << coin.y();
    // The band: pink at its left end, blue at its right end.
    const QColor gauche = image.pixelColor(roue.width() / 2 - 60, 41);
    const QColor droite = image.pixelColor(roue.width() / 2 + 60, 41);
    EXPECT_GT(gauche.red(), droite.red() + 60);
    EXPECT_GT(droite.blue(), droite.red() + 60);
    EXPECT_EQ(image.pixelColor(roue.width() / 2, 36).alpha(), 0);
    // The arrow is white just below its tip, which lies 200 below the centre.
    const QColor fleche = image.pixelColor(327, 354 + 200 + 8);
    EXPECT_GT(fleche.red(), 230);
    EXPECT_GT(fleche.green(), 230);
}
