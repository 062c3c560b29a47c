// Counting and importing dropped or chosen audio files and folders. A dropped folder's own name is
// not kept: its audio files land in the destination and its sub-folders are made again below it.
// The whole tree is listed before anything is copied, so an import into a folder inside its own
// source never copies its copies.
#include "library/bibliotheque.h"

#include "config/journal.h"
#include "config/texte.h"
#include "library/fichiers.h"
#include "library/noms.h"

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

// Top down, folders in listing order, links to folders not followed; a folder that cannot be
// listed is skipped. Names that are not UTF-8 cannot become sound keys and are left out.
void lister_arbre(const fs::path& dossier, const fs::path& rel, bool signaler, std::vector<AImporter>& sortie) {
    std::vector<fs::path> sous_dossiers;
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
        if (vrai_dossier) sous_dossiers.push_back(p);
        else sortie.push_back({p, rel});
    }
    for (const auto& d : sous_dossiers) lister_arbre(d, rel / d.filename(), signaler, sortie);
}

bool est_dossier(const fs::path& p) {
    std::error_code err;
    return fs::is_directory(p, err) && !err;
}

} // namespace

int Bibliotheque::compter_audio(const std::vector<fs::path>& chemins) {
    int n = 0;
    for (const auto& c : chemins) {
        if (est_dossier(c)) {
            std::vector<AImporter> fichiers;
            lister_arbre(c, {}, false, fichiers);
            n += static_cast<int>(fichiers.size());
        } else if (est_audio(c.filename().string())) {
            ++n;
        }
    }
    return n;
}

int Bibliotheque::importer(const std::vector<fs::path>& chemins, std::string_view categorie, const Genre& genre) {
    const fs::path dest = dossier_cible(categorie, genre);
    int n = 0;
    for (const auto& src : chemins) {
        if (est_dossier(src)) {
            std::vector<AImporter> fichiers;
            lister_arbre(src, {}, true, fichiers);
            for (const auto& f : fichiers) {
                const fs::path cible = f.sous_dossier.empty() ? dest : dest / f.sous_dossier;
                creer_dossiers(cible);
                copier_vers(f.source, cible, f.source.filename().string());
                ++n;
            }
            continue;
        }
        const std::string nom = src.filename().string();
        if (!est_audio(nom) || !fichier_ordinaire(src)) continue;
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
