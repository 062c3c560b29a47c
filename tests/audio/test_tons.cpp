// The generated tones: the test beep and the navigation ticks, their lengths, envelopes, peaks
// and gliding pitch.
#include "audio/tons.h"
#include "config/erreur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace tam_audio;

namespace {

int crete(const Decode& d, std::size_t debut, std::size_t fin) {
    int m = 0;
    for (std::size_t k = debut; k < fin; ++k) m = std::max(m, std::abs(static_cast<int>(d->echantillon(k, 0))));
    return m;
}

void canaux_egaux(const Decode& d) {
    for (std::size_t k = 0; k < d->frames(); ++k) ASSERT_EQ(d->echantillon(k, 0), d->echantillon(k, 1)) << k;
}

// Pitch over frames debut to fin, from the number of sign changes.
double hauteur(const Decode& d, std::size_t debut, std::size_t fin) {
    int changements = 0;
    for (std::size_t k = debut + 1; k < fin; ++k)
        if ((d->echantillon(k - 1, 0) < 0) != (d->echantillon(k, 0) < 0)) ++changements;
    return changements / 2.0 / (static_cast<double>(fin - debut) / SAMPLERATE);
}

} // namespace

TEST(Tons, LeBipDeTest) {
    const SourceBip bip;
    const Decode& d = bip.donnees;
    ASSERT_EQ(d->frames(), 24000u);
    EXPECT_EQ(bip.volume(), 1.0);
    canaux_egaux(d);
    EXPECT_EQ(d->echantillon(0, 0), 0);
    const int c = crete(d, 0, 24000);
    EXPECT_LE(c, 16383);
    EXPECT_GE(c, 16300);
    // 25 ms rise and fall: half way up at 12.5 ms, nearly nothing in the last frames
    EXPECT_LE(crete(d, 0, 600), 16383 / 2 + 1);
    EXPECT_GE(crete(d, 1200, 1300), 16300);
    EXPECT_LE(crete(d, 23990, 24000), 16383 * 10 / 1200 + 1);
    EXPECT_NEAR(hauteur(d, 1200, 22800), 440.0, 2.0);
}

TEST(Tons, LeTicMontantGlisseDe700A1100Hz) {
    const SourceTon ton(700, 1100);
    const Decode& d = ton.donnees;
    ASSERT_EQ(d->frames(), 5280u);
    EXPECT_EQ(ton.volume(), 0.35);
    canaux_egaux(d);
    EXPECT_EQ(d->echantillon(0, 0), 0);
    // the envelope is 1 from 8 ms to 30 ms before the end
    EXPECT_LE(crete(d, 0, 5280), 19660);
    EXPECT_GE(crete(d, 384, 5280 - 1440), 19500);
    EXPECT_LE(crete(d, 0, 192), 19660 / 2 + 1);
    EXPECT_LE(std::abs(d->echantillon(5279, 0)), 14);
    const double debut = hauteur(d, 0, 1056), fin = hauteur(d, 4224, 5280);
    EXPECT_NEAR(debut, 740.0, 25.0);
    EXPECT_NEAR(fin, 1060.0, 25.0);
}

TEST(Tons, LeTicDescendantEtLeTonFixe) {
    const SourceTon bas(1100, 700, 110, 0.5);
    EXPECT_EQ(bas.volume(), 0.5);
    EXPECT_GT(hauteur(bas.donnees, 0, 1056), hauteur(bas.donnees, 4224, 5280) + 200);
    const SourceTon fixe(1000, 1000, 200);
    ASSERT_EQ(fixe.donnees->frames(), 9600u);
    EXPECT_NEAR(hauteur(fixe.donnees, 0, 3000), hauteur(fixe.donnees, 6600, 9600), 20.0);
}

TEST(Tons, LesTicsTresCourts) {
    // under 38 ms the attack and the release meet before the envelope reaches 1
    const SourceTon court(700, 1100, 30);
    ASSERT_EQ(court.donnees->frames(), 1440u);
    EXPECT_LT(crete(court.donnees, 0, 1440), 19660 * 1440 / 1824 + 1);
    EXPECT_EQ(SourceTon(700, 1100, 0).donnees->frames(), 0u);
    EXPECT_EQ(SourceTon(700, 1100, 0.01).donnees->frames(), 0u);
    const SourceTon un(700, 1100, 0.021);
    ASSERT_EQ(un.donnees->frames(), 1u);
    EXPECT_EQ(un.donnees->echantillon(0, 0), 0);
    EXPECT_THROW(SourceTon(700, 1100, -5), tam_config::Erreur);
}
