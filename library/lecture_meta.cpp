// Readers of stored values (see lecture_meta.h).
#include "library/lecture_meta.h"

#include <cmath>
#include <limits>

namespace tam_library {

// The pointer returned aims into `v` itself, so it is good only while that object stays unchanged.
// The readers below take it as it is, null included, which lets a lookup be passed straight to
// them.
const Reglages* valeur(const Reglages& v, std::string_view cle) {
    if (!v.is_object()) return nullptr;
    const auto it = v.find(std::string(cle));
    return it == v.end() ? nullptr : &*it;
}

bool est_vrai(const Reglages* v) {
    if (v == nullptr) return false;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_number_integer()) return v->get<std::int64_t>() != 0;
    if (v->is_number_unsigned()) return v->get<std::uint64_t>() != 0;
    if (v->is_number_float()) return v->get<double>() != 0.0;
    // An integer beyond 64 bits is never zero.
    if (tam_config::chiffres_entier_long(*v)) return true;
    // Only emptiness counts for a text: "0" and "false" are both true.
    if (v->is_string()) return !v->get_ref<const std::string&>().empty();
    if (v->is_array() || v->is_object()) return !v->empty();
    return false;
}

std::optional<double> en_reel(const Reglages* v) {
    if (v == nullptr) return std::nullopt;
    return tam_config::reel_fini(*v);
}

std::optional<std::int64_t> en_entier(const Reglages* v) {
    if (v == nullptr) return std::nullopt;
    // Unsigned values are tested first because the JSON library's is_number_integer also answers
    // true for them. With the tests swapped, a stored 2^63 would come back negative instead of
    // being kept at 2^63 - 1.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        return static_cast<std::int64_t>(u > max ? max : u);
    }
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_float() || tam_config::chiffres_entier_long(*v)) {
        const double x = std::trunc(v->is_number_float() ? v->get<double>() : *tam_config::reel_fini(*v));
        // NaN has no integer form, while the infinities go on to the tests below and end at the
        // limits.
        if (std::isnan(x)) return std::nullopt;
        // 2^63 is exact as a double; anything at or beyond it is kept at the limit.
        if (x >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
        // The test is strict because -2^63 itself fits in 64 bits. After both limits the cast is
        // in range; outside it, the cast would be undefined.
        if (x < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(x);
    }
    return std::nullopt;
}

std::optional<std::string> en_texte_non_vide(const Reglages* v) {
    if (v == nullptr || !v->is_string()) return std::nullopt;
    const auto& texte = v->get_ref<const std::string&>();
    if (texte.empty()) return std::nullopt;
    return texte;
}

std::optional<Nombre> en_nombre(const Reglages* v) {
    if (v == nullptr) return std::nullopt;
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        // Such a value does not fit the integer alternative and becomes a double, which may round
        // it: 2^63 + 1 is kept as 2^63.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            return Nombre{static_cast<double>(u)};
        }
        return Nombre{static_cast<std::int64_t>(u)};
    }
    if (v->is_number_integer()) return Nombre{v->get<std::int64_t>()};
    if (const std::optional<double> x = tam_config::reel_fini(*v)) return Nombre{*x};
    return std::nullopt;
}

namespace {

int signe(bool moins, bool plus) { return moins ? -1 : (plus ? 1 : 0); }

// An integer against a real, exactly (a double cannot hold every 64-bit integer).
int comparer_entier_reel(std::int64_t i, double d) {
    // These two tests settle the reals outside the 64-bit range, which the cast below could not
    // take.
    if (d >= 9223372036854775808.0) return -1;
    if (d < -9223372036854775808.0) return 1;
    // Rounding down, not toward zero, keeps negative reals right. For i = -2 and d = -2.5, p is -3
    // and the result is 1; a plain cast would give p = -2 and call them equal. When i equals p, a
    // fractional part left in d makes the real the larger: 2 against 2.5 gives -1.
    const double plancher = std::floor(d);
    const auto p = static_cast<std::int64_t>(plancher);
    if (i < p) return -1;
    if (i > p) return 1;
    return d > plancher ? -1 : 0;
}

} // namespace

int comparer(const Nombre& a, const Nombre& b) {
    if (const auto* ia = std::get_if<std::int64_t>(&a)) {
        if (const auto* ib = std::get_if<std::int64_t>(&b)) return signe(*ia < *ib, *ia > *ib);
        return comparer_entier_reel(*ia, std::get<double>(b));
    }
    const double da = std::get<double>(a);
    // The operands are swapped for the helper, so its sign is turned round: 2.5 against 2 asks for
    // 2 against 2.5, gets -1 and returns 1.
    if (const auto* ib = std::get_if<std::int64_t>(&b)) return -comparer_entier_reel(*ib, da);
    const double db = std::get<double>(b);
    return signe(da < db, da > db);
}

} // namespace tam_library
