// Loading, completing and saving the settings dictionary (see reglages.h).
#include "config/reglages.h"

#include "config/document_json.h"
#include "config/dossiers.h"
#include "config/erreur.h"
#include "config/fichier_atomique.h"
#include "config/journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tam_config {

namespace fs = std::filesystem;

namespace {

// The settings file that was there at the last load but could not be used (not readable, not
// JSON, not an object): the first save keeps it aside before replacing it, so a hand edit gone
// wrong or a torn write never costs the user their records and profiles.
std::optional<fs::path> fichier_a_garder;

std::optional<Reglages> lire_json(const fs::path& chemin) {
    std::ifstream entree(chemin, std::ios::binary);
    if (!entree) return std::nullopt;
    std::ostringstream contenu;
    contenu << entree.rdbuf();
    if (entree.bad()) return std::nullopt;
    return lire_document_json(contenu.str());
}

// A free name beside `chemin` for the copy of an unusable file.
fs::path nom_de_cote(const fs::path& chemin) {
    fs::path candidat = chemin.string() + ".illisible";
    std::error_code err;
    for (int n = 2; fs::exists(fs::symlink_status(candidat, err)); ++n) {
        candidat = chemin.string() + ".illisible-" + std::to_string(n);
    }
    return candidat;
}

void garder_de_cote(const fs::path& chemin) {
    std::error_code err;
    if (!fs::is_regular_file(chemin, err)) return;
    const fs::path copie = nom_de_cote(chemin);
    // A second name for the same file costs nothing and works even when the file cannot be read;
    // for a linked settings file, a name for the file the link leads to, which the save replaces.
    if (::linkat(AT_FDCWD, chemin.c_str(), AT_FDCWD, copie.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        fs::copy_file(chemin, copie, fs::copy_options::none, err);
        if (err) {
            throw Erreur("Fichier de réglages illisible non remplacé : impossible de le garder sous « " +
                         copie.string() + " » (" + err.message() + ")");
        }
    }
    tam_journal::diagnostic("Fichier de réglages illisible gardé sous « " + copie.string() +
                            " » avant d'être remplacé");
}

} // namespace

const Reglages& DEFAUT() {
    static const Reglages defaut = [] {
        Reglages d = Reglages::object();
        d["langue"] = "fr";
        d["dessus"] = false;
        d["blocksize"] = 256;
        d["master"] = 0.8;
        d["gain_voix"] = 1.0;
        d["retour"] = 0.7;
        d["ptt"] = nullptr;
        d["ptt_delai"] = 150;
        d["ptt_maintien"] = 300;
        d["micro"] = nullptr;
        d["sortie"] = nullptr;
        d["casque"] = nullptr;
        d["dossier_audio"] = nullptr;
        d["dossier_audio_perso"] = false;
        d["tri"] = "az";
        d["vue"] = nullptr;
        d["genre"] = "H";
        d["nav_suivant"] = nullptr;
        d["nav_precedent"] = nullptr;
        d["nav_notif"] = true;
        d["nav_bip"] = true;
        d["roue_touche"] = "\u00b2";
        d["roue_fivem_seulement"] = false;
        d["meta"] = Reglages::object();
        return d;
    }();
    return defaut;
}

Reglages charger() {
    fichier_a_garder.reset();
    std::error_code err;
    std::optional<Reglages> lu = lire_json(CONFIG());
    if (!lu) {
        if (fs::is_regular_file(CONFIG(), err)) fichier_a_garder = CONFIG();
        lu = lire_json(CONFIG_ANCIEN());
    } else if (!lu->is_object()) {
        fichier_a_garder = CONFIG(); // it parses, but holds no settings
    }
    Reglages cfg = (lu && lu->is_object()) ? std::move(*lu) : Reglages::object();
    for (const auto& [cle, valeur] : DEFAUT().items()) {
        if (!cfg.contains(cle)) cfg[cle] = valeur;
    }
    if (!cfg["meta"].is_object()) cfg["meta"] = Reglages::object();
    return cfg;
}

void sauver(const Reglages& cfg) {
    const fs::path& fichier = CONFIG();
    std::error_code err;
    fs::create_directories(fichier.parent_path(), err);
    if (err) {
        throw Erreur("Dossier des réglages impossible à créer « " + fichier.parent_path().string() +
                     " » : " + err.message());
    }
    const std::string texte = texte_json(cfg);
    if (fichier_a_garder) {
        garder_de_cote(*fichier_a_garder);
        fichier_a_garder.reset();
    }
    ecrire_atomique(fichier, texte);
}

} // namespace tam_config
