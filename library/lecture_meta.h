// Readers of the values stored in per-sound records and in the old sound list, with the meaning
// the stored forms have always had: truthiness for flags, numbers read as reals or cut to integers.
// A value of the wrong kind (a hand-edited file) reads as the caller's default; nothing throws.
#pragma once

#include "config/reglages.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tam_library {

using tam_config::Reglages;

// A user order value as stored: an integer stays an integer, a real a real.
using Nombre = std::variant<std::int64_t, double>;

// The value under `cle` of an object, or null when `v` is not an object or lacks the key.
const Reglages* valeur(const Reglages& v, std::string_view cle);

// True, a non-zero number, a non-empty text, array or object; false for everything else.
bool est_vrai(const Reglages* v);
// A number as a real; none for any other kind.
std::optional<double> en_reel(const Reglages* v);
// A number as an integer, a fractional one cut toward zero (and kept within 64 bits).
std::optional<std::int64_t> en_entier(const Reglages* v);
// A non-empty text; none for the empty text and any other kind.
std::optional<std::string> en_texte_non_vide(const Reglages* v);
// An integer or a real, as stored; none for any other kind.
std::optional<Nombre> en_nombre(const Reglages* v);

// Exact comparison of two stored numbers (an integer against a real included): -1, 0 or 1.
int comparer(const Nombre& a, const Nombre& b);

} // namespace tam_library
