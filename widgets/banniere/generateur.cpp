// The reference Mersenne Twister and its draws (see generateur.h).
#include "widgets/banniere/generateur.h"

#include <bit>
#include <stdexcept>

namespace tam_widgets {

namespace {

constexpr int M = 397;
constexpr std::uint32_t MATRICE_A = 0x9908b0dfU;
constexpr std::uint32_t BIT_HAUT = 0x80000000U;
constexpr std::uint32_t BITS_BAS = 0x7fffffffU;

} // namespace

void Generateur::init_genrand(std::uint32_t s) {
    mt_[0] = s;
    for (int i = 1; i < N; ++i)
        mt_[i] = 1812433253U * (mt_[i - 1] ^ (mt_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
    // Marks the whole block as used up, so the first suivant() calls regenerer() before it reads a
    // word.
    mti_ = N;
}

Generateur::Generateur(std::uint32_t graine) {
    // init_by_array with a key of one word.
    init_genrand(19650218U);
    int i = 1;
    int j = 0;
    constexpr int longueur_cle = 1;
    for (int k = N; k > 0; --k) {
        mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1664525U)) + graine + static_cast<std::uint32_t>(j);
        ++i;
        if (++j >= longueur_cle) j = 0;
        // Each step reads the word before it, so at the wrap the last word is copied to slot 0 for
        // i = 1 to mix with. The 624 turns begin at 1 and leave i at 2, where the next loop
        // carries on.
        if (i >= N) {
            mt_[0] = mt_[N - 1];
            i = 1;
        }
    }
    for (int k = N - 1; k > 0; --k) {
        mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1566083941U)) - static_cast<std::uint32_t>(i);
        if (++i >= N) {
            mt_[0] = mt_[N - 1];
            i = 1;
        }
    }
    // A non-zero word whatever the seed: an all-zero state would regenerate itself as zeros for
    // ever.
    mt_[0] = 0x80000000U;
}

void Generateur::regenerer() {
    auto melange = [](std::uint32_t y) { return (y >> 1) ^ ((y & 1U) != 0 ? MATRICE_A : 0U); };
    int k = 0;
    // Works in place, so k must rise: these first 227 words mix with words of the old block, the
    // next loop with words already renewed.
    for (; k < N - M; ++k) mt_[k] = mt_[k + M] ^ melange((mt_[k] & BIT_HAUT) | (mt_[k + 1] & BITS_BAS));
    for (; k < N - 1; ++k) mt_[k] = mt_[k + (M - N)] ^ melange((mt_[k] & BIT_HAUT) | (mt_[k + 1] & BITS_BAS));
    mt_[N - 1] = mt_[M - 1] ^ melange((mt_[N - 1] & BIT_HAUT) | (mt_[0] & BITS_BAS));
    mti_ = 0;
}

std::uint32_t Generateur::suivant() {
    if (mti_ >= N) regenerer();
    std::uint32_t y = mt_[mti_++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680U;
    y ^= (y << 15) & 0xefc60000U;
    y ^= y >> 18;
    return y;
}

double Generateur::random() {
    const std::uint32_t a = suivant() >> 5;
    const std::uint32_t b = suivant() >> 6;
    // 27 high bits and 26 low bits make an integer below 2^53, so the quotient stays below 1. `a`
    // must be drawn before `b` to keep the sequence.
    return (a * 67108864.0 + b) / 9007199254740992.0;
}

std::uint32_t Generateur::below(std::uint32_t n) {
    if (n == 0) throw std::invalid_argument("Generateur::below(0)");
    // For n = 8, k is 4: draws run from 0 to 15, and 8 to 15 are drawn again, so one call may use
    // several outputs.
    const int k = std::bit_width(n);
    std::uint32_t r = 0;
    do {
        r = suivant() >> (32 - k);
    } while (r >= n);
    return r;
}

std::int64_t Generateur::randint(std::int64_t a, std::int64_t b) {
    // A difference of 0xffffffff would mean 2^32 values, a count that the cast below would turn
    // into 0.
    if (b < a || b - a >= std::int64_t{0xffffffff}) throw std::invalid_argument("Generateur::randint");
    return a + below(static_cast<std::uint32_t>(b - a + 1));
}

double Generateur::uniform(double a, double b) { return a + (b - a) * random(); }

} // namespace tam_widgets
