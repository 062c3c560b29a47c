// The seeded generator behind the irregular parts of the drawn night scene (stars, skyline,
// drips): the 32-bit Mersenne Twister in its reference form, seeded through init_by_array with a
// one-word key, and the draws built on its outputs. std::mt19937 seeds differently and the
// standard distributions consume other outputs, so the scene would change; hence this one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tam_widgets {

class Generateur {
public:
    // The generator for `graine`: init_by_array with the key [graine].
    explicit Generateur(std::uint32_t graine);

    // The next 32-bit output.
    std::uint32_t suivant();

    // A real in [0, 1) made of 53 bits of two outputs.
    double random();
    // An integer in [0, n): the top bits of one output, as many as n has, drawn again until below
    // n. n = 0 is a programming fault (std::invalid_argument).
    std::uint32_t below(std::uint32_t n);
    // An integer of [a, b], both ends included; a > b, or a range wider than 32 bits, is a
    // programming fault (std::invalid_argument).
    std::int64_t randint(std::int64_t a, std::int64_t b);
    // a + (b − a) × random().
    double uniform(double a, double b);
    // One element of `suite`, at the index below(N) gives.
    template <class T, std::size_t N>
    const T& choice(const std::array<T, N>& suite) {
        static_assert(N > 0);
        return suite[static_cast<std::size_t>(below(N))];
    }

private:
    static constexpr int N = 624;
    std::array<std::uint32_t, N> mt_{};
    int mti_ = N;

    void init_genrand(std::uint32_t s);
    void regenerer();
};

} // namespace tam_widgets
