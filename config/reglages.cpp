// Loading, completing and saving the settings dictionary (see reglages.h).
#include "config/reglages.h"

#include "config/document_json.h"
#include "config/dossiers.h"
#include "config/erreur.h"
#include "config/fichier_atomique.h"
#include "config/journal.h"
#include "config/lecture_bornee.h"

#include <system_error>

namespace tam_config {

namespace fs = std::filesystem;

namespace {

// The settings file that was there at the last load but could not be used (not readable, not
// JSON, not an object, not a regular file, far too large): the first save keeps it aside before
// replacing it, so a hand edit gone wrong or a torn write never costs the user their records and
// profiles.
std::optional<fs::path> fichier_a_garder;
std::optional<std::string> raison_inutilisable;
// The journal line of the last unusable file: the same file loaded again (the language is read
// before the window loads the settings) is not told twice. A save that replaces it forgets it.
std::optional<std::string> deja_signale;

// The document of `chemin`; none when there is no file. An unusable file gives its reason.
std::optional<Reglages> lire_json(const fs::path& chemin, std::optional<std::string>& raison) {
    const FichierLu f = lire_fichier_borne(chemin);
    if (f.etat == FichierLu::Etat::absent) return std::nullopt;
    if (f.etat == FichierLu::Etat::inutilisable) {
        raison = f.raison;
        return std::nullopt;
    }
    std::optional<Reglages> lu = lire_document_json(f.contenu);
    if (!lu) raison = "ce n'est pas un document JSON lisible";
    else if (!lu->is_object()) raison = "il ne tient pas un objet JSON";
    return lu;
}

void garder_de_cote(const fs::path& chemin) {
    if (const auto copie = mettre_de_cote(chemin)) {
        tam_journal::diagnostic("Fichier de réglages illisible gardé sous « " + copie->string() +
                                " » avant d'être remplacé");
    }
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
    raison_inutilisable.reset();
    std::optional<Reglages> lu = lire_json(CONFIG(), raison_inutilisable);
    if (raison_inutilisable) {
        fichier_a_garder = CONFIG();
        const std::string ligne = "Fichier de réglages inutilisable « " + CONFIG().string() + " » (" +
                                  *raison_inutilisable + ") : le programme démarre sans ses réglages";
        if (deja_signale != ligne) tam_journal::diagnostic(ligne);
        deja_signale = ligne;
    }
    if (!lu) {
        std::optional<std::string> raison_ancien;
        lu = lire_json(CONFIG_ANCIEN(), raison_ancien);
    }
    Reglages cfg = (lu && lu->is_object()) ? std::move(*lu) : Reglages::object();
    for (const auto& [cle, valeur] : DEFAUT().items()) {
        if (!cfg.contains(cle)) cfg[cle] = valeur;
    }
    if (!cfg["meta"].is_object()) cfg["meta"] = Reglages::object();
    return cfg;
}

std::optional<std::string> reglages_inutilisables() { return raison_inutilisable; }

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
    deja_signale.reset();
}

} // namespace tam_config
