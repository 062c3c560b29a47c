// Wheel-proof inputs inside a scrolling page, the sideways strip, and the for-whom list.
#include "config/i18n.h"
#include "widgets/entrees_fixes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace tam_widgets;

namespace {

// One wheel movement over the middle of `w`, handed on as Qt hands on a wheel event of the
// windowing system: to the widget under the pointer, then, while it is ignored, to each parent up
// to the window. (Qt does not hand on a wheel event that the program sends itself.)
void molette(QWidget* w, QPoint angle) {
    const QPointF global = QPointF(w->mapToGlobal(w->rect().center()));
    for (QWidget* cible = w; cible != nullptr; cible = cible->parentWidget()) {
        QWheelEvent e(QPointF(cible->mapFromGlobal(global.toPoint())), global, QPoint(), angle, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        const bool traite = QApplication::sendEvent(cible, &e);
        if ((traite && e.isAccepted()) || cible->isWindow()) break;
    }
}

// A page that scrolls vertically, holding one input near its top.
struct Page {
    QScrollArea zone;
    QWidget* contenu = new QWidget;

    explicit Page(QWidget* entree) {
        auto* boite = new QVBoxLayout(contenu);
        boite->addWidget(entree);
        boite->addStretch();
        contenu->setMinimumHeight(3000);
        zone.setWidget(contenu);
        zone.setWidgetResizable(true);
        zone.resize(300, 300);
        zone.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&zone));
    }
    int defilement() const { return zone.verticalScrollBar()->value(); }
};

} // namespace

TEST(EntreesFixes, LaMoletteFaitDefilerLaPageSansChangerLaValeur) {
    struct Cas {
        const char* nom;
        QWidget* entree;
        std::function<int()> valeur;
    };
    auto* combo = new ComboFixe;
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->setCurrentIndex(1);
    auto* spin = new SpinFixe;
    spin->setRange(0, 100);
    spin->setValue(50);
    auto* curseur = new CurseurFixe(Qt::Horizontal);
    curseur->setRange(0, 100);
    curseur->setValue(50);
    const Cas cas[] = {
        {"combo", combo, [&] { return combo->currentIndex(); }},
        {"spin", spin, [&] { return spin->value(); }},
        {"curseur", curseur, [&] { return curseur->value(); }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Page page(c.entree);
        const int avant = c.valeur();
        c.entree->setFocus();
        molette(c.entree, QPoint(0, -120));
        EXPECT_EQ(c.valeur(), avant);
        EXPECT_GT(page.defilement(), 0);
        // The keyboard still changes it.
        QTest::keyClick(c.entree, Qt::Key_Up);
        EXPECT_NE(c.valeur(), avant);
    }
}

TEST(EntreesFixes, UneListeOrdinaireChangeraitSousLaMolette) {
    // What the fixed inputs prevent, seen through the same events.
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->setCurrentIndex(1);
    Page page(combo);
    molette(combo, QPoint(0, -120));
    EXPECT_NE(combo->currentIndex(), 1);
    EXPECT_EQ(page.defilement(), 0);
}

TEST(DefilHorizontal, UneRangeeQuiTientLaisseLaMoletteALaPage) {
    auto* bande = new DefilHorizontal;
    auto* rangee = new QWidget;
    rangee->setFixedSize(100, 30);
    bande->setWidget(rangee);
    bande->setFixedSize(280, 40);
    Page page(bande);
    EXPECT_EQ(bande->horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(bande->defiler(QPoint(0, -120)));
    molette(bande->viewport(), QPoint(0, -120));
    EXPECT_GT(page.defilement(), 0);
}

TEST(DefilHorizontal, LaMoletteDeplaceLaRangeeDeCotePasLaPage) {
    auto* bande = new DefilHorizontal;
    auto* rangee = new QWidget;
    rangee->setFixedSize(1000, 30);
    bande->setWidget(rangee);
    bande->setFixedSize(280, 50);
    Page page(bande);
    QScrollBar* barre = bande->horizontalScrollBar();
    ASSERT_GT(barre->maximum(), 480);

    // A notch towards the user moves the view 120 pixels to the right.
    molette(bande->viewport(), QPoint(0, -120));
    EXPECT_EQ(barre->value(), 120);
    molette(bande->viewport(), QPoint(0, -120));
    EXPECT_EQ(barre->value(), 240);
    // A sideways movement when the vertical part is 0: 240 away moves left.
    molette(bande->viewport(), QPoint(240, 0));
    EXPECT_EQ(barre->value(), 0);
    // Neither part moves anything: the event is left to the page.
    EXPECT_FALSE(bande->defiler(QPoint(0, 0)));

    // At the right end a notch is still taken: the page never scrolls under the row.
    barre->setValue(barre->maximum());
    EXPECT_TRUE(bande->defiler(QPoint(0, -120)));
    molette(bande->viewport(), QPoint(0, -120));
    EXPECT_EQ(barre->value(), barre->maximum());
    EXPECT_EQ(page.defilement(), 0);
    EXPECT_EQ(bande->verticalScrollBar()->value(), 0);
}

TEST(ComboGenre, LeCodeDonneChoisitSonEntree) {
    struct Cas {
        std::optional<QString> actuel;
        int index;
    };
    const Cas cas[] = {
        {std::nullopt, 0}, {QString(), 0}, {QStringLiteral(""), 0}, {QStringLiteral("F"), 1},
        {QStringLiteral("H"), 2}, {QStringLiteral("X"), 0}, {QStringLiteral("f"), 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.actuel.value_or(QStringLiteral("(aucun)")).toStdString());
        const std::unique_ptr<ComboFixe> combo(combo_genre(c.actuel));
        EXPECT_EQ(combo->parent(), nullptr);
        EXPECT_EQ(combo->currentIndex(), c.index);
    }
}

TEST(ComboGenre, TroisEntreesAvecLeurDonneeEtLeurIcone) {
    const std::unique_ptr<ComboFixe> combo(combo_genre());
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Tout le monde (son commun)"));
    EXPECT_EQ(combo->itemText(1), QStringLiteral("Femme"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Homme"));
    EXPECT_TRUE(combo->itemData(0).isNull());
    EXPECT_EQ(combo->itemData(1).toString(), QStringLiteral("F"));
    EXPECT_EQ(combo->itemData(2).toString(), QStringLiteral("H"));
    EXPECT_TRUE(combo->itemIcon(0).isNull());
    EXPECT_FALSE(combo->itemIcon(1).isNull());
    EXPECT_FALSE(combo->itemIcon(2).isNull());

    // The pictures of the tag: the woman's glyph in pink, the man's in blue.
    const auto dominante = [&](int index) {
        const QImage image = combo->itemIcon(index).pixmap(QSize(16, 16), 2.0).toImage();
        long r = 0, b = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                r += c.red() * c.alpha();
                b += c.blue() * c.alpha();
            }
        return r > b ? 'r' : 'b';
    };
    EXPECT_EQ(dominante(1), 'r');
    EXPECT_EQ(dominante(2), 'b');

    tam_i18n::set_langue("en");
    const std::unique_ptr<ComboFixe> anglais(combo_genre(QStringLiteral("H")));
    tam_i18n::set_langue("fr");
    EXPECT_EQ(anglais->itemText(0), QStringLiteral("Everyone (shared sound)"));
    EXPECT_EQ(anglais->currentText(), QStringLiteral("Male"));
}
