// Offering the base sounds once each, and the record of what was offered (see pack_base.h).
#include "config/pack_base.h"

#include "config/constantes.h"
#include "config/copie_fichier.h"
#include "config/document_json.h"
#include "config/dossiers.h"
#include "config/erreur.h"
#include "config/fichier_atomique.h"
#include "config/journal.h"
#include "config/lecture_bornee.h"
#include "config/reglages.h"
#include "config/texte.h"

#include <algorithm>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace tam_config {

namespace fs = std::filesystem;

namespace {

// Relative paths of base sounds, "/" between folders. A std::set of std::string sorts them by
// their UTF-8 bytes, the order in which the record lists them.
using Entrees = std::set<std::string>;

bool est_son(const fs::path& fichier) {
    const std::string nom = tam_texte::minuscules(fichier.filename().string());
    return std::any_of(EXT_AUDIO.begin(), EXT_AUDIO.end(), [&](std::string_view ext) {
        return nom.size() >= ext.size() && nom.compare(nom.size() - ext.size(), ext.size(), ext) == 0;
    });
}

// The record's entries; a missing, unreadable or malformed record offers nothing. Members of
// "fichiers" that are not texts are left out. A record that is no regular file (a pipe is never
// opened, a device never read), or far too large, is told in the journal; the write of the record
// then refuses to replace what is not a regular file.
Entrees lire_suivi() {
    Entrees offertes;
    const FichierLu f = lire_fichier_borne(SUIVI_PACK());
    if (f.etat == FichierLu::Etat::inutilisable) {
        tam_journal::diagnostic("Suivi du pack de base inutilisable « " + SUIVI_PACK().string() + " » (" + f.raison +
                                ")");
    }
    if (f.etat != FichierLu::Etat::lu) return offertes;
    const std::optional<Reglages> suivi = lire_document_json(f.contenu);
    if (!suivi || !suivi->is_object()) return offertes;
    const auto it = suivi->find("fichiers");
    if (it == suivi->end() || !it->is_array()) return offertes;
    for (const auto& valeur : *it) {
        if (valeur.is_string()) offertes.insert(valeur.get<std::string>());
    }
    return offertes;
}

void ecrire_suivi(const Entrees& entrees) {
    std::error_code err;
    fs::create_directories(DATA(), err);
    if (err) throw Erreur("Dossier impossible à créer « " + DATA().string() + " » : " + err.message());
    Reglages suivi = Reglages::object();
    suivi["fichiers"] = Reglages::array();
    for (const std::string& e : entrees) suivi["fichiers"].push_back(e);
    ecrire_atomique(SUIVI_PACK(), texte_json(suivi));
}

// A folder of the pack that this user may not read (a pack built by another user, a copy that
// lost its rights): its sounds are never offered, and the journal says why.
void signaler_illisible(const fs::path& dossier, const std::error_code& err) {
    tam_journal::diagnostic("Pack de base illisible « " + dossier.string() + " » : " + err.message() +
                            " ; ses sons ne sont pas proposés");
}

// Every file below `racine`, folder by folder from the top: a folder's own files, then each of its
// sub-folders in turn. Folders that cannot be listed are skipped with a journal line; links to
// folders are not followed.
void parcourir(const fs::path& dossier, std::vector<fs::path>& fichiers) {
    std::error_code err;
    fs::directory_iterator it(dossier, err);
    if (err) {
        signaler_illisible(dossier, err);
        return;
    }
    std::vector<fs::path> sous_dossiers;
    for (const fs::directory_iterator fin; it != fin; it.increment(err)) {
        if (err) {
            signaler_illisible(dossier, err);
            break;
        }
        const fs::directory_entry& entree = *it;
        std::error_code e;
        if (entree.is_symlink(e)) {
            if (!entree.is_directory(e)) fichiers.push_back(entree.path());
        } else if (entree.is_directory(e)) {
            sous_dossiers.push_back(entree.path());
        } else {
            fichiers.push_back(entree.path());
        }
    }
    for (const fs::path& sous : sous_dossiers) parcourir(sous, fichiers);
}

} // namespace

int synchroniser_pack_base(const std::optional<fs::path>& dest) {
    if (!dest || dest->empty()) return 0;
    std::error_code err;
    const fs::path& pack = PACK_BASE();
    if (!fs::is_directory(pack, err)) {
        // No pack beside the program is no fault; one that cannot even be looked at is.
        if (err && err != std::errc::no_such_file_or_directory && err != std::errc::not_a_directory)
            signaler_illisible(pack, err);
        return 0;
    }
    if (meme_dossier(*dest, pack)) return 0;

    const Entrees offertes = lire_suivi();
    Entrees a_garder = offertes;
    int compte = 0;

    std::vector<fs::path> fichiers;
    parcourir(pack, fichiers);
    for (const fs::path& fichier : fichiers) {
        if (!est_son(fichier)) continue;
        // On this system "/" is the only separator; a "\" is part of a file's name.
        const std::string relatif = fichier.lexically_relative(pack).generic_string();
        if (!tam_texte::est_utf8_valide(relatif)) {
            tam_journal::diagnostic("Son de base ignoré (nom qui n'est pas de l'UTF-8) : " + relatif);
            continue;
        }
        if (offertes.contains(relatif)) continue;
        const fs::path destination = *dest / fs::path(relatif);
        try {
            std::error_code e;
            if (!fs::exists(fs::symlink_status(destination, e))) {
                fs::create_directories(destination.parent_path(), e);
                if (e) {
                    throw Erreur("Dossier impossible à créer « " + destination.parent_path().string() +
                                 " » : " + e.message());
                }
                // False when a file appeared there meanwhile: it is the user's, and kept.
                if (copier_sans_remplacer(fichier, destination)) ++compte;
            }
            a_garder.insert(relatif);
        } catch (const std::exception& ex) {
            tam_journal::diagnostic("Son de base non copié (" + relatif + ") : " + ex.what());
        }
    }

    if (a_garder != offertes) {
        try {
            ecrire_suivi(a_garder);
        } catch (const std::exception& ex) {
            tam_journal::diagnostic(std::string("Suivi du pack de base non enregistré : ") + ex.what());
        }
    }
    return compte;
}

} // namespace tam_config
