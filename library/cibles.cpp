// Where a category and a gender land in the audio folder (see cibles.h).
#include "library/cibles.h"

#include "config/texte.h"
#include "library/erreurs.h"
#include "library/noms.h"

#include <algorithm>
#include <system_error>

namespace tam_library {

namespace fs = std::filesystem;

// The exact spelling is probed by path before the listing, so it is found even when `parent`
// cannot be listed. A listing that fails to open or breaks off ends the search without an error,
// and the names gathered so far are returned.
std::vector<std::string> entrees_sans_casse(const fs::path& parent, std::string_view nom, bool dossiers_seulement) {
    std::vector<std::string> trouves;
    const auto convient = [&](const fs::path& p) {
        // With folders only, links are followed, so a link to a folder counts as one; otherwise
        // the entry itself counts, even a link whose target is gone.
        std::error_code err;
        const auto etat = dossiers_seulement ? fs::status(p, err) : fs::symlink_status(p, err);
        if (err || !fs::exists(etat)) return false;
        return !dossiers_seulement || fs::is_directory(etat);
    };
    if (convient(parent / nom)) trouves.emplace_back(nom);
    const std::string plie = tam_texte::plier(nom);
    std::vector<std::string> autres;
    std::error_code err;
    for (fs::directory_iterator it(parent, err), fin; !err && it != fin; it.increment(err)) {
        const std::string n = it->path().filename().string();
        if (n == nom || !tam_texte::est_utf8_valide(n) || tam_texte::plier(n) != plie) continue;
        if (convient(it->path())) autres.push_back(n);
    }
    // Directory order is unspecified; sorting makes nom_de_dossier pick the same folder each time
    // when several differ only in case.
    std::sort(autres.begin(), autres.end());
    trouves.insert(trouves.end(), autres.begin(), autres.end());
    return trouves;
}

std::string nom_de_dossier(const fs::path& parent, const std::string& nom) {
    std::error_code err;
    if (fs::is_directory(parent / nom, err)) return nom;
    const auto trouves = entrees_sans_casse(parent, nom, true);
    return trouves.empty() ? nom : trouves.front();
}

Cible cible_de(const fs::path& racine, std::string_view categorie, const Genre& genre) {
    Cible c;
    const std::string propre = nettoyer_nom(categorie);
    if (propre.empty()) throw NomInvalide(std::string(categorie));
    // With a folder "Police" on a case-sensitive disk, "police" resolves to "Police" here, and the
    // gender folder is then looked up inside that one.
    c.categorie = nom_de_dossier(racine, propre);
    c.chemin = racine / c.categorie;
    if (const auto dossier = dossier_genre(genre)) {
        c.sous_dossier = nom_de_dossier(c.chemin, std::string(*dossier));
        c.chemin /= *c.sous_dossier;
    }
    return c;
}

} // namespace tam_library
