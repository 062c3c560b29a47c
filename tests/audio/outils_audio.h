// Test support for the audio unit: a source whose gain the test sets, decoded sounds built from a
// formula frame by frame, PortAudio opened for the length of a scope, and engine errors as failure
// messages show them.
#pragma once

#include "audio/moteur.h"
#include "audio/systeme_audio.h"
#include "audio/son_decode.h"
#include "audio/source.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace tam_audio {

// How a test's failure message shows an engine error: ("flux", "Invalid device").
inline void PrintTo(const ErreurMoteur& e, std::ostream* os) { *os << "(\"" << e.code << "\", \"" << e.detail << "\")"; }

} // namespace tam_audio

namespace tam_tests {

class SourceTest : public tam_audio::SourceAudio {
public:
    explicit SourceTest(double v = 1.0) : v_(v) {}
    double volume() const noexcept override { return v_.load(); }
    void definir(double v) { v_.store(v); }

private:
    std::atomic<double> v_;
};

inline std::shared_ptr<SourceTest> source(double volume = 1.0) { return std::make_shared<SourceTest>(volume); }

// n frames; `f(k, canal)` gives sample `canal` of frame k.
inline tam_audio::Decode son(std::size_t n, const std::function<std::int16_t(std::size_t, int)>& f) {
    std::vector<std::int16_t> s(n * 2);
    for (std::size_t k = 0; k < n; ++k) {
        s[k * 2] = f(k, 0);
        s[k * 2 + 1] = f(k, 1);
    }
    return tam_audio::faire_decode(std::move(s));
}

// n frames of one constant value on the left channel and another on the right.
inline tam_audio::Decode son_constant(std::size_t n, std::int16_t gauche, std::int16_t droite) {
    return son(n, [=](std::size_t, int c) { return c == 0 ? gauche : droite; });
}

// The device lists are read at a device refresh, so a test makes one once its test devices exist.
struct AppareilsLus {
    AppareilsLus() { tam_audio::rafraichir_audio(); }
    AppareilsLus(const AppareilsLus&) = delete;
    AppareilsLus& operator=(const AppareilsLus&) = delete;
};

} // namespace tam_tests
