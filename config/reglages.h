// The settings dictionary: loaded once from "padboard_config.json" and completed with DEFAUT,
// changed in memory by the features that own its keys, and written back whole in an exact form.
// Readers of one setting never throw: a stored value of the wrong kind reads as its default while
// the map keeps what the file holds.
#pragma once

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tam_config {

// An ordered JSON object: members keep their insertion order, which is the file's order. Its
// storage moves on every insertion, so no reference or iterator into it is kept across one.
using Reglages = nlohmann::ordered_json;

// The 24 default settings, in the order missing keys are appended.
const Reglages& DEFAUT();

// Reads the settings file (then the older copy next to the program), completes it with DEFAUT and
// makes sure "meta" is an object. Never fails, never blocks and writes nothing: a settings file
// that cannot be used (see reglages_inutilisables) gives one journal line.
Reglages charger();

// Why the settings file found by the last charger() could not be used (not readable, not JSON,
// not a regular file, far too large); none when it was read or absent.
std::optional<std::string> reglages_inutilisables();

// Writes the whole map to the settings file through a temporary file that replaces it in one
// step. A file that existed but could not be used at the last load is first kept aside under a
// name of its own where that is safe (see mettre_de_cote); a link to anything but a regular file
// is never written through. Every failure is raised (tam_config::Erreur).
void sauver(const Reglages& cfg);

// The exact text of the settings file for `cfg` (one-space indent, members in map order,
// non-ASCII unescaped, no line end after the closing brace).
std::string texte_json(const Reglages& cfg);

// An integer that a file writes beyond the 64 bits of the JSON library's integers
// (18446744073709551616, or -1 followed by 29 zeros): the library would read it as a real and
// write it back as 1.8446744073709552e+19. It is kept instead as its digits, in a binary value of
// this subtype, written back as read, and read as the real it stands for.
inline constexpr std::uint8_t SOUS_TYPE_ENTIER_LONG = 0x6e;

// The digits (with a leading "-" when negative) of such an integer; none for any other value.
inline std::optional<std::string_view> chiffres_entier_long(const Reglages& v) {
    if (!v.is_binary()) return std::nullopt;
    const auto& octets = v.get_binary();
    if (!octets.has_subtype() || octets.subtype() != SOUS_TYPE_ENTIER_LONG) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(octets.data()), octets.size());
}

// A number as a finite real (an integer beyond 64 bits as the real nearest to it); none for any
// other kind, and for a number that is not finite.
inline std::optional<double> reel_fini(const Reglages& v) {
    if (const auto chiffres = chiffres_entier_long(v)) {
        double x = 0.0;
        // The reader keeps only integers within the reals: the conversion always succeeds.
        std::from_chars(chiffres->data(), chiffres->data() + chiffres->size(), x);
        return std::isfinite(x) ? std::optional<double>(x) : std::nullopt;
    }
    if (!v.is_number()) return std::nullopt;
    const double x = v.get<double>();
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

namespace detail {

template <class T>
std::optional<T> convertir(const Reglages& v);

template <>
inline std::optional<bool> convertir<bool>(const Reglages& v) {
    if (!v.is_boolean()) return std::nullopt;
    return v.get<bool>();
}

template <>
inline std::optional<std::int64_t> convertir<std::int64_t>(const Reglages& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return std::nullopt;
}

template <>
inline std::optional<int> convertir<int>(const Reglages& v) {
    const auto n = convertir<std::int64_t>(v);
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*n);
}

template <>
inline std::optional<double> convertir<double>(const Reglages& v) {
    return reel_fini(v);
}

template <>
inline std::optional<std::string> convertir<std::string>(const Reglages& v) {
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

// A text that may be none: null reads as "no text", a text as itself, anything else fails.
template <>
inline std::optional<std::optional<std::string>> convertir<std::optional<std::string>>(const Reglages& v) {
    if (v.is_null()) return std::optional<std::string>{};
    if (v.is_string()) return std::optional<std::string>{v.get<std::string>()};
    return std::nullopt;
}

} // namespace detail

// The value of `cle` in `cfg` as a T, or `defaut` when the key is missing or holds another kind.
// T is bool, int, std::int64_t, double, std::string or std::optional<std::string>.
template <class T>
T lire(const Reglages& cfg, std::string_view cle, const T& defaut) {
    if (!cfg.is_object()) return defaut;
    const auto it = cfg.find(std::string(cle));
    if (it == cfg.end()) return defaut;
    return detail::convertir<T>(*it).value_or(defaut);
}

// The same for a key of DEFAUT, whose default value stands in.
template <class T>
T lire(const Reglages& cfg, std::string_view cle) {
    const auto it = DEFAUT().find(std::string(cle));
    if (it == DEFAUT().end()) throw std::logic_error("clé sans valeur par défaut : " + std::string(cle));
    const auto defaut = detail::convertir<T>(*it);
    if (!defaut) throw std::logic_error("clé d'un autre genre : " + std::string(cle));
    return lire<T>(cfg, cle, *defaut);
}

} // namespace tam_config
