// The main and headset callbacks driven block by block without a device: the mixing formula
// sample by sample, gains, mute, clipping, levels, the silence count and failed blocks.
#include "audio/moteur.h"
#include "outils_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace tam_audio;
using tam_tests::son;
using tam_tests::son_constant;
using tam_tests::source;

namespace {

// Pushes hand-built microphone blocks through the engine's two callbacks and compares the samples
// that come out with values worked out by hand. The main callback mixes voice and sounds for the
// cable and leaves the sounds in a ring; the headset callback reads that ring, so it has to run
// second to hear the same frames. A fresh engine in each test or table row keeps list positions,
// ring contents and the silence count from leaking between cases. Levels, gains and the silence
// count are read and set directly on the engine around those calls.
struct Bloc {
    std::vector<float> cable;
    std::vector<float> casque;
};

// One main block then one headset block of the same size (two channels).
Bloc tourner(Moteur& m, const std::vector<float>& micro) {
    const std::size_t n = micro.size();
    // 99 lies outside the clamped range of -1 to 1, so a sample that a callback failed to write
    // cannot pass for a real one.
    Bloc b{std::vector<float>(n * 2, 99.0f), std::vector<float>(n * 2, 99.0f)};
    m.callback_principal(micro.data(), b.cable.data(), n);
    // The ring was just given n frames and the same n are asked for, so the headset block is
    // neither short nor late.
    EXPECT_TRUE(m.callback_casque(b.casque.data(), n, 2));
    return b;
}

// Clamping belongs to the finished sum. Applying it to each term would give other results: 1.5 -
// 2.0 must come out as -0.5, not 0.
double borne(double x) { return std::clamp(x, -1.0, 1.0); }

// Samples chosen so that every product and sum below is exact in single precision.
struct Cas {
    const char* nom;
    double gain_micro, gain_sons, gain_retour;
    bool mute;
    double vol_a, vol_b, vol_local;
    float micro;
    std::int16_t a, b, local;
};

} // namespace

// The expected values are recomputed in double from the raw inputs. In the first row, the left
// channel has a = 8192 / 32768 = 0.25 and b = -0.125, so s = 0.125. The cable gets 0.25 + 0.8 ×
// 0.125 = 0.35 and the headset 0.7 × 0.8 × 0.125 + 0.0625 = 0.1325.
TEST(Mixage, LaFormuleDuMelangeEchantillonParEchantillon) {
    const Cas cas[] = {
        {"par défaut", 1.0, 0.8, 0.7, false, 1.0, 1.0, 1.0, 0.25f, 8192, -4096, 2048},
        {"gains et volumes", 0.5, 0.5, 0.25, false, 0.5, 2.0, 0.5, -0.5f, 16384, 4096, -8192},
        {"micro coupé", 1.0, 1.0, 1.0, true, 1.0, 1.0, 1.0, 0.75f, 4096, 4096, 0},
        {"sons à zéro", 1.0, 0.0, 1.0, false, 1.0, 1.0, 1.0, 0.25f, 16384, 16384, 8192},
        {"retour à zéro", 1.0, 1.0, 0.0, false, 1.0, 1.0, 0.5, 0.25f, 16384, 16384, 8192},
        {"écrêtage", 1.0, 1.0, 1.0, false, 2.0, 2.0, 2.0, 0.5f, 32767, -16384, 32767},
        {"voix trop forte", 4.0, 1.0, 1.0, false, 1.0, 1.0, 1.0, -0.5f, 0, 0, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Moteur m;
        m.gain_micro = c.gain_micro;
        m.gain_sons = c.gain_sons;
        m.gain_retour = c.gain_retour;
        m.mute = c.mute;
        auto sa = source(c.vol_a), sb = source(c.vol_b), sl = source(c.vol_local);
        // a differs between the channels so that a swap of left and right shows
        m.jouer(sa, son(64, [&](std::size_t, int canal) { return canal == 0 ? c.a : static_cast<std::int16_t>(-c.a / 2); }));
        m.jouer(sb, son_constant(64, c.b, c.b));
        m.jouer_local(sl, son_constant(64, c.local, c.local));

        const std::vector<float> micro(64, c.micro);
        const Bloc b = tourner(m, micro);

        // Mute acts as a zero microphone gain: it removes the voice from the cable and from its
        // level, and leaves the sounds alone.
        const double g = c.mute ? 0.0 : c.gain_micro;
        const double gs = c.gain_sons;
        // The right channel repeats the integer division used to build the samples, before any
        // scaling. For a = 32767 it gives -16383, where a floating division would give -16383.5.
        const double sa_[2] = {c.a * c.vol_a / 32768.0, (-c.a / 2) * c.vol_a / 32768.0};
        const double sb_ = c.b * c.vol_b / 32768.0;
        const double l = c.local * c.vol_local / 32768.0;
        double crete_sons = 0.0;
        for (std::size_t i = 0; i < 64; ++i) {
            for (int canal = 0; canal < 2; ++canal) {
                const double s = sa_[canal] + sb_;
                // The sound level is the peak over both channels after gain_sons, before clamping
                // and without voice, headset gain or local sound. In the first row the right
                // channel sets it: 0.8 × |-0.125 - 0.125| = 0.2.
                crete_sons = std::max(crete_sons, std::fabs(gs * s));
                ASSERT_FLOAT_EQ(b.cable[i * 2 + canal], borne(c.micro * g + gs * s)) << "câble, trame " << i;
                ASSERT_FLOAT_EQ(b.casque[i * 2 + canal], borne(c.gain_retour * gs * s + l)) << "casque, trame " << i;
            }
        }
        EXPECT_FLOAT_EQ(m.niveau_micro, std::fabs(c.micro * g));
        EXPECT_FLOAT_EQ(m.niveau_sons, crete_sons);
    }
}

// Levels are measured before the clamp, so a meter can show by how much the mix overshoots. The
// right channel sets the sound peak here: -32768 / 32768 × 2.0 = -2.0, slightly beyond the left
// one.
TEST(Mixage, LesNiveauxDepassentUnQuandLeCableEstEcrete) {
    Moteur m;
    m.gain_sons = 1.0;
    m.jouer(source(2.0), son_constant(32, 32767, -32768));
    const Bloc b = tourner(m, std::vector<float>(32, 1.5f));
    EXPECT_FLOAT_EQ(m.niveau_micro, 1.5f);
    EXPECT_FLOAT_EQ(m.niveau_sons, 2.0f);
    EXPECT_FLOAT_EQ(b.cable[0], 1.0f);  // 1.5 + 2.0 (less a hair)
    EXPECT_FLOAT_EQ(b.cable[1], -0.5f); // 1.5 - 2.0
    EXPECT_FLOAT_EQ(b.casque[0], 1.0f); // 0.7 × 2.0
    EXPECT_FLOAT_EQ(b.casque[1], -1.0f);
}

// With no sound playing, the headset block must be exact zeros while the same voice reaches the
// cable at full gain.
TEST(Mixage, LeCasqueNEntendJamaisLaVoix) {
    Moteur m;
    const Bloc b = tourner(m, std::vector<float>(16, 0.5f));
    EXPECT_FLOAT_EQ(b.cable[0], 0.5f);
    for (float x : b.casque) ASSERT_EQ(x, 0.0f);
}

// Silence is counted in frames on the input before mute is applied, which lets a muted microphone
// be told from a dead one.
TEST(Mixage, LeCompteDeSilenceSuitLeMicroBrutMemeCoupe) {
    Moteur m;
    m.mute = true;
    const std::vector<float> zero(256, 0.0f);
    tourner(m, zero);
    tourner(m, zero);
    EXPECT_EQ(m.frames_silence, 512);
    std::vector<float> un_souffle = zero;
    // One sample of 1e-6 resets the count for its whole block: the 55 zero frames after it are not
    // counted, and the next block starts again from 0.
    un_souffle[200] = 1e-6f;
    tourner(m, un_souffle);
    // muted, yet a working microphone is not silent
    EXPECT_EQ(m.frames_silence, 0);
    EXPECT_EQ(m.niveau_micro, 0.0f);
    tourner(m, zero);
    EXPECT_EQ(m.frames_silence, 256);
}

// An empty block has no peak and no silent run, so it clears what the previous block left instead
// of keeping stale values.
TEST(Mixage, UnBlocDeZeroTrameRemetLesNiveauxEtLeSilenceAZero) {
    Moteur m;
    m.jouer(source(), son_constant(1000, 8000, 8000));
    tourner(m, std::vector<float>(16, 0.0f));
    EXPECT_GT(m.niveau_sons, 0.0f);
    EXPECT_EQ(m.frames_silence, 16);
    float rien = 0.0f;
    // Both pointers are valid although no frame is read or written, which keeps this apart from
    // the null input of a failed block.
    m.callback_principal(&rien, &rien, 0);
    EXPECT_EQ(m.niveau_micro, 0.0f);
    EXPECT_EQ(m.niveau_sons, 0.0f);
    EXPECT_EQ(m.frames_silence, 0);
}

// Volume and gains are read again for each block, not captured when the sound starts: 0.5, then ×
// 0.5 = 0.25, then × 0.5 = 0.125. All three blocks use only 24 of the sound's 1000 frames.
TEST(Mixage, UnVolumeChangeSEntendDesLeBlocSuivant) {
    Moteur m;
    m.gain_sons = 1.0;
    auto s = source(1.0);
    m.jouer(s, son_constant(1000, 16384, 16384));
    EXPECT_FLOAT_EQ(tourner(m, std::vector<float>(8, 0.0f)).cable[0], 0.5f);
    s->definir(0.5);
    EXPECT_FLOAT_EQ(tourner(m, std::vector<float>(8, 0.0f)).cable[0], 0.25f);
    m.gain_sons = 0.5;
    EXPECT_FLOAT_EQ(tourner(m, std::vector<float>(8, 0.0f)).cable[0], 0.125f);
}

TEST(Mixage, LesSonsSeSuiventSansTrouNiRepetitionDUnBlocALAutre) {
    Moteur m;
    m.gain_sons = 1.0;
    m.gain_retour = 1.0;
    // frame k holds k on the left and -k on the right, over 5 blocks and a half
    const std::size_t n = 256 * 5 + 128;
    // Since each frame carries its own index, a skipped, repeated or swapped frame shows at the
    // exact place where it happens. The largest index, 1407, fits well within 16 bits.
    m.jouer(source(), son(n, [](std::size_t k, int c) { return static_cast<std::int16_t>(c == 0 ? k : -static_cast<int>(k)); }));
    std::size_t trame = 0;
    // Six blocks cover 1536 frames for a sound of 1408, so the last 128 must be silence and the
    // entry must be gone afterwards.
    for (int bloc = 0; bloc < 6; ++bloc) {
        const Bloc b = tourner(m, std::vector<float>(256, 0.0f));
        for (std::size_t i = 0; i < 256; ++i, ++trame) {
            const float attendu = trame < n ? static_cast<float>(trame) / 32768.0f : 0.0f;
            ASSERT_FLOAT_EQ(b.cable[i * 2], attendu) << "trame " << trame;
            ASSERT_FLOAT_EQ(b.cable[i * 2 + 1], -attendu) << "trame " << trame;
            ASSERT_FLOAT_EQ(b.casque[i * 2], attendu) << "trame " << trame;
        }
    }
    EXPECT_FALSE(m.actif());
}

// The ring holds stereo, while the device may open more channels. The stride is therefore 4
// samples per frame, and channels 2 and 3 must be written as zeros or they would keep the 99 put
// there beforehand.
TEST(Mixage, LeCasqueRemplitSesDeuxPremiersCanauxEtTaitLesAutres) {
    Moteur m;
    m.gain_sons = 1.0;
    m.gain_retour = 1.0;
    m.jouer(source(), son_constant(100, 8192, -16384));
    std::vector<float> cable(32 * 2);
    const std::vector<float> micro(32, 0.0f);
    m.callback_principal(micro.data(), cable.data(), 32);
    std::vector<float> casque(32 * 4, 99.0f);
    ASSERT_TRUE(m.callback_casque(casque.data(), 32, 4));
    for (std::size_t i = 0; i < 32; ++i) {
        EXPECT_FLOAT_EQ(casque[i * 4], 0.25f);
        EXPECT_FLOAT_EQ(casque[i * 4 + 1], -0.5f);
        EXPECT_EQ(casque[i * 4 + 2], 0.0f);
        EXPECT_EQ(casque[i * 4 + 3], 0.0f);
    }
    // the ring ran dry: silence, and the stream goes on
    ASSERT_TRUE(m.callback_casque(casque.data(), 32, 4));
    for (float x : casque) ASSERT_EQ(x, 0.0f);
    EXPECT_GT(m.dernier_rappel_casque, 0.0);
}

// A failed block writes silence but leaves levels and play positions as they were, so the sound
// resumes where it stopped instead of losing the frames nobody heard.
TEST(Mixage, UnBlocQuiEchoueEstUnSilenceQuiNeChangeRien) {
    Moteur m;
    m.gain_sons = 1.0;
    auto s = source();
    m.jouer(s, son_constant(100000, 8192, 8192));
    const std::vector<float> voix(256, 0.5f);
    std::vector<float> sortie(512);
    m.callback_principal(voix.data(), sortie.data(), 256);
    // Taken after one good block, these are the values that both failures below must leave in
    // place.
    const float niveau_micro = m.niveau_micro, niveau_sons = m.niveau_sons;

    // larger than any block the working buffers were sized for
    const std::size_t trop = Moteur::TRAMES_MAX + 1;
    std::vector<float> micro(trop, 0.25f), cable(trop * 2, 99.0f);
    m.callback_principal(micro.data(), cable.data(), trop);
    for (float x : cable) ASSERT_EQ(x, 0.0f);
    // and no input block at all
    std::fill(cable.begin(), cable.end(), 99.0f);
    m.callback_principal(nullptr, cable.data(), 256);
    for (std::size_t i = 0; i < 512; ++i) ASSERT_EQ(cable[i], 0.0f);
    EXPECT_GT(m.dernier_rappel, 0.0);

    EXPECT_EQ(m.niveau_micro, niveau_micro);
    EXPECT_EQ(m.niveau_sons, niveau_sons);
    const auto liste = m.en_cours();
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].position, 256u);
    // nothing reached the ring: after the first block's frames it reads silence
    std::vector<float> casque(512 * 2);
    // Asks for 512 frames when only the good block's 256 are in the ring. Frame 255 is the last
    // with sound, 0.25 × 0.7, and frame 256 is already silence.
    ASSERT_TRUE(m.callback_casque(casque.data(), 512, 2));
    EXPECT_FLOAT_EQ(casque[255 * 2], 0.25f * 0.7f);
    EXPECT_EQ(casque[256 * 2], 0.0f);
}

// The callback returns false for more than TRAMES_MAX frames, for fewer than two channels and for
// a null output. An empty ring is not such a case: it gives silence and true.
TEST(Mixage, LeCasqueAbandonneUnBlocQuIlNePeutPasRemplir) {
    Moteur m;
    std::vector<float> sortie((Moteur::TRAMES_MAX + 1) * 2);
    EXPECT_FALSE(m.callback_casque(sortie.data(), Moteur::TRAMES_MAX + 1, 2));
    EXPECT_FALSE(m.callback_casque(sortie.data(), 16, 1));
    EXPECT_FALSE(m.callback_casque(nullptr, 16, 2));
}

TEST(Mixage, UnGainOuUnVolumeDemesureTaitCeQuIlPorteEtRienNEstJamaisNaN) {
    // Values a hand-edited settings file can hold: finite as doubles, beyond a float.
    struct Demesure {
        const char* nom;
        double gain_micro, gain_sons, gain_retour, volume;
        float cable, casque; // expected on both channels
    };
    // A factor beyond the float range silences only the path it scales. An excessive gain_retour
    // leaves the cable at 0.25 + 0.25, while an excessive gain_micro drops the voice and keeps the
    // sound at 0.25 on both outputs. The second row pairs the huge volume with a zero gain, where
    // infinity × 0 would give NaN.
    const Demesure cas[] = {
        {"volume d'un son", 1.0, 0.8, 0.7, 1e43, 0.25f, 0.0f},
        {"volume d'un son, sons à zéro", 1.0, 0.0, 0.7, 1e43, 0.25f, 0.0f},
        {"gain des sons", 1.0, 1e43, 0.7, 1.0, 0.25f, 0.0f},
        {"gain du retour", 1.0, 1.0, 1e43, 1.0, 0.25f + 0.25f, 0.0f},
        {"gain du micro", 1e43, 1.0, 1.0, 1.0, 0.25f, 0.25f},
    };
    for (const Demesure& c : cas) {
        SCOPED_TRACE(c.nom);
        Moteur m;
        m.gain_micro = c.gain_micro;
        m.gain_sons = c.gain_sons;
        m.gain_retour = c.gain_retour;
        m.jouer(source(c.volume), son_constant(64, 8192, 8192));
        const Bloc b = tourner(m, std::vector<float>(64, 0.25f));
        for (std::size_t j = 0; j < b.cable.size(); ++j) {
            ASSERT_FLOAT_EQ(b.cable[j], c.cable) << "câble, échantillon " << j;
            ASSERT_FLOAT_EQ(b.casque[j], c.casque) << "casque, échantillon " << j;
        }
        EXPECT_TRUE(std::isfinite(m.niveau_micro.load()));
        EXPECT_TRUE(std::isfinite(m.niveau_sons.load()));
    }
}

TEST(Mixage, DesSonsQuiDebordentLesFlottantsNeDonnentJamaisNaN) {
    // Large finite volumes whose sum leaves the float range, then a zero gain: inf × 0.
    Moteur m;
    m.gain_sons = 0.0;
    m.gain_retour = 0.0;
    // Each volume fits in a float, whose maximum is about 3.4e38, and so does the sum of three.
    // The fourth brings it to about 4e38 and overflows.
    for (int i = 0; i < 4; ++i) m.jouer(source(1e38), son_constant(16, 32767, -32768));
    const Bloc b = tourner(m, std::vector<float>(16, 0.5f));
    for (float x : b.cable) ASSERT_FLOAT_EQ(x, 0.5f);
    for (float x : b.casque) ASSERT_EQ(x, 0.0f);
}
