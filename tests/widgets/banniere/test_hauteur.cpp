// The banner's row and height rule: 210 px for the drawn scene; with pictures the first picture's
// proportions across the banner's width, capped by the window's height (0.28 of windows under
// 700 px, at least 320 or 0.33 of taller ones), rounded half to even and at least 110; re-fitted
// when the window alone changes height.
#include "outils_banniere.h"
#include "widgets/banniere/banniere.h"

#include <QApplication>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using tam_widgets::Banniere;

namespace {

// A window whose only content is the banner, in a column without margins or spacing, as the main
// window holds it.
struct Fenetre {
    QWidget fenetre;
    Banniere* banniere;
    Fenetre() : banniere(new Banniere) {
        auto* colonne = new QVBoxLayout(&fenetre);
        colonne->setContentsMargins(0, 0, 0, 0);
        colonne->setSpacing(0);
        colonne->addWidget(banniere);
        colonne->addStretch(1);
    }
    // Resizes the window and lets the deferred re-fit run.
    void taille(int w, int h) {
        fenetre.resize(w, h);
        if (!fenetre.isVisible()) fenetre.show();
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
};

} // namespace

TEST(BanniereHauteur, SansImageElleGardeDeuxCentDixPixels) {
    tam_tests::Programme programme;
    Fenetre f;
    for (const auto& [w, h] : {std::pair{400, 300}, {1200, 900}, {2560, 1400}}) {
        f.taille(w, h);
        EXPECT_EQ(f.banniere->height(), 210) << w << " x " << h;
        EXPECT_EQ(f.banniere->minimumHeight(), f.banniere->maximumHeight());
    }
    EXPECT_EQ(f.banniere->width(), 2560);
}

TEST(BanniereHauteur, LePlafondSuitLaHauteurDeLaFenetre) {
    tam_tests::Programme programme;
    {
        Banniere seule;
        EXPECT_EQ(seule._haut_max(), 320); // no window of its own
    }
    Fenetre f;
    for (const auto& [H, plafond] : {std::pair{300, 110}, {396, 110}, {397, 111}, {650, 182}, {699, 195},
                                     {700, 320}, {972, 320}, {973, 321}, {1000, 330}, {1200, 396}}) {
        f.taille(800, H);
        EXPECT_EQ(f.banniere->_haut_max(), plafond) << H;
    }
}

TEST(BanniereHauteur, LaPremiereImageDonneLesProportions) {
    tam_tests::Programme programme;
    programme.image("a.png", QSize(1000, 500));
    programme.image("b.png", QSize(300, 900));
    Banniere b;
    ASSERT_EQ(b.diapos.size(), 2u);
    // Half to even: 150.5 gives 150 and 151.5 gives 152; never below 110.
    for (const auto& [w, h] : {std::pair{301, 150}, {303, 152}, {200, 110}, {0, 110}, {500, 250}, {700, 320}}) {
        EXPECT_EQ(b._hauteur_voulue(w), h) << w;
        b.diapo = 1; // whatever picture is on show
        EXPECT_EQ(b._hauteur_voulue(w), h) << w;
        b.diapo = 0;
    }
}

TEST(BanniereHauteur, LaHauteurDeLaFenetreSeuleDeplaceLePlafond) {
    tam_tests::Programme programme;
    programme.image("1.png", QSize(1920, 600));
    Fenetre f;
    f.taille(1200, 900);
    EXPECT_EQ(f.banniere->width(), 1200);
    EXPECT_EQ(f.banniere->height(), 320); // 375 capped
    f.taille(1200, 1200);
    EXPECT_EQ(f.banniere->height(), 375); // cap 396
    f.taille(1200, 650);
    EXPECT_EQ(f.banniere->height(), 182);
    f.taille(1200, 699);
    EXPECT_EQ(f.banniere->height(), 195);
    f.taille(1200, 700);
    EXPECT_EQ(f.banniere->height(), 320);
    // A narrower window: the width moves the height, through the same deferred re-fit.
    f.taille(800, 1200);
    EXPECT_EQ(f.banniere->height(), 250);
}

TEST(BanniereHauteur, LeFiltreNeRetientAucunEvenementDeLaFenetre) {
    tam_tests::Programme programme;
    Fenetre f;
    // Installed before the banner's own filter, so it sees the window's events after it: the
    // window's resizes still get through.
    struct Temoin : QObject {
        int redimensions = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Resize) ++redimensions;
            return false;
        }
    } temoin;
    f.fenetre.installEventFilter(&temoin);
    f.taille(900, 600);
    EXPECT_TRUE(f.banniere->_filtre_pose);
    temoin.redimensions = 0;
    f.taille(950, 640);
    EXPECT_EQ(f.fenetre.size(), QSize(950, 640));
    EXPECT_GE(temoin.redimensions, 1);
    QResizeEvent e(QSize(1, 1), QSize(2, 2));
    EXPECT_FALSE(f.banniere->eventFilter(&f.fenetre, &e));
    // A banner shown again keeps the one filter it installed.
    f.fenetre.hide();
    f.taille(960, 640);
    EXPECT_TRUE(f.banniere->_filtre_pose);
}

TEST(BanniereHauteur, LeRecalageDiffereNeSurvitPasALaBanniere) {
    // The interface destroys the banner at every language change: a re-fit already queued by a
    // window resize must not reach the banner afterwards.
    tam_tests::Programme programme;
    Fenetre f;
    f.taille(900, 600);
    f.fenetre.resize(1000, 700);
    QResizeEvent e(QSize(1000, 700), QSize(900, 600));
    f.banniere->eventFilter(&f.fenetre, &e);
    delete f.banniere;
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    SUCCEED();
}

TEST(BanniereHauteur, LesWidgetsAjoutesSeRangentEnHautADroite) {
    tam_tests::Programme programme;
    Fenetre f;
    auto* a = new QPushButton(QStringLiteral("un"));
    auto* b = new QPushButton(QStringLiteral("deux"));
    f.banniere->ajouter_widget(a);
    f.banniere->ajouter_widget(b);
    f.taille(1000, 700);
    EXPECT_EQ(a->y(), 16);
    EXPECT_EQ(b->y(), 16);
    EXPECT_LT(a->geometry().right(), b->x());
    EXPECT_EQ(b->geometry().right() + 1, 1000 - 24);
}

TEST(BanniereHauteur, LeTopAnimeLaSceneSeulement) {
    {
        tam_tests::Programme programme;
        Banniere b;
        EXPECT_TRUE(b.timer->isActive());
        EXPECT_EQ(b.timer->interval(), 40);
        EXPECT_EQ(b.tick, 0);
        b.avancer();
        b.avancer();
        EXPECT_EQ(b.tick, 2);
    }
    tam_tests::Programme programme;
    programme.image("a.png", QSize(100, 50));
    Banniere b;
    EXPECT_TRUE(b.timer->isActive());
    b.avancer();
    EXPECT_EQ(b.tick, 0);
}
