// What the soundboard page shows: the lists of the current view (with the gender filter, the
// search across the whole library and the sort), handed to the tile grid with the message of an
// empty grid; the handlers that change one of those inputs and refresh; and opening the audio
// folder. A search never changes the view's own list, from which hotkeys and navigation play.
#include "app/fenetre/fenetre.h"
#include "app/soundboard/affichage.h"

#include "config/i18n.h"
#include "config/texte.h"
#include "library/constantes.h"

#include <QSignalBlocker>

#include <algorithm>

namespace tambrel {

using tam_i18n::t;
using tam_library::PtrSon;

namespace {

// The sounds the preloader decodes first, in the order shown.
constexpr std::size_t PRECHARGES = 120;

// The match is exact and case-sensitive; the wheel, favourites and recent views count as
// categories only if the library lists one under the same name.
bool est_categorie(const tam_library::Bibliotheque& bib, std::string_view nom) {
    return std::find(bib.categories.begin(), bib.categories.end(), nom) != bib.categories.end();
}

} // namespace

// The wheel view returns early with its own rules. Every other view takes its list from the
// library first, and a search then replaces only what the grid shows.
Affichage calculer_affichage(const tam_library::Bibliotheque& bib, std::string_view vue, std::string_view tri,
                             const tam_library::Genre& genre, const QString& recherche,
                             const std::optional<std::string>& filtre_cat,
                             const std::optional<tam_config::DossierEcarte>& ecarte) {
    Affichage a;
    const QString texte = tam_texte::strip(recherche);
    const bool cherche = !texte.isEmpty();
    const std::string mots = texte.toStdString();
    a.roue = vue == tam_library::ROUE;
    if (a.roue) {
        // Empty slots are skipped, so a position in this list is not a slot number: with slots 0
        // and 3 filled, the list holds two sounds, at 0 and 1.
        for (const PtrSon& s : bib.roue())
            if (s) a.liste_vue.push_back(s);
        if (cherche) {
            a.montres = bib.rechercher(mots, tri, genre);
        } else {
            // Each category is sorted on its own and appended in the library's category order, so
            // the sort holds within a category, not across the whole grid.
            for (const std::string& cat : bib.categories) {
                auto liste = bib.vue(cat, tri, genre);
                a.montres.insert(a.montres.end(), std::make_move_iterator(liste.begin()),
                                 std::make_move_iterator(liste.end()));
            }
        }
        // Applied after both branches, so the category filter narrows search results as well as
        // the full list.
        if (filtre_cat && !filtre_cat->empty())
            std::erase_if(a.montres, [&](const PtrSon& s) { return s->categorie != *filtre_cat; });
        a.message = cherche ? t("vide_recherche", texte) : t("vide_roue_sons");
        a.montrer_cat = true;
        return a;
    }
    a.liste_vue = bib.vue(vue, tri, genre);
    if (cherche) {
        a.montres = bib.rechercher(mots, tri, genre);
        a.message = t("vide_recherche", texte);
        a.montrer_cat = true;
    } else {
        // A copy, not a move: both lists are handed to the caller, which moves each one to a
        // different place.
        a.montres = a.liste_vue;
        a.montrer_cat = vue == tam_library::FAV || vue == tam_library::REC;
        // An empty library is tested before the view, so favourites and recent sounds show the
        // library's message too, not their own.
        if (bib.categories.empty() && ecarte)
            a.message = t("vide_dossier_inutilisable", ecarte->dossier, ecarte->raison, bib.racine);
        else if (bib.categories.empty()) a.message = t("vide_biblio");
        else if (vue == tam_library::FAV) a.message = t("vide_fav");
        else if (vue == tam_library::REC) a.message = t("vide_rec");
        else a.message = t("vide_cat");
    }
    // Search results can mix categories, and favourites or recent sounds belong to several, so a
    // drop position has a meaning only in a category's full list.
    a.reordonnable = !cherche && est_categorie(bib, vue);
    return a;
}

// Sets the layout for the current view, computes the lists, then feeds the grid and the preloader.
// `garder` is only passed on to the grid.
void Fenetre::rafraichir_grille(bool garder) {
    const std::string v = vue.value_or(std::string());
    const bool roue = v == tam_library::ROUE;
    if (panneau_roue) panneau_roue->setVisible(roue);
    if (combo_cat_roue) combo_cat_roue->setVisible(roue);
    if (grille) {
        grille->glisser_actif = true;
        grille->definir_compact(roue);
    }
    if (titre_journal) titre_journal->setVisible(!roue);
    if (liste_journal) liste_journal->setVisible(!roue);
    maj_panneau_volumes();
    std::optional<std::string> filtre;
    if (roue) {
        rafraichir_roue();
        // The refill comes before the filter is read below: a selected category that no longer
        // exists has by then fallen back to the entry for all.
        remplir_combo_cat_roue();
    }
    if (roue && combo_cat_roue) {
        // The entry for all categories carries no data, which leaves the filter unset.
        const QVariant d = combo_cat_roue->currentData();
        if (d.isValid() && !d.isNull()) filtre = d.toString().toStdString();
    }

    Affichage a = calculer_affichage(*bib, v, tri, genre, recherche, filtre, dossier_audio_ecarte);
    liste_vue = std::move(a.liste_vue);
    // Copied before the list is moved into the grid. The minimum keeps the end iterator in range:
    // 300 sounds give 120, 40 give 40, none gives an empty request.
    std::vector<std::shared_ptr<tam_audio::SonFichier>> premiers(
        a.montres.begin(), a.montres.begin() + static_cast<std::ptrdiff_t>(std::min(PRECHARGES, a.montres.size())));
    if (grille) {
        grille->reordonnable = a.reordonnable;
        grille->definir(std::move(a.montres), a.message, a.montrer_cat, garder);
    }
    precharg->demander(premiers);
}

void Fenetre::choisir_genre(const std::string& code) {
    if (code != tam_library::FEMME && code != tam_library::HOMME) return;
    const auto it = boutons_genre.find(code);
    // Done before the equality test, so the button matches the gender even when the call changes
    // nothing else.
    if (it != boutons_genre.end() && it->second && !it->second->isChecked()) it->second->setChecked(true);
    if (genre == code) return;
    genre = code;
    cfg["genre"] = code;
    rafraichir_onglets();
    rafraichir_grille(false);
    log(t("genre_log", t(code == tam_library::FEMME ? "genre_f" : "genre_h")));
    planifier_sauvegarde();
}

void Fenetre::choisir_vue(const std::string& nom_vue) {
    vue = nom_vue;
    cfg["vue"] = nom_vue;
    maj_selection_vue();
    // The old search is dropped before the refresh; otherwise the new view would open on the
    // results of the previous text.
    if (!recherche.isEmpty()) {
        recherche.clear();
        if (champ_recherche) {
            // The field's own handler would refresh a second time.
            const QSignalBlocker bloque(champ_recherche);
            champ_recherche->clear();
        }
    }
    rafraichir_grille(false);
}

void Fenetre::sur_recherche(const QString& texte) {
    // Kept as typed; calculer_affichage strips it, so blanks alone still show the view's full
    // list.
    recherche = texte;
    rafraichir_grille(false);
}

void Fenetre::sur_tri(int) {
    // Without the combo box the current sort stays, and is written back to the settings unchanged.
    if (combo_tri) tri = combo_tri->currentData().toString().toStdString();
    cfg["tri"] = tri;
    rafraichir_grille(false);
    planifier_sauvegarde();
}

void Fenetre::ouvrir_dossier_audio() {
    try {
        ouvrir_avec_le_bureau(bib->racine);
    } catch (const std::exception& e) {
        log(QStringLiteral("⚠ ") + QString::fromUtf8(e.what()));
    }
}

} // namespace tambrel
