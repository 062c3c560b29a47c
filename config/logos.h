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

// True when the user's logo folder of `categorie` holds a logo `nom_fichier` (any picture
// extension, letter case aside, as the logo index reads them).
bool logo_existe(const std::string& categorie, const std::string& nom_fichier);

// The user's logos of a renamed category follow it: the folder `ancienne` takes the name
// `nouvelle`, or, when a folder of that name is there, each of its files goes into it unless a
// logo of the same name is there already (that one stays behind, as does the old folder then).
// Nothing is ever replaced. Failures raise tam_config::Erreur; what moved before stays moved.
void renommer_logos_categorie(const std::string& ancienne, const std::string& nouvelle);

} // namespace tam_config
