// Test support: reading a stereo recording (float frames, channels interleaved) of a test device
// for frames of a known value.
#pragma once

#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

namespace tam_tests {

struct Trame {
    float g, d;
};

// Whether frame k of the recording `r` is `t`.
inline bool egale(const std::vector<float>& r, std::size_t k, Trame t) {
    return std::fabs(r[k * 2] - t.g) < 1e-5f && std::fabs(r[k * 2 + 1] - t.d) < 1e-5f;
}

// The runs of consecutive frames equal to `t` in a stereo recording: (first frame, length).
inline std::vector<std::pair<std::size_t, std::size_t>> series(const std::vector<float>& r, Trame t) {
    std::vector<std::pair<std::size_t, std::size_t>> s;
    const std::size_t n = r.size() / 2;
    for (std::size_t k = 0; k < n;) {
        if (!egale(r, k, t)) {
            ++k;
            continue;
        }
        std::size_t fin = k;
        while (fin < n && egale(r, fin, t)) ++fin;
        s.emplace_back(k, fin - k);
        k = fin;
    }
    return s;
}

} // namespace tam_tests
