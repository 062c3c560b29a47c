// The category tab's glow (colours, growing and fading from where it stands, switched off only at
// the end of a shrinking animation) and what it does with drags that do not come from the program.
#include "widgets/bouton_onglet.h"
#include "widgets/glisser.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QMimeData>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

using namespace tam_widgets;

namespace {

void entrer(BoutonOnglet& b) {
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&b, &e);
}

void sortir(BoutonOnglet& b) {
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &e);
}

// Runs the running animation to its end, as its timer would.
void finir(BoutonOnglet& b) { b._anim->setCurrentTime(b._anim->duration()); }

double fin(const BoutonOnglet& b) { return b._anim->endValue().toDouble(); }

// The drop handler within reach of the test.
struct Onglet : BoutonOnglet {
    void deposer(QDropEvent* e) { dropEvent(e); }
};

} // namespace

TEST(BoutonOnglet, LeHaloPrendLaCouleurDonneeOuLeVioletAvecLAlpha210) {
    BoutonOnglet defaut(QStringLiteral("Favoris"));
    EXPECT_EQ(defaut.text(), QStringLiteral("Favoris"));
    EXPECT_EQ(defaut._halo->color(), QColor(167, 139, 250, 210));
    BoutonOnglet colore(QStringLiteral("Police"), QColor(60, 160, 255, 40));
    EXPECT_EQ(colore._halo->color(), QColor(60, 160, 255, 210));

    for (BoutonOnglet* b : {&defaut, &colore}) {
        EXPECT_EQ(b->graphicsEffect(), b->_halo);
        EXPECT_FALSE(b->_halo->isEnabled());
        EXPECT_EQ(b->_halo->blurRadius(), 0.0);
        EXPECT_EQ(b->_halo->offset(), QPointF(0, 0));
        EXPECT_EQ(b->_anim->duration(), 160);
        EXPECT_EQ(b->_anim->easingCurve().type(), QEasingCurve::OutCubic);
        EXPECT_EQ(b->_anim->targetObject(), b->_halo);
        EXPECT_EQ(b->_anim->propertyName(), QByteArray("blurRadius"));
    }
}

TEST(BoutonOnglet, LeSurvolAllumeLeHaloQuiSEteintQuandIlARetreci) {
    BoutonOnglet b(QStringLiteral("Police"));
    entrer(b);
    EXPECT_TRUE(b._halo->isEnabled());
    EXPECT_EQ(fin(b), 18.0);
    finir(b);
    EXPECT_DOUBLE_EQ(b._halo->blurRadius(), 18.0);
    EXPECT_TRUE(b._halo->isEnabled());

    sortir(b);
    EXPECT_EQ(b._anim->startValue().toDouble(), 18.0);
    EXPECT_EQ(fin(b), 0.0);
    EXPECT_TRUE(b._halo->isEnabled());
    finir(b);
    EXPECT_FALSE(b._halo->isEnabled());
}

TEST(BoutonOnglet, UneAnimationInterrompueRepartDuRayonAtteintSansEteindre) {
    BoutonOnglet b(QStringLiteral("Police"));
    QSignalSpy fins(b._anim, &QPropertyAnimation::finished);
    entrer(b);
    b._anim->setCurrentTime(80);
    const double atteint = b._halo->blurRadius();
    ASSERT_GT(atteint, 0.5);
    ASSERT_LT(atteint, 18.0);

    sortir(b);
    EXPECT_EQ(fins.count(), 0);
    EXPECT_DOUBLE_EQ(b._anim->startValue().toDouble(), atteint);
    EXPECT_TRUE(b._halo->isEnabled());
    // Back in before the fade ends: it grows again from where the fade stands.
    b._anim->setCurrentTime(40);
    const double repli = b._halo->blurRadius();
    entrer(b);
    EXPECT_DOUBLE_EQ(b._anim->startValue().toDouble(), repli);
    EXPECT_EQ(fins.count(), 0);
    EXPECT_TRUE(b._halo->isEnabled());
}

TEST(BoutonOnglet, LaFinDAnimationEteintAUnDemiPixelOuMoins) {
    BoutonOnglet b;
    for (const auto& [rayon, allume] : {std::pair{0.0, false}, {0.5, false}, {0.51, true}, {18.0, true}}) {
        b._halo->setEnabled(true);
        b._halo->setBlurRadius(rayon);
        b._fin_anim();
        EXPECT_EQ(b._halo->isEnabled(), allume) << rayon;
    }
}

TEST(BoutonOnglet, UnSonTenuAuDessusMontreLOngletEnfonceSansLeCliquer) {
    BoutonOnglet b(QStringLiteral("Police"));
    b.setCheckable(true);
    QSignalSpy clics(&b, &QPushButton::clicked);
    QSignalSpy bascules(&b, &QPushButton::toggled);
    b._survol_depot(true);
    EXPECT_TRUE(b.isDown());
    EXPECT_DOUBLE_EQ(fin(b), 28.8);
    EXPECT_TRUE(b._halo->isEnabled());
    b._survol_depot(false);
    EXPECT_FALSE(b.isDown());
    EXPECT_EQ(fin(b), 0.0);
    EXPECT_FALSE(b.isChecked());
    EXPECT_EQ(clics.count(), 0);
    EXPECT_EQ(bascules.count(), 0);
}

TEST(BoutonOnglet, UnGlisserVenuDHorsDuProgrammeEstRefuse) {
    // Synthesised drags have no source, as those that another program offers.
    QMimeData son;
    son.setData(QString::fromLatin1(MIME_SON), QByteArray("Police/sirène.mp3"));
    QMimeData fichiers;
    fichiers.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp3"))});
    for (QMimeData* donnees : {&son, &fichiers}) {
        Onglet b;
        b.accepter_sons();
        EXPECT_TRUE(b.acceptDrops());
        QSignalSpy deposes(&b, &BoutonOnglet::son_depose);
        // Marked taken beforehand, so that only the tab's own refusal clears it.
        QDragEnterEvent entree(QPoint(5, 5), Qt::CopyAction, donnees, Qt::LeftButton, Qt::NoModifier);
        entree.setAccepted(true);
        QCoreApplication::sendEvent(&b, &entree);
        EXPECT_FALSE(entree.isAccepted());
        EXPECT_FALSE(b.isDown());
        EXPECT_FALSE(b._halo->isEnabled());

        // Qt delivers no drop to a widget that refused the drag; the handler refuses it on its own too.
        b._survol_depot(true);
        QDropEvent depot(QPointF(5, 5), Qt::CopyAction, donnees, Qt::LeftButton, Qt::NoModifier);
        depot.setAccepted(true);
        b.deposer(&depot);
        EXPECT_FALSE(depot.isAccepted());
        EXPECT_FALSE(b.isDown());
        EXPECT_EQ(fin(b), 0.0);
        EXPECT_EQ(deposes.count(), 0);
        b.accepter_sons(false);
        EXPECT_FALSE(b.acceptDrops());
    }
}
