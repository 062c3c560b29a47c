// Where a category and a gender land in the audio folder. Category names compare without regard
// to case, as they always have: on a file system that tells "Police" from "police", a category
// given in another letter case still means the existing folder.
#pragma once

#include "library/constantes.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tam_library {

// The names of the entries of `parent` equal to `nom` after case folding (`nom` itself first when
// it is there, then the others in byte order). Names that are not UTF-8 are never equal.
std::vector<std::string> entrees_sans_casse(const std::filesystem::path& parent, std::string_view nom,
                                            bool dossiers_seulement);

// The existing folder of `parent` that `nom` names ignoring case, else `nom` itself.
std::string nom_de_dossier(const std::filesystem::path& parent, const std::string& nom);

struct Cible {
    std::string categorie;                  // the category folder's name
    std::optional<std::string> sous_dossier;  // the gender folder's name, when there is one
    std::filesystem::path chemin;           // where the files go
};

// The folder for a sound of `categorie` (cleaned by nettoyer_nom) and `genre`, creating nothing.
// A category that is empty once cleaned raises NomInvalide.
Cible cible_de(const std::filesystem::path& racine, std::string_view categorie, const Genre& genre);

} // namespace tam_library
