// The sound record: reading it from its per-sound record, writing it back, its colour and icon.
#include "library/son.h"

#include "config/texte.h"
#include "library/icones_son.h"
#include "library/noms.h"

namespace tam_library {

namespace {

// Takes what follows the last slash, or the whole string when there is none, so a dot in a folder
// name never reaches the extension split.
std::string nom_de(std::string_view chemin) {
    const auto barre = chemin.rfind('/');
    const std::string_view fichier = barre == std::string_view::npos ? chemin : chemin.substr(barre + 1);
    return separer_extension(fichier).first;
}

std::optional<Couleur> lire_couleur(const Reglages* v) {
    // Only three integers from 0 to 255 make a colour; anything else leaves the category colour.
    if (v == nullptr || !v->is_array() || v->size() != 3) return std::nullopt;
    int rgb[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& c = (*v)[i];
        if (!c.is_number_integer()) return std::nullopt;
        // The range is checked in 64 bits before narrowing: 4294967297 is refused here, whereas
        // cast to int first it could pass as 1.
        const auto n = c.get<std::int64_t>();
        if (n < 0 || n > 255) return std::nullopt;
        rgb[i] = static_cast<int>(n);
    }
    return Couleur{rgb[0], rgb[1], rgb[2]};
}

// Slot 0 is a valid slot, so absence is told by an empty optional, never by a zero.
std::optional<int> lire_roue(const Reglages* v) {
    if (v == nullptr || !v->is_number_integer()) return std::nullopt;
    const auto n = v->get<std::int64_t>();
    if (n < 0 || n >= NB_TOTAL_ROUE) return std::nullopt;
    return static_cast<int>(n);
}

// A trim element: null gives none, a number its value; anything else makes the trim unreadable.
bool lire_borne(const Reglages& e, std::optional<double>& borne) {
    if (e.is_null()) {
        borne.reset();
        return true;
    }
    const auto x = en_reel(&e);
    if (!x) return false;
    borne = *x;
    return true;
}

// Keeps the kind of number held: an integer 3 is written as 3, not as 3.0.
Reglages nombre_json(const Nombre& n) {
    if (const auto* i = std::get_if<std::int64_t>(&n)) return *i;
    return std::get<double>(n);
}

Reglages borne_json(const std::optional<double>& borne) {
    if (!borne) return nullptr;
    return tam_texte::arrondir(*borne, 3);
}

} // namespace

// The colon keeps the two numbers apart: 12 and 3 give "12:3", 1 and 23 give "1:23".
std::string signature_fichier(std::int64_t taille, std::int64_t mtime) {
    return std::to_string(taille) + ":" + std::to_string(mtime);
}

// Incremented before it is returned, so the first id is 1. The counter is a plain integer without
// a lock: sounds must not be constructed on two threads at once.
std::uint64_t Son::suivant() { return ++_compteur; }

// Members are initialised in the order the class declares them. `nom` must come before
// `recherche`, which reads it, and before `chemin_`, which moves `chemin_fichier` away.
Son::Son(std::string cle_, std::string chemin_fichier, std::string categorie_, std::int64_t taille_,
         std::int64_t temps, const Reglages& meta)
    : id(suivant()),
      cle(std::move(cle_)),
      categorie(std::move(categorie_)),
      nom(nom_de(chemin_fichier)),
      taille(taille_),
      recherche(tam_texte::plier_recherche(nom + " " + categorie)),
      genre(genre_de_cle(cle)),
      chemin_(std::move(chemin_fichier)),
      mtime_(temps),
      volume_(en_reel(valeur(meta, "volume")).value_or(VOL_DEFAUT)) {
    touche = en_texte_non_vide(valeur(meta, "touche"));
    couleur = lire_couleur(valeur(meta, "couleur"));
    icone = en_texte_non_vide(valeur(meta, "icone"));
    favori = est_vrai(valeur(meta, "favori"));
    epingle = est_vrai(valeur(meta, "epingle"));
    utilisations = en_entier(valeur(meta, "utilisations")).value_or(0);
    dernier = en_reel(valeur(meta, "dernier")).value_or(0.0);
    ajoute = en_reel(valeur(meta, "ajoute")).value_or(0.0);
    roue = lire_roue(valeur(meta, "roue"));
    ordre = en_nombre(valeur(meta, "ordre"));

    const Reglages* coupe = valeur(meta, "coupe");
    if (coupe == nullptr || coupe->is_null() || (coupe->is_array() && coupe->empty())) return;
    // Elements past the second are ignored. The first bound may already be stored when the second
    // proves unreadable, as in [1.5, "x"], so both are cleared: a trim is taken whole or not at
    // all.
    if (!coupe->is_array() || coupe->size() < 2 || !lire_borne((*coupe)[0], debut) ||
        !lire_borne((*coupe)[1], fin)) {
        debut.reset();
        fin.reset();
    }
}

Couleur Son::couleur_effective() const {
    return couleur ? *couleur : couleur_categorie(categorie);
}

const QCollatorSortKey& Son::cle_nom(const tam_texte::Collation& collation) const {
    // Collations are compared by address, not by content. The returned reference points into the
    // cache, so a later call with another collation changes what it shows.
    if (!cle_nom_ || collation_cle_ != &collation) {
        cle_nom_ = collation.cle(nom);
        collation_cle_ = &collation;
    }
    return *cle_nom_;
}

std::string Son::icone_effective() const {
    if (icone && !icone->empty()) return *icone;
    // Read before the icon is chosen: if the index changes meanwhile, the older number is stored
    // and the next call chooses again.
    const std::uint64_t generation = generation_logos();
    if (icone_auto_ && generation_icone_ == generation) return *icone_auto_;
    std::vector<std::string> sous_dossiers;
    // Collects only the folders between category and file name: "A/b/c/x.mp3" gives b and c,
    // "A/x.mp3" gives none.
    std::size_t debut_partie = cle.find('/');
    while (debut_partie != std::string::npos) {
        const auto barre = cle.find('/', debut_partie + 1);
        if (barre == std::string::npos) break;
        sous_dossiers.push_back(cle.substr(debut_partie + 1, barre - debut_partie - 1));
        debut_partie = barre;
    }
    icone_auto_ = icone_auto(categorie, nom, sous_dossiers);
    generation_icone_ = generation;
    return *icone_auto_;
}

// Fields at their default are left out, since the constructor restores the same value for a
// missing key.
Reglages Son::vers_meta() const {
    Reglages r = Reglages::object();
    r["sig"] = signature_fichier(taille, mtime());
    // Written even when 0.0: the scan fills a missing "ajoute" with the file's creation time.
    r["ajoute"] = ajoute;
    r["volume"] = tam_texte::arrondir(volume(), 3);
    if (touche && !touche->empty()) r["touche"] = *touche;
    if (couleur) r["couleur"] = Reglages::array({couleur->r, couleur->g, couleur->b});
    if (icone && !icone->empty()) r["icone"] = *icone;
    if (favori) r["favori"] = true;
    if (epingle) r["epingle"] = true;
    if (utilisations != 0) r["utilisations"] = utilisations;
    if (dernier != 0.0) r["dernier"] = dernier;
    if (roue) r["roue"] = *roue;
    if (ordre) r["ordre"] = nombre_json(*ordre);
    // One bound is enough to write both places, as the constructor refuses fewer than two: an end
    // alone at 12.5 gives [null, 12.5].
    if (debut || fin) r["coupe"] = Reglages::array({borne_json(debut), borne_json(fin)});
    return r;
}

} // namespace tam_library
