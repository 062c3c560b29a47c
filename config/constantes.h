// Fixed names of the product: its name, its version, the update address and the file extensions
// it recognises. Header-only, so that every unit (the journal included) can read them.
#pragma once

#include <array>
#include <string_view>

namespace tam_config {

inline constexpr std::string_view NOM_APP = "Tambrel";
inline constexpr std::string_view VERSION = "1.0.1";
// Where the update check reads the update file (an HTTPS address whose path is "/version.json").
// Empty while no download server publishes one: the check then says it is not configured.
inline constexpr std::string_view URL_MISE_A_JOUR = "";
inline constexpr std::array<std::string_view, 4> IMG_EXT = {".png", ".jpg", ".jpeg", ".webp"};
inline constexpr std::array<std::string_view, 4> EXT_AUDIO = {".mp3", ".wav", ".ogg", ".flac"};

} // namespace tam_config
