// The notice card on two offscreen screens: where it shows, when it hides, what it keeps of its
// window without a compositor, and its painting with a glyph badge or a logo (text column, the
// title cut to its column, the subtitle never cut).
#include "tests/widgets/outils_peinture.h"
#include "widgets/dialogues/notif_ecran.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace tam_widgets;
using tam_tests::Enregistreur;
using tam_tests::Trace;

namespace {

// The two compositor answers and the two logo loaders are plain functions, so that a test can plug
// them into `NotifEcran::_composition` and `_pixmap_logo` by assignment.
bool sans_composition() { return false; }
bool avec_composition() { return true; }
// Twice as wide as it is high, so that a drawing that kept the proportions could not fill a
// square. The pixels are left uninitialised, so only the place and size of the drawing can be
// checked, not its colours.
std::optional<QPixmap> logo_trouve(const QString&) { return QPixmap(120, 60); }
std::optional<QPixmap> logo_absent(const QString&) { return std::nullopt; }

// Both hooks are shared by the whole process, not held by one card. Each test therefore starts
// without a compositor, and `TearDown` puts both hooks back so that a test that swaps one does not
// change the next.
class Notif : public ::testing::Test {
protected:
    void SetUp() override { NotifEcran::_composition = sans_composition; }
    void TearDown() override {
        NotifEcran::_composition = nullptr;
        _pixmap_logo = logo_absent;
    }
};

// Calls the card's painting code directly on a recorder of the card's size. The card need not be
// shown, so no window, screen or timer takes part in the result.
std::vector<Trace> peindre(const NotifEcran& n) {
    Enregistreur e(n.width(), n.height());
    QPainter p(&e);
    p.setRenderHint(QPainter::Antialiasing, true);
    n.peindre(p);
    p.end();
    return e.traces();
}

// Keeps the painting order, which the tests rely on: index 0 is the title, 1 the subtitle and 2
// the key line.
std::vector<Trace> textes(const std::vector<Trace>& traces) {
    std::vector<Trace> r;
    for (const Trace& t : traces)
        if (t.sorte == Trace::Sorte::texte) r.push_back(t);
    return r;
}

} // namespace

TEST_F(Notif, LaCarteSeCentreSurLEcranDuJeuSousLeHautDeSaZoneUtile) {
    // The expected positions hold only for this pair of screens, so any other layout stops the
    // test here.
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const auto ecran = [](const char* nom) {
        for (QScreen* s : QGuiApplication::screens())
            if (s->name() == QLatin1String(nom)) return s;
        return static_cast<QScreen*>(nullptr);
    };
    // GAUCHE: 0 … 1919 across, centre 959; DROITE: 1920 … 3199, centre 2559, top 120.
    const QPoint gauche(959 - 220, 48);
    // Half of the 440-pixel card is taken from the centre of the screen: 2559 - 220 = 2339. The
    // top is 48 pixels under the usable area: 120 + 48 = 168.
    const QPoint droite(2559 - 220, 120 + 48);
    struct Cas {
        QScreen* ecran;
        QPoint attendu;
    };
    // A null screen must fall back to the primary one. Its expected position is picked by name
    // because either screen may be the primary.
    const Cas cas[] = {
        {ecran("DROITE"), droite},
        {ecran("GAUCHE"), gauche},
        {nullptr, QGuiApplication::primaryScreen()->name() == QLatin1String("GAUCHE") ? gauche : droite},
    };
    NotifEcran n;
    EXPECT_FALSE(n.isVisible());
    // The same card goes through all the cases without being hidden, so a card already on show
    // must also move to the screen it is given.
    for (const Cas& c : cas) {
        n.afficher(QStringLiteral("Police"), QStringLiteral("2 / 5  ·  14 sons"), QString(), QStringLiteral("sirene"),
                   {80, 140, 255}, 1800, c.ecran);
        EXPECT_TRUE(n.isVisible());
        EXPECT_EQ(n.pos(), c.attendu) << (c.ecran ? c.ecran->name().toStdString() : "principal");
        EXPECT_EQ(n.size(), QSize(440, 106));
    }
}

TEST_F(Notif, LaCarteSeCacheApresSaDureeCompteeDepuisLeDernierAffichage) {
    NotifEcran n;
    n.afficher(QStringLiteral("A"), QString(), QString(), QStringLiteral("sfx"), {1, 2, 3}, 40);
    EXPECT_TRUE(n.isVisible());
    // The card lives 40 ms; the 5000 ms are only the limit of the wait, which ends as soon as the
    // card hides.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !n.isVisible(); }, 5000));

    n.afficher(QStringLiteral("A"), QString(), QString(), QStringLiteral("sfx"), {1, 2, 3}, 10000);
    QTest::qWait(300);
    // About 9700 ms at most are left after the wait. Showing the card again must start a full
    // 10000 ms, so the time left goes up; a timer left running could only give a smaller number.
    const int restant = n.minuteur->remainingTime();
    n.afficher(QStringLiteral("B"), QStringLiteral("b"), QString(), QStringLiteral("sfx"), {1, 2, 3}, 10000);
    EXPECT_GT(n.minuteur->remainingTime(), restant);
    EXPECT_EQ(n.titre, QStringLiteral("B"));
    EXPECT_EQ(n.sous, QStringLiteral("b"));
    EXPECT_TRUE(n.isVisible());
}

TEST_F(Notif, SansCompositeurLaFenetreNeGardeQueLeContourDeLaCarte) {
    NotifEcran n;
    n.afficher(QStringLiteral("A"), QString(), QString(), QStringLiteral("sfx"), {1, 2, 3});
    const QRegion masque = n.mask();
    EXPECT_EQ(masque, NotifEcran::masque());
    // The 440 × 106 window loses 3 pixels on each side: 440 - 6 = 434 and 106 - 6 = 100. The last
    // column inside is 3 + 434 - 1 = 436 and the last row is 102, which are the edge points tested
    // below.
    EXPECT_EQ(masque.boundingRect(), QRect(3, 3, 434, 100));
    for (const QPoint dedans : {QPoint(220, 53), QPoint(3, 53), QPoint(436, 53), QPoint(220, 3), QPoint(220, 102)})
        EXPECT_TRUE(masque.contains(dedans)) << dedans.x() << ", " << dedans.y();
    // The rounded corners let the game show.
    for (const QPoint dehors : {QPoint(3, 3), QPoint(436, 102), QPoint(1, 53)})
        EXPECT_FALSE(masque.contains(dehors)) << dehors.x() << ", " << dehors.y();

    // The same card is shown again, with its mask already set. The compositor must be asked at
    // each showing and the old mask removed, or the outline would stay cut.
    NotifEcran::_composition = avec_composition;
    n.afficher(QStringLiteral("A"), QString(), QString(), QStringLiteral("sfx"), {1, 2, 3});
    EXPECT_TRUE(n.mask().isEmpty());
}

TEST_F(Notif, UnLogoLuDecaleLaColonneDeTexteDe26PixelsEtBrilleAutourDeSonCarre) {
    struct Cas {
        const char* nom;
        tam_widgets::ChargeurLogo chargeur;
        QString glyphe;
        double x_texte;
        bool logo;
    };
    // The first case has a loader that would find a picture, but its glyph lacks the `img:`
    // prefix, so the badge column stays at 90. A logo moves the text to 90 + 26 = 116, and one
    // that cannot be loaded gives the badge layout back.
    const Cas cas[] = {
        {"pastille", logo_trouve, QStringLiteral("sirene"), 90, false},
        {"logo", logo_trouve, QStringLiteral("img:logos_ems/ems.png"), 116, true},
        {"logo illisible", logo_absent, QStringLiteral("img:logos_ems/ems.png"), 90, false},
    };
    for (const Cas& c : cas) {
        _pixmap_logo = c.chargeur;
        NotifEcran n;
        // The fields are filled by hand instead of through `afficher`, so painting must depend on
        // them alone.
        n.titre = QStringLiteral("EMS");
        n.sous = QStringLiteral("1 / 5");
        n.touches = QStringLiteral("F5 · F6");
        n.glyphe = c.glyphe;
        const std::vector<Trace> traces = peindre(n);
        const std::vector<Trace> lignes = textes(traces);
        ASSERT_EQ(lignes.size(), 3u) << c.nom;
        for (const Trace& t : lignes) EXPECT_NEAR(t.point.x(), c.x_texte, 0.01) << c.nom << " " << t.texte.toStdString();
        std::vector<QRectF> images;
        for (const Trace& t : traces)
            if (t.sorte == Trace::Sorte::pixmap) images.push_back(t.rect);
        if (c.logo) {
            // The whole picture stretched into the 84-pixel square, its proportions not kept.
            EXPECT_EQ(images, std::vector<QRectF>{QRectF(16, 11, 84, 84)}) << c.nom;
            bool halo = false;
            // Each ellipse with a radial gradient overwrites the result, so the last one painted
            // decides. The halo shares the centre of the logo square, 16 + 42 = 58 and 11 + 42 =
            // 53, with a radius of 63.
            for (const Trace& t : traces)
                if (t.sorte == Trace::Sorte::ellipse && tam_tests::radial(t) != nullptr)
                    halo = tam_tests::proche(t.rect, QRectF(58 - 63, 53 - 63, 126, 126));
            EXPECT_TRUE(halo) << c.nom;
        }
    }
}

TEST_F(Notif, LeTitreSeCoupeASaColonneLeSousTitreJamaisEtUneTroisiemeLigneVideResteVide) {
    NotifEcran n;
    n.titre = QStringLiteral("Sirènes de la police nationale en intervention rapide");
    n.sous = QStringLiteral("Une catégorie au nom bien trop long pour tenir dans la colonne de texte de la carte");
    n.touches = QString();
    // An empty line draws nothing.
    const std::vector<Trace> lignes = textes(peindre(n));
    // Stops here on another count, because the lines are read by index below.
    ASSERT_EQ(lignes.size(), 2u);
    EXPECT_TRUE(lignes[0].texte.endsWith(QChar(0x2026)));
    // The column starts at x = 90 and 90 + 332 = 422, which leaves 18 pixels before the right edge
    // of the card.
    EXPECT_LE(QFontMetricsF(lignes[0].police).horizontalAdvance(lignes[0].texte), 332);
    EXPECT_EQ(lignes[1].texte, n.sous);
    // Each line in its own box, whatever the others hold.
    NotifEcran court;
    court.titre = QStringLiteral("A");
    court.sous = QStringLiteral("b");
    court.touches = QStringLiteral("c");
    const std::vector<Trace> autres = textes(peindre(court));
    ASSERT_EQ(autres.size(), 3u);
    // The long card has no third line and the short one has three. Equal heights show that neither
    // a missing line nor a cut title moves the others.
    for (std::size_t i = 0; i < 2; ++i) EXPECT_LT(std::abs(autres[i].point.y() - lignes[i].point.y()), 0.01) << i;
}
