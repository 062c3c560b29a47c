// Number rules of the painters: an integer part is taken by truncation toward zero, and a value
// that is not a number (a NaN level, volume, flash or progress) counts as 0, since converting it
// to an integer would be undefined.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace tam_widgets {

// x, or 0.0 when x is NaN.
inline double fini(double x) { return std::isnan(x) ? 0.0 : x; }

// The integer part of x, truncated toward zero; NaN gives 0 and values beyond int are held at its ends.
inline int tronquer(double x) {
    if (std::isnan(x)) return 0;
    constexpr double bas = std::numeric_limits<int>::min();
    constexpr double haut = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(x), bas, haut));
}

// An alpha from a formula: its integer part, kept within 0 … 255.
inline int alpha(double x) { return std::clamp(tronquer(x), 0, 255); }

// x held within 0 … 1; NaN gives 0.
inline double borner01(double x) { return std::clamp(fini(x), 0.0, 1.0); }

} // namespace tam_widgets
