// Test support: waiting for a condition instead of sleeping for a guessed time, so that a loaded
// machine makes a test slower, never wrong.
#pragma once

#include <chrono>
#include <thread>

namespace tam_tests {

// Polls `condition` every 10 ms; false when it still does not hold after `delai`.
template <class F>
bool attendre(F condition, std::chrono::milliseconds delai = std::chrono::seconds(10)) {
    const auto fin = std::chrono::steady_clock::now() + delai;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > fin) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace tam_tests
