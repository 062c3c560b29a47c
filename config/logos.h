// The user's own logo pictures: a picture chosen for a sound or a category tab is stored, scaled
// down when large, as a PNG file in the user's logo folder (one sub-folder per category); removing
// it lets the built-in logo show again.
#pragma once

#include <filesystem>
#include <string>

namespace tam_config {

// The longest side of a stored logo, in pixels; smaller pictures keep their size.
inline constexpr int COTE_MAX_LOGO = 512;

// Stores the picture `source` as logo folder / `categorie` / `nom_fichier` + ".png", in place of any
// logo of that name whatever its extension, and returns the written file's path. An unreadable
// picture raises tam_config::Erreur with `source` as message before anything is touched; a failed
// write raises it with the target's path and leaves the former logo in place.
std::filesystem::path enregistrer_logo(const std::filesystem::path& source, const std::string& categorie,
                                       const std::string& nom_fichier);

// Removes the user's logo `nom_fichier` of `categorie` with each picture extension; a file that is
// missing or cannot be removed is no failure.
void retirer_logo(const std::string& categorie, const std::string& nom_fichier);

} // namespace tam_config
