// The take-over of the old sound list (see migration.h).
#include "library/migration.h"

#include "config/document_json.h"
#include "config/erreur.h"
#include "config/journal.h"
#include "config/texte.h"
#include "library/fichiers.h"
#include "library/lecture_meta.h"
#include "library/noms.h"

#include <system_error>

namespace tam_library {

namespace fs = std::filesystem;
using tam_config::Reglages;

namespace {

// A text field of an entry; a missing field, null or a value of another kind reads as "".
std::string texte_de(const Reglages& entree, std::string_view cle) {
    const Reglages* v = valeur(entree, cle);
    return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}

// The folder that holds the audio folder, from its absolute form.
fs::path dossier_de_base(const fs::path& racine) {
    std::error_code err;
    fs::path absolu = fs::absolute(racine, err).lexically_normal();
    // A path written with a "/" at its end has an empty last part after normalising. It is dropped
    // first, or parent_path would give the audio folder itself instead of the folder that holds
    // it.
    if (!absolu.has_filename()) absolu = absolu.parent_path();
    return absolu.parent_path();
}

bool est_fichier(const fs::path& p) {
    std::error_code err;
    return fs::is_regular_file(p, err) && !err;
}

std::string categorie_de(const Reglages& entree) {
    const std::string cat = nettoyer_nom(texte_de(entree, "categorie"));
    if (cat.empty()) return "Divers";
    // The folded text serves only for this comparison; a category that is kept retains its own
    // letter case.
    const std::string plie = tam_texte::plier(cat);
    if (plie == "général" || plie == "general") return "Divers";
    return cat;
}

} // namespace

int migrer_ancienne_config(Reglages& cfg, Bibliotheque& bib) {
    const Reglages* sons = valeur(cfg, "sons");
    // Leaving here changes nothing in `cfg`: a missing or empty list does not set "migre". The
    // flag is read by truthiness, so a stored 1 counts like true.
    if (sons == nullptr || !sons->is_array() || sons->empty() || est_vrai(valeur(cfg, "migre"))) return 0;
    // A copy: the records go into the same settings map, which may move its members meanwhile.
    const Reglages liste = *sons;

    const fs::path base = dossier_de_base(bib.racine);
    int n = 0;
    for (const Reglages& entree : liste) {
        if (!entree.is_object()) {
            tam_journal::diagnostic("Ancienne liste : entrée ignorée, ce n'est pas un objet : " +
                                    tam_config::texte_json_ligne(entree));
            continue;
        }
        fs::path src = texte_de(entree, "fichier");
        // A relative path is taken from the folder that holds the audio folder when an entry
        // exists there; otherwise it stays relative to the current directory. An empty field turns
        // into the base folder, which the regular-file test then drops.
        if (!src.is_absolute()) {
            std::error_code err;
            if (fs::exists(fs::symlink_status(base / src, err))) src = base / src;
        }
        if (!est_fichier(src)) continue;

        // The handler sits inside the loop, so an Erreur raised for one entry is logged and the
        // next entries are still taken.
        try {
            const fs::path dossier = bib.dossier_categorie(categorie_de(entree));
            // The extension comes from the source file, not from the listed name: "Rire" for
            // "x.mp3" asks for "Rire.mp3". A listed name that cleans to nothing falls back to the
            // source's base name.
            const auto [base_src, ext] = separer_extension(src.filename().string());
            std::string nom = nettoyer_nom(texte_de(entree, "nom"));
            if (nom.empty()) nom = base_src;
            const std::string copie = copier_vers(src, dossier, nom + ext);

            Reglages record = Reglages::object();
            const Reglages* volume = valeur(entree, "volume");
            record["volume"] = volume == nullptr ? VOL_DEFAUT : en_reel(volume).value_or(VOL_DEFAUT);
            if (const auto touche = en_texte_non_vide(valeur(entree, "touche"))) record["touche"] = *touche;
            // The key is built from the name copier_vers returns, not the one asked for, so that
            // the record matches the copy.
            bib.meta()[dossier.filename().string() + "/" + copie] = std::move(record);
            ++n;
        } catch (const tam_config::Erreur& e) {
            tam_journal::diagnostic("Ancienne liste : « " + nom_lisible(src.string()) + " » non copié : " + e.what());
        }
    }
    // Both are set after the loop whatever became of each entry, so a later call returns 0 at
    // once.
    cfg["migre"] = true;
    cfg["sons"] = Reglages::array();
    return n;
}

} // namespace tam_library
