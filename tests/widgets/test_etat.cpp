// The unit's shared values that other code relies on: the drag formats and what a reader accepts
// of them, the for-whom tables and the large-tile thresholds.
#include "widgets/etat.h"
#include "widgets/glisser.h"

#include <QMimeData>
#include <QObject>

#include <gtest/gtest.h>

using namespace tam_widgets;

namespace {

// Puts raw bytes under a chosen format without going through donnees_son or donnees_case, so the
// readers can be given payloads those two would not build. The caller owns the result; a temporary
// passed with .get() lives until the end of the full expression, long enough for the read.
std::unique_ptr<QMimeData> brut(const char* format, const QByteArray& octets) {
    auto d = std::make_unique<QMimeData>();
    d->setData(QString::fromLatin1(format), octets);
    return d;
}

} // namespace

TEST(FormatsGlisser, UneCleAccentueeTraverseUnGlisserInchangee) {
    QObject source;
    const QString cle = QString::fromUtf8("Sirènes d'été/Femme/cri très fort.mp3");
    const auto d = donnees_son(cle);
    EXPECT_EQ(d->data(QString::fromLatin1(MIME_SON)), cle.toUtf8());
    EXPECT_EQ(lire_son(d.get(), &source), cle);
}

TEST(FormatsGlisser, UnSonNEstLuQueDUnGlisserDuProgrammeEnUtf8Valide) {
    QObject source;
    // Offered by another program: the drop event has no source.
    EXPECT_EQ(lire_son(donnees_son(QStringLiteral("Police/a.mp3")).get(), nullptr), std::nullopt);
    // The bytes 0xff and 0xfe occur nowhere in valid UTF-8, so the whole key is refused rather
    // than read with replacement characters.
    EXPECT_EQ(lire_son(brut(MIME_SON, QByteArray("Police/\xff\xfe.mp3")).get(), &source), std::nullopt);
    EXPECT_EQ(lire_son(brut(MIME_SON, QByteArray("\xed\xa0\x80")).get(), &source), std::nullopt);  // a surrogate
    // The bytes are readable text, but they sit under the tile format, which lire_son does not
    // take for a sound.
    EXPECT_EQ(lire_son(brut(MIME_CASE, "3").get(), &source), std::nullopt);
    EXPECT_EQ(lire_son(nullptr, &source), std::nullopt);
}

TEST(FormatsGlisser, UneCaseVoyageEnChiffresEtNEstLueQueDansLaRoue) {
    QObject source;
    EXPECT_EQ(donnees_case(23)->data(QString::fromLatin1(MIME_CASE)), QByteArray("23"));
    EXPECT_EQ(donnees_case(0)->data(QString::fromLatin1(MIME_CASE)), QByteArray("0"));
    EXPECT_EQ(lire_case(donnees_case(23).get(), &source), 23);
    EXPECT_EQ(lire_case(donnees_case(0).get(), &source), 0);
    // 7 is in range; the null source alone gets it refused.
    EXPECT_EQ(lire_case(donnees_case(7).get(), nullptr), std::nullopt);

    // 23 is accepted above, so 24 is the first number past the end. The signed and padded forms
    // are ones a lenient integer parser would take, "٣" is a digit outside ASCII, and the last
    // value overflows 64 bits.
    for (const char* refuse : {"24", "99", "-1", "+3", " 3", "3 ", "", "1a", "٣", "99999999999999999999"}) {
        SCOPED_TRACE(refuse);
        EXPECT_EQ(lire_case(brut(MIME_CASE, QByteArray(refuse)).get(), &source), std::nullopt);
    }
    EXPECT_EQ(lire_case(brut(MIME_SON, "3").get(), &source), std::nullopt);
}

TEST(ConstantesWidgets, LeGenreDonneSaCouleurEtSonGlypheEtRienPourUnAutreCode) {
    EXPECT_EQ(couleur_genre("F"), (Rgb{244, 114, 182}));
    EXPECT_EQ(couleur_genre("H"), (Rgb{96, 165, 250}));
    EXPECT_EQ(glyphe_genre("F"), QStringLiteral("femme"));
    EXPECT_EQ(glyphe_genre("H"), QStringLiteral("homme"));
    // Codes match whole and by case: "FH" would pass if only the first character were compared.
    for (const char* autre : {"", "f", "X", "FH"}) {
        EXPECT_EQ(couleur_genre(autre), std::nullopt) << autre;
        EXPECT_EQ(glyphe_genre(autre), std::nullopt) << autre;
    }
}

TEST(ConstantesWidgets, LesGrandesTuilesCommencentAuSeuilCompris) {
    EXPECT_TRUE(grandes_tuiles(1150, false));
    EXPECT_FALSE(grandes_tuiles(1149, false));
    EXPECT_TRUE(grandes_tuiles(560, true));
    EXPECT_FALSE(grandes_tuiles(559, true));
    // 1000 lies between the two thresholds, 560 and 1150, so here the flag alone decides.
    EXPECT_FALSE(grandes_tuiles(1000, false));
    EXPECT_TRUE(grandes_tuiles(1000, true));
}

// Reads the shared ETAT without resetting it, so it holds only if nothing run earlier in the
// process left capture set.
TEST(ConstantesWidgets, AucuneCaptureNeTourneAuDepart) { EXPECT_FALSE(ETAT.capture); }
