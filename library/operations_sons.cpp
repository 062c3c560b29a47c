// File operations on one sound: renaming its file and moving it to another category or gender
// folder. The sound's record follows the new key at once; the caller's rescan builds the new Son.
#include "library/bibliotheque.h"

#include "library/cibles.h"
#include "library/erreurs.h"
#include "library/fichiers.h"
#include "library/noms.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace tam_library {

namespace fs = std::filesystem;
using tam_config::Reglages;

namespace {

void deplacer_record(Reglages& meta, const std::string& ancienne, const std::string& nouvelle) {
    const auto it = meta.find(ancienne);
    if (it == meta.end()) return;
    Reglages record = std::move(*it);
    meta.erase(ancienne);
    meta[nouvelle] = std::move(record);
}

} // namespace

void Bibliotheque::_suivre(const std::string& ancienne, const std::string& nouvelle) {
    Suite suite{ancienne};
    if (const auto it = suites_.find(ancienne); it != suites_.end()) {
        suite = std::move(it->second);
        suites_.erase(it);
    } else if (const PtrSon s = sons.trouver(ancienne)) {
        suite.illisible = s->illisible();
    }
    // Back under the key the scan knows: its sound is still there.
    if (suite.ancienne != nouvelle) suites_[nouvelle] = std::move(suite);
}

std::string Bibliotheque::renommer(const std::string& cle, std::string_view nouveau_nom) {
    const std::string nouveau = nom_fichier_valide(nouveau_nom);
    if (nouveau.empty()) throw NomInvalide(std::string(nouveau_nom));

    const fs::path chemin = chemin_de(cle);
    const std::string ext = separer_extension(chemin.filename().string()).second;
    const std::string nom_fichier = nouveau + ext;
    const fs::path dest = chemin.parent_path() / nom_fichier;

    if (dest != chemin) {
        // A name in another letter case only may be taken by the file itself (a file system that
        // does not tell case apart); any other file there is never replaced.
        if (meme_entree(chemin, dest)) {
            if (::rename(chemin.c_str(), dest.c_str()) != 0) echec_systeme(errno, "fic_renommer", chemin);
        } else {
            renommer_sans_remplacer(chemin, dest, nom_fichier);
        }
    }

    const auto barre = cle.rfind('/');
    const std::string nouvelle = barre == std::string::npos ? nom_fichier : cle.substr(0, barre) + "/" + nom_fichier;
    if (nouvelle != cle) {
        deplacer_record(meta(), cle, nouvelle);
        _suivre(cle, nouvelle);
    }
    return nouvelle;
}

std::string Bibliotheque::deplacer(const std::string& cle, std::string_view categorie, const Genre& genre_) {
    const Genre genre = (genre_ && *genre_ == GARDER) ? genre_de_cle(cle) : genre_;
    const fs::path chemin = chemin_de(cle);
    const Cible cible = cible_de(racine, categorie, genre);

    std::error_code err;
    if (fs::equivalent(chemin.parent_path(), cible.chemin, err) && !err) return cle;

    // Created only now that a move follows.
    creer_dossiers(cible.chemin);
    const std::string nom = deplacer_vers(chemin, cible.chemin, chemin.filename().string());

    std::string nouvelle = cible.categorie + "/";
    if (cible.sous_dossier) nouvelle += *cible.sous_dossier + "/";
    nouvelle += nom;
    if (nouvelle != cle) {
        deplacer_record(meta(), cle, nouvelle);
        _suivre(cle, nouvelle);
    }
    return nouvelle;
}

} // namespace tam_library
