// Counting and importing dropped or chosen audio files and folders. A dropped folder's own name is
// not kept: its audio files land in the destination and its sub-folders are made again below it.
// The whole tree is listed before anything is copied, so an import into a folder inside its own
// source never copies its copies. Names that begin with a dot are left out, files and folders
// alike: the scan never shows them, so a copy would be counted and never seen.
#include "library/bibliotheque.h"

#include "config/journal.h"
#include "config/texte.h"
#include "library/fichiers.h"
#include "library/noms.h"

#include <unistd.h>

#include <system_error>

namespace tam_library {

namespace fs = std::filesystem;

namespace {

struct AImporter {
    fs::path source;
    fs::path sous_dossier;  // relative to the dropped folder; empty for its own files
};

void signaler_nom(const fs::path& chemin) {
    tam_journal::diagnostic("Nom ignoré, il n'est pas en UTF-8 : " + nom_lisible(chemin.string()));
}

bool fichier_ordinaire(const fs::path& p) {
    std::error_code err;
    return fs::is_regular_file(fs::status(p, err)) && !err;
}

bool cache(const std::string& nom) { return !nom.empty() && nom.front() == '.'; }

// Top down, folders in listing order, links to folders not followed; a folder that cannot be
// listed is skipped. Names that are not UTF-8 cannot become sound keys and are left out. Hidden
// audio files, and every audio file below a hidden folder (`dossier_cache` for the folders under
// one), are not listed: their names below `rel` go to `caches` when it is given.
void lister_arbre(const fs::path& dossier, const fs::path& rel, bool signaler, std::vector<AImporter>& sortie,
                  std::vector<std::string>* caches, bool dossier_cache = false) {
    std::vector<std::pair<fs::path, bool>> sous_dossiers;
    std::error_code err;
    for (fs::directory_iterator it(dossier, err), fin; !err && it != fin; it.increment(err)) {
        const fs::path& p = it->path();
        const std::string nom = p.filename().string();
        std::error_code e;
        const bool vrai_dossier = it->is_directory(e) && !it->is_symlink(e);
        if (!vrai_dossier && !(est_audio(nom) && fichier_ordinaire(p))) continue;
        if (!tam_texte::est_utf8_valide(nom)) {
            if (signaler) signaler_nom(p);
            continue;
        }
        const bool masque = dossier_cache || cache(nom);
        if (vrai_dossier) sous_dossiers.emplace_back(p, masque);
        else if (!masque) sortie.push_back({p, rel});
        else if (caches) caches->push_back((rel / nom).string());
    }
    for (const auto& [d, masque] : sous_dossiers)
        lister_arbre(d, rel / d.filename(), signaler, sortie, caches, masque);
}

bool lisible(const fs::path& p) { return ::access(p.c_str(), R_OK) == 0; }

bool est_dossier(const fs::path& p) {
    std::error_code err;
    return fs::is_directory(p, err) && !err;
}

} // namespace

int Bibliotheque::compter_audio(const std::vector<fs::path>& chemins) { return examiner_import(chemins).nb; }

BilanImport Bibliotheque::examiner_import(const std::vector<fs::path>& chemins) {
    BilanImport bilan;
    for (const auto& c : chemins) {
        std::error_code err;
        const fs::file_status etat = fs::status(c, err);
        if (err || !fs::exists(etat)) {
            bilan.illisibles.push_back(c);
            continue;
        }
        const std::string nom = c.filename().string();
        if (fs::is_directory(etat)) {
            fs::directory_iterator essai(c, err);
            if (err) {
                bilan.illisibles.push_back(c);
                continue;
            }
            // The dropped folder's own name is not kept, so it hides nothing.
            std::vector<AImporter> fichiers;
            lister_arbre(c, nom, false, fichiers, &bilan.caches);
            bilan.nb += static_cast<int>(fichiers.size());
        } else if (est_audio(nom) && fs::is_regular_file(etat)) {
            if (!lisible(c)) bilan.illisibles.push_back(c);
            else if (cache(nom)) bilan.caches.push_back(nom);
            else ++bilan.nb;
        }
    }
    return bilan;
}

int Bibliotheque::importer(const std::vector<fs::path>& chemins, std::string_view categorie, const Genre& genre) {
    const fs::path dest = dossier_cible(categorie, genre);
    int n = 0;
    for (const auto& src : chemins) {
        if (est_dossier(src)) {
            std::vector<AImporter> fichiers;
            lister_arbre(src, {}, true, fichiers, nullptr);
            for (const auto& f : fichiers) {
                const fs::path cible = f.sous_dossier.empty() ? dest : dest / f.sous_dossier;
                creer_dossiers(cible);
                copier_vers(f.source, cible, f.source.filename().string());
                ++n;
            }
            continue;
        }
        const std::string nom = src.filename().string();
        if (!est_audio(nom) || cache(nom) || !fichier_ordinaire(src)) continue;
        if (!tam_texte::est_utf8_valide(nom)) {
            signaler_nom(src);
            continue;
        }
        copier_vers(src, dest, nom);
        ++n;
    }
    return n;
}

} // namespace tam_library
