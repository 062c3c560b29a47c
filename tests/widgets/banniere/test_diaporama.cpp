// The slideshow: the pictures of the folder "bannieres" in natural order (unreadable files left
// out), the cross-fade driven by a clock of the test's own through its whole state table, the dots
// (geometry, hit boxes, the highlighted one), the presses that reach the parent, and the bounded
// cache of fitted pictures.
#include "outils_banniere.h"
#include "widgets/banniere/banniere.h"
#include "widgets/banniere/ordre_naturel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

using tam_widgets::Banniere;

namespace {

const QColor ROUGE(200, 0, 0);
const QColor VERT(0, 200, 0);
const QColor BLEU(0, 0, 200);
const QColor LIGNE_BAS(70, 76, 120);

std::vector<QString> trier(std::vector<QString> noms) {
    std::stable_sort(noms.begin(), noms.end(), [](const QString& a, const QString& b) {
        return tam_widgets::avant_naturel(tam_widgets::cle_naturelle(a), tam_widgets::cle_naturelle(b));
    });
    return noms;
}

std::vector<std::string> noms(const Banniere& b) {
    std::vector<std::string> n;
    for (const auto& d : b.diapos) n.push_back(d.chemin().filename().string());
    return n;
}

// A press of any button at `point`; true when the banner kept it, false when it went on to the parent.
bool presser(Banniere& b, QPointF point, Qt::MouseButton bouton = Qt::LeftButton) {
    QMouseEvent e(QEvent::MouseButtonPress, point, b.mapToGlobal(point), bouton, bouton, Qt::NoModifier);
    QApplication::sendEvent(&b, &e);
    return e.isAccepted();
}

// Three slides red, green and blue of 4:1, in a shown window whose banner is 1000 × 250, on a
// clock the test moves.
struct TroisDiapos {
    tam_tests::Programme programme;
    QWidget fenetre;
    Banniere* b = nullptr;
    double maintenant = 0.0;

    TroisDiapos() {
        programme.image("1.png", QSize(400, 100), ROUGE);
        programme.image("2.png", QSize(400, 100), VERT);
        programme.image("3.png", QSize(400, 100), BLEU);
        b = new Banniere;
        b->_horloge = [this] { return maintenant; };
        auto* colonne = new QVBoxLayout(&fenetre);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->addWidget(b);
        colonne->addStretch(1);
        fenetre.resize(1000, 900);
        fenetre.show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    QImage image() { return b->grab().toImage(); }
    // Whether the dot centred at x is the highlighted one: 3 px from its centre it is still solid
    // white (radius 5), while the other dots (radius 3.6) end there.
    bool allume(const QImage& im, int x) { return tam_tests::proche(im.pixelColor(x + 3, 234), QColor(255, 255, 255), 30); }
    void etape(double t) {
        maintenant = t;
        b->_avancer_fondu();
    }
};

} // namespace

TEST(BanniereDiaporama, LOrdreNaturelDesNoms) {
    struct Cas {
        std::vector<QString> donnes, attendus;
    };
    const std::vector<Cas> cas = {
        {{"10.png", "2.png", "1.PNG"}, {"1.PNG", "2.png", "10.png"}},
        {{"banniere10.jpg", "Banniere2.jpg"}, {"Banniere2.jpg", "banniere10.jpg"}},
        {{"a.png", "a1.png"}, {"a1.png", "a.png"}},
        {{"fond.webp", "fond 10.webp", "fond 2.webp"}, {"fond 2.webp", "fond 10.webp", "fond.webp"}},
        // Equal keys keep the listing's order, both ways round.
        {{"img1.png", "img01.png"}, {"img1.png", "img01.png"}},
        {{"img01.png", "img1.png"}, {"img01.png", "img1.png"}},
        // Runs longer than any integer type, and digits of another script.
        {{"x100000000000000000000.png", "x99999999999999999999.png"},
         {"x99999999999999999999.png", "x100000000000000000000.png"}},
        {{QString::fromUtf8("12.png"), QString::fromUtf8("\u0663.png")}, {QString::fromUtf8("\u0663.png"), "12.png"}},
    };
    for (const Cas& c : cas) EXPECT_EQ(trier(c.donnes), c.attendus) << c.donnes.front().toStdString();
}

TEST(BanniereDiaporama, LeChargementGardeLesImagesLisiblesDansLOrdre) {
    tam_tests::Programme programme;
    programme.image("10.png", QSize(60, 20));
    programme.image("2.png", QSize(60, 20));
    programme.image("1.PNG", QSize(60, 20));
    QImage jpeg(60, 20, QImage::Format_RGB32);
    jpeg.fill(Qt::gray);
    ASSERT_TRUE(jpeg.save(QString::fromStdString((programme.bannieres() / "A.JPEG").string()), "JPEG"));
    programme.fichier("x.png", "ceci n'est pas une image");
    programme.fichier("vide.png", "");
    programme.fichier("notes.txt", "texte");
    programme.image("logo.gif", QSize(10, 10)); // a picture, but not of an accepted kind
    std::filesystem::create_directories(programme.bannieres() / "dossier.png");

    Banniere b;
    EXPECT_EQ(noms(b), (std::vector<std::string>{"1.PNG", "2.png", "10.png", "A.JPEG"}));
    EXPECT_EQ(b.diapos[3].width(), 60);
    EXPECT_EQ(b.diapos[3].height(), 20);
    EXPECT_TRUE(b._t_pause->isActive());
    EXPECT_TRUE(b._t_pause->isSingleShot());
    EXPECT_EQ(b._t_pause->interval(), 7000);
    EXPECT_FALSE(b._t_fondu->isActive());
    EXPECT_EQ(b.diapo, 0);
    EXPECT_FALSE(b.suivante);
}

TEST(BanniereDiaporama, SansImageLisibleAucuneMinuterieEtLesClicsPassent) {
    enum class Dossier { absent, vide, sans_image };
    for (const Dossier d : {Dossier::absent, Dossier::vide, Dossier::sans_image}) {
        tam_tests::Programme programme;
        if (d == Dossier::vide) std::filesystem::create_directories(programme.bannieres());
        if (d == Dossier::sans_image) {
            programme.fichier("notes.txt", "texte");
            programme.image("logo.gif", QSize(10, 10));
            programme.fichier("x.png", "texte");
        }
        Banniere b;
        b.resize(800, 210);
        EXPECT_TRUE(b.diapos.empty());
        EXPECT_FALSE(b._t_pause->isActive());
        EXPECT_FALSE(b._t_fondu->isActive());
        EXPECT_FALSE(presser(b, QPointF(400, 194)));
        b.aller_diapo(1);
        EXPECT_FALSE(b.suivante);
    }
}

TEST(BanniereDiaporama, UneSeuleImageSansPointsNiFondu) {
    tam_tests::Programme programme;
    programme.image("seule.png", QSize(400, 100), VERT);
    Banniere b;
    b.resize(1000, 210);
    b._ajuster_hauteur();
    ASSERT_EQ(b.height(), 250);
    EXPECT_FALSE(b._t_pause->isActive());
    EXPECT_FALSE(presser(b, QPointF(500, 234)));
    const QImage im = b.grab().toImage();
    EXPECT_TRUE(tam_tests::proche(im.pixelColor(500, 234), VERT)); // no dot
    EXPECT_TRUE(tam_tests::proche(im.pixelColor(500, 120), VERT)); // no title over pictures
    for (const int x : {0, 500, 999}) EXPECT_TRUE(tam_tests::proche(im.pixelColor(x, 249), LIGNE_BAS)) << x;
    EXPECT_FALSE(b.fond); // the drawn scene is never rendered behind pictures
}

TEST(BanniereDiaporama, LeFonduSuitLHorlogeEtSaTableDEtats) {
    TroisDiapos t;
    Banniere& b = *t.b;
    ASSERT_EQ(b.diapos.size(), 3u);
    ASSERT_EQ(b.size(), QSize(1000, 250));

    // The pause ends: the fade to the next picture starts.
    t.maintenant = 0.0;
    b._lancer_fondu();
    EXPECT_EQ(b.suivante, 1);
    EXPECT_EQ(b.fondu, 0.0);
    EXPECT_EQ(b._debut_fondu, 0.0);
    EXPECT_FALSE(b._t_pause->isActive());
    EXPECT_TRUE(b._t_fondu->isActive());
    EXPECT_EQ(b._t_fondu->interval(), 16);
    // The incoming picture was fitted before the first step.
    EXPECT_EQ(b._cache_diapos.count({1, 1000, 250}), 1u);

    // Half-way: the eased progress is 0.5, both pictures mix, the outgoing dot is still the lit one.
    t.etape(0.6);
    EXPECT_DOUBLE_EQ(b.fondu, 0.5);
    QImage im = t.image();
    EXPECT_TRUE(tam_tests::proche(im.pixelColor(300, 100), QColor(100, 100, 0), 4));
    EXPECT_TRUE(t.allume(im, 484));
    EXPECT_FALSE(t.allume(im, 500));
    EXPECT_FALSE(t.allume(im, 516));
    t.etape(0.66);
    im = t.image();
    EXPECT_FALSE(t.allume(im, 484));
    EXPECT_TRUE(t.allume(im, 500));

    // The steps count time, not ticks: one late step ends the fade.
    t.etape(1.3);
    EXPECT_EQ(b.diapo, 1);
    EXPECT_FALSE(b.suivante);
    EXPECT_EQ(b.fondu, 0.0);
    EXPECT_FALSE(b._t_fondu->isActive());
    EXPECT_TRUE(b._t_pause->isActive());
    EXPECT_EQ(b._t_pause->interval(), 7000);
    EXPECT_TRUE(tam_tests::proche(t.image().pixelColor(300, 100), VERT));

    // After the last picture comes the first.
    b._lancer_fondu();
    t.etape(3.0);
    b._lancer_fondu();
    EXPECT_EQ(b.diapo, 2);
    EXPECT_EQ(b.suivante, 0);
}

TEST(BanniereDiaporama, UnPointPresseDuranteUnFonduEnDemarreUnAutre) {
    TroisDiapos t;
    Banniere& b = *t.b;
    t.maintenant = 1.0;
    b._lancer_fondu(); // 0 → 1
    t.etape(1.5);
    ASSERT_GT(b.fondu, 0.0);

    // Dot 2, with the right button: slide 1 drops out, the fade from slide 0 to 2 starts at 0.
    t.maintenant = 1.6;
    EXPECT_TRUE(presser(b, QPointF(516, 234), Qt::RightButton));
    EXPECT_EQ(b.suivante, 2);
    EXPECT_EQ(b.fondu, 0.0);
    EXPECT_EQ(b._debut_fondu, 1.6);
    EXPECT_TRUE(tam_tests::proche(t.image().pixelColor(300, 100), ROUGE));
    t.etape(1.9);
    // Dot 0 is the picture on show: nothing changes, the fade goes on.
    EXPECT_TRUE(presser(b, QPointF(484, 234)));
    EXPECT_EQ(b.suivante, 2);
    EXPECT_EQ(b._debut_fondu, 1.6);
    // The incoming picture's dot again: the same fade from the start.
    t.maintenant = 2.0;
    EXPECT_TRUE(presser(b, QPointF(516, 234)));
    EXPECT_EQ(b.suivante, 2);
    EXPECT_EQ(b._debut_fondu, 2.0);
    // Between the dots and away from them the press goes on to the parent.
    EXPECT_FALSE(presser(b, QPointF(600, 234)));
    EXPECT_FALSE(presser(b, QPointF(500, 200)));
}

TEST(BanniereDiaporama, LesPointsEtLeursZones) {
    TroisDiapos t;
    Banniere& b = *t.b;
    const std::vector<QRectF> zones = b._zones_points(1000, 250);
    ASSERT_EQ(zones.size(), 3u);
    const std::vector<QPointF> centres = {{484, 234}, {500, 234}, {516, 234}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(zones[i].center(), centres[i]);
        EXPECT_EQ(zones[i].size(), QSizeF(17, 17));
    }
    // (491.5, 234) lies in the first and the second box: the first wins; edges count.
    b.diapo = 2;
    EXPECT_TRUE(presser(b, QPointF(491.5, 234)));
    EXPECT_EQ(b.suivante, 0);
    b.diapo = 0;
    b.suivante.reset();
    EXPECT_TRUE(presser(b, QPointF(524.5, 242.5)));
    EXPECT_EQ(b.suivante, 2);
}

TEST(BanniereDiaporama, LaPauseAttendQueLaFenetreRevienne) {
    TroisDiapos t;
    Banniere& b = *t.b;
    t.fenetre.showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(t.fenetre.isMinimized());
    b._t_pause->stop();
    b._lancer_fondu();
    EXPECT_FALSE(b.suivante);
    EXPECT_TRUE(b._t_pause->isActive());
    EXPECT_EQ(b._t_pause->interval(), 7000);

    t.fenetre.showNormal();
    t.fenetre.hide();
    b._t_pause->stop();
    b._lancer_fondu();
    EXPECT_FALSE(b.suivante);
    EXPECT_TRUE(b._t_pause->isActive());

    // Back on screen, the pause's own timeout starts the fade.
    t.fenetre.show();
    QApplication::processEvents();
    b._t_pause->start(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.suivante.has_value(); }, 5000));
    EXPECT_EQ(b.suivante, 1);
}

TEST(BanniereDiaporama, LeCacheEstBorne) {
    TroisDiapos t;
    Banniere& b = *t.b;
    b._cache_diapos.clear();
    const QPixmap premiere = b._image_diapo(0, 500, 125);
    EXPECT_EQ(b._image_diapo(0, 500, 125).cacheKey(), premiere.cacheKey());
    for (int i = 1; i < 13; ++i) b._image_diapo(0, 500 + i, 125);
    EXPECT_EQ(b._cache_diapos.size(), 13u);
    b._image_diapo(0, 600, 150);
    EXPECT_EQ(b._cache_diapos.size(), 1u);
    EXPECT_EQ(b._cache_diapos.count({0, 600, 150}), 1u);
}

TEST(BanniereDiaporama, UnNomEnArobaseDeuxXNeChangePasLEchelle) {
    tam_tests::Programme programme;
    QImage im(200, 100, QImage::Format_RGB32);
    im.fill(ROUGE);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) im.setPixelColor(x, y, BLEU);
    programme.image("a.png", im);
    programme.image("b@2x.png", im);
    Banniere b;
    ASSERT_EQ(b.diapos.size(), 2u);
    EXPECT_EQ(b.diapos[1].width(), 200);
    const QPixmap a = b._image_diapo(0, 400, 200);
    const QPixmap deux = b._image_diapo(1, 400, 200);
    EXPECT_EQ(deux.devicePixelRatio(), 1.0);
    EXPECT_EQ(deux.size(), QSize(400, 200));
    EXPECT_EQ(a.toImage(), deux.toImage());
    EXPECT_TRUE(tam_tests::proche(deux.toImage().pixelColor(150, 100), BLEU));
    EXPECT_TRUE(tam_tests::proche(deux.toImage().pixelColor(250, 100), ROUGE));
}
