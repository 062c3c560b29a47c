// The application style sheet: it parses without a warning, and its cascade gives the looks that
// the interface relies on (tab states in rule order, transparent labels, bare scroll bars, fonts).
#include "widgets/style.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTextBrowser>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

std::vector<QString> messages;

void noter_message(QtMsgType type, const QMessageLogContext&, const QString& texte) {
    if (type != QtDebugMsg && type != QtInfoMsg) messages.push_back(texte);
}

class Style : public ::testing::Test {
protected:
    void SetUp() override {
        messages.clear();
        ancien_ = qInstallMessageHandler(noter_message);
        qApp->setStyleSheet(QString::fromUtf8(tam_widgets::QSS));
    }
    void TearDown() override {
        qApp->setStyleSheet(QString());
        qInstallMessageHandler(ancien_);
    }

private:
    QtMessageHandler ancien_ = nullptr;
};

QImage rendu(QWidget& w) {
    w.ensurePolished();
    QImage image(w.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    w.render(&image);
    return image;
}

// Each channel within `tolerance` of the expected colour.
::testing::AssertionResult proche(const QColor& vu, const QColor& attendu, int tolerance = 6) {
    if (std::abs(vu.red() - attendu.red()) <= tolerance && std::abs(vu.green() - attendu.green()) <= tolerance &&
        std::abs(vu.blue() - attendu.blue()) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "vu " << vu.name().toStdString() << ", attendu "
                                         << attendu.name().toStdString();
}

QColor milieu(const char* haut, const char* bas) {
    const QColor a(QString::fromLatin1(haut));
    const QColor b(QString::fromLatin1(bas));
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

// The background near the left end of a tab named "onglet" in the given state, the pointer moved
// over it or beside it (hover is only drawn for a pointer that really entered, in an active window).
QColor fond_onglet(bool coche, bool survol, bool enfonce) {
    QWidget fenetre;
    fenetre.resize(200, 100);
    auto* onglet = new QPushButton(QStringLiteral("Police"), &fenetre);
    onglet->setObjectName(QStringLiteral("onglet"));
    onglet->setCheckable(true);
    onglet->setChecked(coche);
    onglet->setGeometry(10, 10, 120, 40);
    fenetre.show();
    fenetre.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&fenetre));
    // From beside the tab onto it: a pointer already resting there would enter nothing.
    QTest::mouseMove(&fenetre, QPoint(180, 90));
    if (survol) QTest::mouseMove(&fenetre, QPoint(70, 30));
    EXPECT_EQ(onglet->underMouse(), survol);
    onglet->setDown(enfonce);
    const QImage image = rendu(*onglet);
    return image.pixelColor(8, 20);
}

// A scroll bar that gives the style option it paints with.
class Barre : public QScrollBar {
public:
    using QScrollBar::QScrollBar;
    QStyleOptionSlider option() const {
        QStyleOptionSlider opt;
        initStyleOption(&opt);
        return opt;
    }
};

} // namespace

TEST_F(Style, LaFeuilleSAnalyseSansAvertissementSurChaqueSorteDeWidget) {
    QMainWindow fenetre;
    auto* racine = new QWidget;
    racine->setObjectName(QStringLiteral("racine"));
    auto* boite = new QVBoxLayout(racine);
    auto* panneau = new QFrame;
    panneau->setObjectName(QStringLiteral("panneau"));
    boite->addWidget(panneau);
    for (const char* nom : {"titre", "grand", "aide", "alerte", "ok"}) {
        auto* l = new QLabel(QStringLiteral("texte"));
        l->setObjectName(QString::fromLatin1(nom));
        boite->addWidget(l);
    }
    for (const char* nom : {"", "nav", "onglet", "stop", "mute", "chip", "langue", "genre_f", "genre_h", "roue_barre",
                            "profil"}) {
        auto* b = new QPushButton(QStringLiteral("bouton"));
        b->setObjectName(QString::fromLatin1(nom));
        b->setCheckable(true);
        boite->addWidget(b);
    }
    boite->addWidget(new QSlider(Qt::Horizontal));
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    boite->addWidget(combo);
    boite->addWidget(new QSpinBox);
    auto* recherche = new QLineEdit;
    recherche->setObjectName(QStringLiteral("recherche"));
    boite->addWidget(recherche);
    boite->addWidget(new QListWidget);
    boite->addWidget(new QCheckBox(QStringLiteral("case")));
    boite->addWidget(new QTextBrowser);
    auto* defil = new QScrollArea;
    defil->setWidget(new QWidget);
    boite->addWidget(defil);
    fenetre.setCentralWidget(racine);
    fenetre.resize(400, 1200);
    rendu(fenetre);

    QDialog dialogue;
    rendu(dialogue);
    QMenu menu;
    menu.addAction(QStringLiteral("action"));
    rendu(menu);

    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

TEST_F(Style, UnOngletPrendLeFondDeSonEtatDansLOrdreDesRegles) {
    EXPECT_TRUE(proche(fond_onglet(false, false, false), QColor(0x15, 0x18, 0x26)));
    EXPECT_TRUE(proche(fond_onglet(true, false, false), QColor(0x2a, 0x22, 0x60)));
    EXPECT_TRUE(proche(fond_onglet(false, true, false), milieu("#2c2f58", "#1b1f38")));
    // Checked and hovered: two pseudo-states outweigh one.
    EXPECT_TRUE(proche(fond_onglet(true, true, false), milieu("#3a2d8a", "#2a2260")));
    // Held down under the pointer: the pressed rule is as specific as the hover rule and comes later.
    EXPECT_TRUE(proche(fond_onglet(false, true, true), QColor(0x19, 0x14, 0x33)));
}

TEST_F(Style, UneEtiquetteMontreLeFondDuPanneau) {
    QFrame panneau;
    panneau.setObjectName(QStringLiteral("panneau"));
    auto* boite = new QVBoxLayout(&panneau);
    boite->setContentsMargins(20, 20, 20, 20);
    auto* etiquette = new QLabel(QStringLiteral(" "));
    boite->addWidget(etiquette);
    panneau.resize(200, 80);
    const QImage image = rendu(panneau);
    const QPoint dans = etiquette->geometry().center();
    EXPECT_TRUE(proche(image.pixelColor(dans), QColor(0x15, 0x18, 0x26), 1));
}

TEST_F(Style, LesBarresDeDefilementSontFinesEtSansFleches) {
    Barre verticale(Qt::Vertical);
    Barre horizontale(Qt::Horizontal);
    for (Barre* barre : {&verticale, &horizontale}) {
        barre->ensurePolished();
        const bool v = barre->orientation() == Qt::Vertical;
        EXPECT_EQ(v ? barre->sizeHint().width() : barre->sizeHint().height(), v ? 10 : 8);
        barre->resize(v ? QSize(10, 300) : QSize(300, 8));
        barre->setRange(0, 100000);
        barre->setPageStep(1);
        const QStyleOptionSlider opt = barre->option();
        for (const auto ligne : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
            const QRect r = barre->style()->subControlRect(QStyle::CC_ScrollBar, &opt, ligne, barre);
            EXPECT_TRUE(v ? r.height() == 0 : r.width() == 0) << r.width() << "x" << r.height();
        }
        // A tiny page still gets a handle long enough to grab.
        const QRect poignee = barre->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, barre);
        EXPECT_EQ(v ? poignee.height() : poignee.width(), 30);
    }
}

TEST_F(Style, LeTexteDemandeSegoeUiPuisInterPuisLaSansSerifAuxTaillesDesTitres) {
    struct Cas {
        const char* nom;
        int pixels;
        int graisse;
    };
    const Cas cas[] = {
        {"", 13, QFont::Normal}, {"titre", 15, 600}, {"grand", 20, 700}, {"aide", 12, QFont::Normal},
        {"alerte", 12, QFont::Normal}, {"ok", 12, QFont::Normal},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QLabel etiquette(QStringLiteral("texte"));
        etiquette.setObjectName(QString::fromLatin1(c.nom));
        etiquette.ensurePolished();
        EXPECT_EQ(etiquette.font().families(),
                  (QStringList{QStringLiteral("Segoe UI"), QStringLiteral("Inter"), QStringLiteral("sans-serif")}));
        EXPECT_EQ(etiquette.font().pixelSize(), c.pixels);
        EXPECT_EQ(etiquette.font().weight(), c.graisse);
    }
}

namespace {

// The brightness of what stands out in a widget's picture (its text, border, handle): the mean of
// its brightest twentieth of pixels, from 0 to 255.
double clarte(QWidget& w) {
    const QImage image = rendu(w);
    std::vector<double> valeurs;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            valeurs.push_back((c.red() + c.green() + c.blue()) / 3.0);
        }
    const std::size_t n = std::max<std::size_t>(1, valeurs.size() / 20);
    std::nth_element(valeurs.begin(), valeurs.begin() + static_cast<long>(n), valeurs.end(), std::greater<>());
    double somme = 0;
    for (std::size_t i = 0; i < n; ++i) somme += valeurs[i];
    return somme / static_cast<double>(n);
}

} // namespace

// A control that cannot be used is dimmer than the same control that can, whatever rule colours
// it: the plain button, each named button (checked or not), the fields and lists, and a button
// whose own sheet colours it with the shared disabled rule after its own.
TEST_F(Style, UnControleDesactiveEstPlusTerneQueLeMemeActif) {
    struct Cas {
        const char* nom;
        std::function<QWidget*()> faire;
    };
    std::vector<Cas> cas;
    for (const char* nom : {"", "nav", "onglet", "stop", "mute", "chip", "langue", "genre_f", "genre_h", "roue_barre",
                            "profil"}) {
        for (bool coche : {false, true}) {
            cas.push_back({nom, [nom, coche] {
                               auto* b = new QPushButton(QStringLiteral("Bouton"));
                               b->setObjectName(QString::fromLatin1(nom));
                               b->setCheckable(true);
                               b->setChecked(coche);
                               return b;
                           }});
        }
    }
    cas.push_back({"ligne", [] { return new QLineEdit(QStringLiteral("texte")); }});
    cas.push_back({"nombre", [] {
                       auto* n = new QSpinBox;
                       n->setRange(0, 1000);
                       n->setValue(250);
                       n->setSuffix(QStringLiteral(" ms de délai"));
                       return n;
                   }});
    cas.push_back({"liste", [] {
                       auto* c = new QComboBox;
                       c->addItem(QStringLiteral("Élément"));
                       return c;
                   }});
    cas.push_back({"case", [] { return new QCheckBox(QStringLiteral("Case à cocher")); }});
    cas.push_back({"curseur", [] {
                       auto* s = new QSlider(Qt::Horizontal);
                       s->setValue(60);
                       return s;
                   }});
    cas.push_back({"bouton coloré par sa feuille", [] {
                       auto* b = new QPushButton(QStringLiteral("Écouter"));
                       b->setStyleSheet(QStringLiteral("QPushButton { background:#5b47d6; border:1px solid #8b5cf6; }") +
                                        tam_widgets::style_desactive("QPushButton"));
                       return b;
                   }});
    for (const Cas& c : cas) {
        // On the window's dark ground, as the interface shows it.
        QWidget fond;
        fond.setObjectName(QStringLiteral("racine"));
        auto* boite = new QVBoxLayout(&fond);
        QWidget* w = c.faire();
        boite->addWidget(w);
        fond.resize(180, 60);
        const double actif = clarte(fond);
        w->setEnabled(false);
        const double desactive = clarte(fond);
        EXPECT_LT(desactive, actif - 20) << c.nom;
    }
}
