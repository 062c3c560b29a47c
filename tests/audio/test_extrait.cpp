// Excerpts of decoded sounds: bounds rounded half to even and clamped, the same object when
// nothing is cut, and the short fades on the cut sides only.
#include "audio/extrait.h"
#include "config/erreur.h"
#include "outils_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tam_audio;
using tam_tests::son;

namespace {

// A double, so that 1000 / R divides in floating point and gives seconds; an integer rate would
// turn it into 0.
constexpr double R = SAMPLERATE;

// Frame k holds 1000 + k on the left and -(1000 + k) on the right, so every frame is known.
Decode numerote(std::size_t n) {
    return son(n, [](std::size_t k, int c) {
        // The largest value must fit in 16 bits, which limits n to 31768 frames: the last one then
        // holds 1000 + 31767 = 32767.
        const int v = 1000 + static_cast<int>(k);
        return static_cast<std::int16_t>(c == 0 ? v : -v);
    });
}

std::int16_t g(const Decode& d, std::size_t k) { return d->echantillon(k, 0); }
std::int16_t dr(const Decode& d, std::size_t k) { return d->echantillon(k, 1); }

// The expected sample of a frame of value v under ramp gain k/(f-1), in single precision.
std::int16_t fondu(int v, std::size_t k, std::size_t f) {
    // The samples are compared exactly, so the order of the roundings counts: divide in double,
    // narrow to float, multiply in float, then cut towards zero. f must be at least 2, since f = 1
    // would divide by zero.
    const float gain = static_cast<float>(static_cast<double>(k) / static_cast<double>(f - 1));
    return static_cast<std::int16_t>(std::trunc(static_cast<float>(v) * gain));
}

} // namespace

TEST(Extrait, SansCoupeCEstLeMemeSonSansCopie) {
    const Decode d = numerote(1000);
    const std::optional<double> aucun;
    // Bounds that leave the whole sound: absent, exactly on its ends, or outside them and clamped
    // back, as -3.0 to frame 0 and 1e9 to frame 1000. The pointers are compared, so a copy with
    // equal samples would fail.
    const struct {
        std::optional<double> debut, fin;
    } cas[] = {{aucun, aucun}, {0.0, aucun}, {aucun, 1000 / R}, {aucun, 5.0}, {-3.0, 1e9}, {-0.0, 2000 / R}};
    for (const auto& c : cas) EXPECT_EQ(extrait(d, c.debut, c.fin).get(), d.get());
    const Decode vide = son(0, [](std::size_t, int) { return std::int16_t{0}; });
    EXPECT_EQ(extrait(vide, 1.0, 2.0).get(), vide.get());
}

TEST(Extrait, LesBornesSontArrondiesAuPairLePlusProcheEtBornees) {
    const Decode d = numerote(1000);
    struct Cas {
        std::optional<double> debut, fin;
        std::size_t i0, i1;
    };
    // 96000 is twice the rate, so an odd numerator falls halfway between two frames. The last row
    // needs the clamp done before the conversion to an index, because a double of 1e300 fits no
    // integer type.
    const Cas cas[] = {
        {5 / 96000.0, std::nullopt, 2, 1000},  // 2.5 frames gives 2
        {3 / 96000.0, std::nullopt, 2, 1000},  // 1.5 gives 2
        {9 / 96000.0, std::nullopt, 4, 1000},  // 4.5 gives 4
        {11 / 96000.0, std::nullopt, 6, 1000}, // 5.5 gives 6
        {std::nullopt, 5 / 96000.0, 0, 2},
        {-1.0, 500 / R, 0, 500},
        {100 / R, 50 / R, 100, 100},     // an end before the start: nothing
        {2000 / R, std::nullopt, 1000, 1000}, // a start past the end: nothing
        {1e300, -1e300, 1000, 1000},
    };
    for (const Cas& c : cas) {
        const Decode e = extrait(d, c.debut, c.fin, 0);
        ASSERT_EQ(e->frames(), c.i1 - c.i0) << c.i0 << ".." << c.i1;
        if (e->frames() > 0) {
            EXPECT_EQ(g(e, 0), 1000 + static_cast<int>(c.i0));
            EXPECT_EQ(dr(e, e->frames() - 1), -(1000 + static_cast<int>(c.i1) - 1));
        }
    }
}

TEST(Extrait, LesFonduesNeTouchentQueLesCotesCoupes) {
    const Decode d = numerote(10000);
    struct Cas {
        const char* nom;
        std::optional<double> debut, fin;
        bool entree, sortie;
    };
    const Cas cas[] = {
        {"les deux côtés", 1000 / R, 3000 / R, true, true},
        {"le début seul", 8000 / R, std::nullopt, true, false},
        {"la fin seule", std::nullopt, 2000 / R, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const Decode e = extrait(d, c.debut, c.fin);
        // Adding 0.5 before the cut to an integer absorbs the tiny error of 1000 / R * R; these
        // starts are whole frames, so no tie arises.
        const std::size_t i0 = c.debut ? static_cast<std::size_t>(*c.debut * R + 0.5) : 0;
        const std::size_t L = e->frames();
        // A fade takes at most a quarter of the excerpt, so the full 384 frames need 4 * 384 =
        // 1536; each row gives 2000.
        ASSERT_GE(L, 1536u);
        const std::size_t f = 384; // 8 ms
        for (std::size_t k = 0; k < L; ++k) {
            const int v = 1000 + static_cast<int>(i0 + k);
            std::int16_t attendu = static_cast<std::int16_t>(v);
            if (c.entree && k < f) attendu = fondu(v, k, f);
            if (c.sortie && k >= L - f) attendu = fondu(v, L - 1 - k, f);
            ASSERT_EQ(g(e, k), attendu) << "trame " << k;
            ASSERT_EQ(dr(e, k), -attendu) << "trame " << k;
        }
        if (c.entree) {
            EXPECT_EQ(g(e, 0), 0);
        }
        if (c.sortie) {
            EXPECT_EQ(g(e, L - 1), 0);
        }
    }
}

TEST(Extrait, LaLongueurDesFonduesSuitLExtrait) {
    const Decode d = numerote(1000);
    struct Cas {
        std::size_t longueur;
        double fondu_ms;
        std::size_t f; // 0: no fade
    };
    // 15 frames allow 15 / 4 = 3, and 800 allow 200 although 8 ms asks for 384. Below 2 frames
    // there is no fade: 7 / 4 = 1, and 0.03 ms is 1.44 frames.
    const Cas cas[] = {{7, 8, 0}, {8, 8, 2}, {11, 8, 2}, {12, 8, 3}, {15, 8, 3}, {800, 8, 200}, {800, 0, 0},
                       {800, -5, 0}, {800, 1, 48}, {800, 0.03, 0}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message() << c.longueur << " trames, " << c.fondu_ms << " ms");
        const Decode e = extrait(d, 100 / R, (100 + c.longueur) / R, c.fondu_ms);
        ASSERT_EQ(e->frames(), c.longueur);
        for (std::size_t k = 0; k < c.longueur; ++k) {
            const int v = 1100 + static_cast<int>(k);
            std::int16_t attendu = static_cast<std::int16_t>(v);
            if (c.f > 1 && k < c.f) attendu = fondu(v, k, c.f);
            if (c.f > 1 && k >= c.longueur - c.f) attendu = fondu(v, c.longueur - 1 - k, c.f);
            ASSERT_EQ(g(e, k), attendu) << "trame " << k;
        }
    }
    // with 2 fade frames the first frame of a cut start is silence and the second is untouched
    const Decode e = extrait(d, 100 / R, 110 / R);
    EXPECT_EQ(g(e, 0), 0);
    EXPECT_EQ(g(e, 1), 1101);
}

TEST(Extrait, UneFondueTronqueVersZero) {
    // a 3-frame fade has its middle gain at 0.5: -1001 gives -500, 1001 gives 500
    const Decode d = son(40, [](std::size_t, int c) { return static_cast<std::int16_t>(c == 0 ? -1001 : 1001); });
    const Decode e = extrait(d, 10 / R, 22 / R);
    ASSERT_EQ(e->frames(), 12u);
    // The exact product is -500.5; checking both signs tells a cut towards zero from rounding
    // down, which would give -501.
    EXPECT_EQ(e->echantillon(1, 0), -500);
    EXPECT_EQ(e->echantillon(1, 1), 500);
    EXPECT_EQ(e->echantillon(10, 0), -500);
    EXPECT_EQ(e->echantillon(2, 0), -1001);
}

TEST(Extrait, LeSonDOrigineNeChangeJamais) {
    const Decode d = numerote(3000);
    // A copy, not a reference, or the comparison below would hold whatever the call did.
    const std::vector<std::int16_t> avant = d->echantillons();
    extrait(d, 100 / R, 2000 / R);
    EXPECT_EQ(d->echantillons(), avant);
}

TEST(Extrait, UneBorneQuiNEstPasUnNombreEstRefusee) {
    const Decode d = numerote(100);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Infinity is refused while a huge finite bound such as 1e300 is only clamped, and a NaN fade
    // length is refused like a NaN bound.
    EXPECT_THROW(extrait(d, nan), tam_config::Erreur);
    EXPECT_THROW(extrait(d, std::nullopt, inf), tam_config::Erreur);
    EXPECT_THROW(extrait(d, 10 / R, std::nullopt, nan), tam_config::Erreur);
}
