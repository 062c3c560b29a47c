// Fixed values of the sound library: audio extensions, view identifiers, the wheel's size, gender
// codes and their folder names, the default volume, the length of the recent list and the eight
// category colours.
#pragma once

#include "config/constantes.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace tam_library {

// Audio extensions, lower case, in this order.
inline constexpr std::array<std::string_view, 4> EXT = tam_config::EXT_AUDIO;

// View identifiers; any other view is a category name (no category begins with "_").
inline constexpr std::string_view FAV = "__fav__";
inline constexpr std::string_view REC = "__rec__";
inline constexpr std::string_view ROUE = "__roue__";

inline constexpr int NB_CASES_ROUE = 8;
inline constexpr int NB_PAGES_ROUE = 3;
inline constexpr int NB_TOTAL_ROUE = NB_CASES_ROUE * NB_PAGES_ROUE;

// A gender value is FEMME, HOMME or none (a common sound, meant for both).
inline constexpr std::string_view FEMME = "F";
inline constexpr std::string_view HOMME = "H";
using Genre = std::optional<std::string>;

// The gender argument of a move that keeps the gender the sound's folders give it.
inline constexpr std::string_view GARDER = "garder";

// Gender sub-folders that the library creates for gendered imports and moves.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 2> DOSSIER_GENRE = {{
    {FEMME, "Femme"},
    {HOMME, "Homme"},
}};

inline constexpr std::array<std::string_view, 7> _MOTS_FEMME = {
    "femme", "femmes", "woman", "women", "female", "fille", "filles"};
inline constexpr std::array<std::string_view, 9> _MOTS_HOMME = {
    "homme", "hommes", "man", "men", "male", "garcon", "garcons", "garçon", "garçons"};
// Folder names that give a sound its gender, compared case-folded and stripped; FEMME first.
inline constexpr std::array<std::pair<std::string_view, std::span<const std::string_view>>, 2> _MOTS_GENRE = {{
    {FEMME, _MOTS_FEMME},
    {HOMME, _MOTS_HOMME},
}};

inline constexpr double VOL_DEFAUT = 0.8;
inline constexpr std::size_t MAX_RECENTS = 40;

struct Couleur {
    int r = 0;
    int g = 0;
    int b = 0;
    friend bool operator==(const Couleur&, const Couleur&) = default;
};

inline constexpr std::array<Couleur, 8> PALETTE = {{
    {255, 70, 110},
    {255, 190, 40},
    {60, 160, 255},
    {180, 100, 255},
    {40, 220, 210},
    {255, 120, 50},
    {255, 150, 220},
    {150, 230, 90},
}};

} // namespace tam_library
