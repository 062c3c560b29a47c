// Version comparison: digit runs as numbers of any length, at most four of them, anything else
// only a separator.
#include "app/maj/comparer.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

struct Cas {
    std::string_view a;
    std::string_view b;
    int attendu; // comparer(a, b); comparer(b, a) must give its opposite
};

constexpr Cas CAS[] = {
    {"1.10.0", "1.9.2", 1},
    {"1.0.2", "1.0.1", 1},
    {"2", "1.99.99.99", 1},
    {"1.0.0", "1.0.1", -1},
    {"1.0.1", "1.0.1", 0},
    {"1.0.1.0", "1.0.1", 0},
    {"release 1.0.1", "1.0.1", 0},
    {"1-2", "1.2 beta", 0},
    {"v007.2", "7.2", 0},
    {"1.00.02", "1.0.1", 1},
    {"1.0.1-rc2", "1.0.1", 1},
    {"1.0.1.0.9", "1.0.1", 0},
    {"1.0.1.1", "1.0.1", 1},
    {"", "0.0.0.0", 0},
    {"abc", "", 0},
    {"", "0.0.1", -1},
    // Runs far beyond any integer type compare by value.
    {"1.123456789012345678901234567890", "1.123456789012345678901234567889", 1},
    {"99999999999999999999", "100000000000000000000", -1},
    {"1.0000000000000000000000000000000000000002", "1.2", 0},
    // Only ASCII digits count: other scripts' digits are separators.
    {"1.\u0662", "1", 0},
    {"1.\uFF12", "1.0", 0},
};

TEST(Comparer, versions_compare_by_their_first_four_numbers_both_ways) {
    for (const Cas& c : CAS) {
        EXPECT_EQ(tam_maj::comparer(c.a, c.b), c.attendu) << '"' << c.a << "\" / \"" << c.b << '"';
        EXPECT_EQ(tam_maj::comparer(c.b, c.a), -c.attendu) << '"' << c.b << "\" / \"" << c.a << '"';
    }
}

} // namespace
