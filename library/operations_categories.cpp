// File operations on categories: the path of a sound, the category and gender folders, and the
// creation and renaming of a category folder (whose records follow it to the new name).
#include "library/bibliotheque.h"

#include "config/i18n.h"
#include "config/texte.h"
#include "library/cibles.h"
#include "library/erreurs.h"
#include "library/fichiers.h"
#include "library/noms.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <system_error>
#include <unordered_set>

namespace tam_library {

namespace fs = std::filesystem;
using tam_config::Reglages;

namespace {

bool existe(const fs::path& p) {
    std::error_code err;
    return fs::exists(fs::symlink_status(p, err));
}

} // namespace

fs::path Bibliotheque::chemin_de(std::string_view cle) const {
    // A key that does not come from a scan (a hand-edited profile, a drag from another program)
    // must not reach outside the audio folder.
    fs::path chemin = racine;
    std::size_t debut = 0;
    while (true) {
        const auto barre = cle.find('/', debut);
        const std::string_view partie = cle.substr(debut, barre == std::string_view::npos ? barre : barre - debut);
        if (partie.empty() || partie == "." || partie == "..") {
            throw ErreurFichier(tam_i18n::t("fic_cle_invalide", nom_lisible(cle)).toStdString());
        }
        chemin /= std::string(partie);
        if (barre == std::string_view::npos) return chemin;
        debut = barre + 1;
    }
}

fs::path Bibliotheque::dossier_categorie(std::string_view cat) const {
    const Cible c = cible_de(racine, cat, std::nullopt);
    creer_dossiers(c.chemin);
    return c.chemin;
}

std::string Bibliotheque::nom_categorie_valide(std::optional<std::string_view> nom) {
    std::string propre = nettoyer_nom(nom);
    propre.erase(0, propre.find_first_not_of("._ "));
    return tam_texte::strip(propre);
}

std::string Bibliotheque::creer_categorie(std::string_view nom) {
    const std::string propre = nom_categorie_valide(nom);
    if (propre.empty()) throw NomInvalide(propre);
    const std::string plie = tam_texte::plier(propre);
    for (const auto& c : categories) {
        if (tam_texte::plier(c) == plie) throw ExisteDeja(propre);
    }
    if (!entrees_sans_casse(racine, propre, false).empty()) throw ExisteDeja(propre);
    const fs::path dossier = racine / propre;
    std::error_code err;
    fs::create_directories(racine, err);
    if (::mkdir(dossier.c_str(), 0777) != 0) {
        const int e = errno;
        if (e == EEXIST) throw ExisteDeja(propre);
        echec_systeme(e, "fic_creer_dossier", dossier);
    }
    return propre;
}

std::string Bibliotheque::renommer_categorie(const std::string& ancien, std::string_view nouveau_) {
    const std::string nouveau = nom_categorie_valide(nouveau_);
    if (nouveau.empty()) throw NomInvalide(nouveau);
    if (nouveau == ancien) return ancien;
    const fs::path src = racine / ancien;
    const fs::path dst = racine / nouveau;
    // Only the same folder under a name in another letter case may stand at the target.
    const bool meme = meme_entree(src, dst);
    if (!meme) {
        if (existe(dst)) throw ExisteDeja(nouveau);
        for (const auto& n : entrees_sans_casse(racine, nouveau, false)) {
            if (!meme_entree(src, racine / n)) throw ExisteDeja(nouveau);
        }
    }

    sauver_meta();

    if (meme) {
        if (::rename(src.c_str(), dst.c_str()) != 0) echec_systeme(errno, "fic_renommer", src);
    } else {
        renommer_sans_remplacer(src, dst, nouveau);
    }

    const std::string prefixe = ancien + "/";
    Reglages& m = meta();
    std::vector<std::string> a_deplacer;
    for (auto it = m.begin(); it != m.end(); ++it) {
        if (it.key().starts_with(prefixe)) a_deplacer.push_back(it.key());
    }
    for (const auto& cle : a_deplacer) {
        Reglages record = std::move(m[cle]);
        m.erase(cle);
        m[nouveau + "/" + cle.substr(prefixe.size())] = std::move(record);
    }

    // The sounds are dropped now; the rescan builds them again under the new keys, where the
    // mark of a file that cannot be decoded follows them.
    std::unordered_set<std::string> retirees;
    for (const auto& s : sons) {
        if (!s->cle.starts_with(prefixe)) continue;
        retirees.insert(s->cle);
        _suivre(s->cle, nouveau + "/" + s->cle.substr(prefixe.size()));
    }
    sons.retirer(retirees);
    return nouveau;
}

fs::path Bibliotheque::dossier_cible(std::string_view categorie, const Genre& genre) const {
    const Cible c = cible_de(racine, categorie, genre);
    creer_dossiers(c.chemin);
    return c.chemin;
}

} // namespace tam_library
