// A sound tile dropped on a tab: on a category tab its file moves into that category (keeping its
// gender folder, under a free name, its settings following it), on Favourites it becomes a
// favourite. The drop carries only a sound key: a key that names no sound of the library, and a
// drop on the sound's own category or on a category that is gone, change nothing.
#include "app/fenetre/fenetre.h"
#include "app/soundboard/dialogues_page.h"

#include "config/erreur.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "library/noms.h"

#include <algorithm>

namespace tambrel {

using tam_i18n::t;

void Fenetre::deplacer_son_vers(const QString& cle, const std::string& categorie) {
    const tam_library::PtrSon son = bib->sons.trouver(cle.toStdString());
    const auto& cats = bib->categories;
    if (!son || son->categorie == categorie || std::find(cats.begin(), cats.end(), categorie) == cats.end()) return;

    // A hotkey that a sound of the destination already answers (for a compatible gender) would
    // play two sounds: the moved one loses it, once the move has succeeded.
    std::optional<std::string> touche_perdue;
    if (son->touche && !son->touche->empty()) {
        const auto it = bib->par_cat.find(categorie);
        if (it != bib->par_cat.end() && std::any_of(it->second.begin(), it->second.end(), [&](const tam_library::PtrSon& s) {
                return s->touche == son->touche && tam_library::genres_compatibles(s->genre, son->genre);
            }))
            touche_perdue = son->touche;
    }
    retirer_du_mix(son);

    // The record follows the file: it must hold the sound's present state before the move.
    tam_config::Reglages record = son->vers_meta();
    if (touche_perdue) record.erase("touche");
    bib->meta()[son->cle] = std::move(record);
    std::string nouvelle;
    try {
        nouvelle = bib->deplacer(son->cle, categorie);
    } catch (const tam_config::Erreur& e) {
        bib->meta()[son->cle] = son->vers_meta();
        dialogues_page()->avertir(this, t("err_operation", e.what()));
        return;
    }
    renommer_cle_profils(son->cle, nouvelle);
    // The sound keeps its automatic logo in its new category; a copy that fails does not stop it.
    copier_logo_vers(*son, nouvelle);
    if (touche_perdue) son->touche.reset();
    // The rescan writes where the sound went.
    apres_scan(bib->scanner());
    if (touche_perdue) log(t("son_deplace_touche", tam_texte::majuscules(*touche_perdue), categorie));
    sauver();
}

void Fenetre::son_vers_favoris(const QString& cle) {
    const tam_library::PtrSon son = bib->sons.trouver(cle.toStdString());
    if (!son || son->favori) return;
    son->favori = true;
    log(t("son_favori", son->nom));
    rafraichir_grille();
    planifier_sauvegarde();
}

} // namespace tambrel
