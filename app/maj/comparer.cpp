// Version comparison. Digit runs are compared as texts (leading zeros dropped, then the longer run
// is the greater, then digit by digit), so no run is too long to compare.
#include "app/maj/comparer.h"

#include <array>

namespace tam_maj {

namespace {

// The first four digit runs of `v`, without their leading zeros ("" stands for 0); positions that
// the text does not fill are 0.
std::array<std::string_view, 4> nums(std::string_view v) {
    std::array<std::string_view, 4> n{};
    std::size_t pris = 0;
    std::size_t i = 0;
    const auto chiffre = [&](std::size_t k) { return v[k] >= '0' && v[k] <= '9'; };
    while (pris < n.size() && i < v.size()) {
        if (!chiffre(i)) {
            ++i;
            continue;
        }
        std::size_t debut = i;
        while (i < v.size() && chiffre(i)) ++i;
        while (debut < i && v[debut] == '0') ++debut;
        n[pris++] = v.substr(debut, i - debut);
    }
    return n;
}

int comparer_nombre(std::string_view x, std::string_view y) {
    if (x.size() != y.size()) return x.size() > y.size() ? 1 : -1;
    const int c = x.compare(y);
    return c > 0 ? 1 : (c < 0 ? -1 : 0);
}

} // namespace

int comparer(std::string_view a, std::string_view b) {
    const auto na = nums(a);
    const auto nb = nums(b);
    for (std::size_t k = 0; k < na.size(); ++k) {
        if (const int c = comparer_nombre(na[k], nb[k]); c != 0) return c;
    }
    return 0;
}

} // namespace tam_maj
