// Test support: waiting for a condition instead of sleeping for a guessed time, so that a loaded
// machine makes a test slower, never wrong.
#pragma once

#include <chrono>
#include <cstddef>
#include <thread>

namespace tam_tests {

// How long a wait lasts before it gives up: what an idle machine does in milliseconds (a sound
// server that starts, frames that reach a recording) may take tens of seconds on a loaded one.
// A test that passes never waits that long.
inline constexpr std::chrono::milliseconds DELAI_ATTENTE = std::chrono::seconds(60);

// Polls `condition` every 10 ms; false when it still does not hold after `delai`.
template <class F>
bool attendre(F condition, std::chrono::milliseconds delai = DELAI_ATTENTE) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Waits until what `compte` counts (frames recorded, callbacks run) has grown by `plus` from what
// it counts now; false when it has not after `delai`.
template <class F>
bool attendre_encore(F compte, std::size_t plus, std::chrono::milliseconds delai = DELAI_ATTENTE) {
    const std::size_t seuil = static_cast<std::size_t>(compte()) + plus;
    return attendre([&] { return static_cast<std::size_t>(compte()) >= seuil; }, delai);
}

} // namespace tam_tests
