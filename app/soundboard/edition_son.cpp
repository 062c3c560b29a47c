// Applying what the user chose in the sound editor, in a fixed order: the checks that refuse the
// whole edit (a name that cleaning empties, a hotkey that switches views, opens the wheel or is the
// game's talk key, all of which the editor itself refuses while it is open; a hotkey another sound
// of the target category answers when the user keeps it there), then the sound's own settings
// and record, the file's rename and move, the profiles' entries, the logo, and the rescan with the
// page's refresh. A sound that plays goes on playing.
#include "app/fenetre/fenetre.h"
#include "app/soundboard/dialogues_page.h"

#include "config/erreur.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "library/noms.h"
#include "widgets/etat.h"

#include <algorithm>

namespace tambrel {

using tam_i18n::t;
using tam_library::PtrSon;

namespace {

// The category and gender that a sound key places its file in.
std::pair<std::string, tam_library::Genre> place_de_cle(const std::string& cle) {
    return {cle.substr(0, cle.find('/')), tam_library::genre_de_cle(cle)};
}

// Whether `touche` switches views or opens the wheel (`roue`, the wheel key in use).
bool touche_reservee(const tam_config::Reglages& cfg, const std::string& roue, const std::string& touche) {
    for (const char* cle : {"nav_suivant", "nav_precedent"}) {
        const auto it = cfg.find(cle);
        if (it != cfg.end() && it->is_string() && it->get<std::string>() == touche) return true;
    }
    return roue == touche;
}

} // namespace

void Fenetre::editer_son(const PtrSon& s) {
    if (!s) return;
    const auto refus = [this](const std::string& touche) { return refus_touche_son(touche); };
    const std::optional<ChoixSon> lu = dialogues_page()->editer_son(this, s, bib->categories, audio_apercu(), refus);
    // Whatever happened in the editor, no key capture runs any more.
    tam_widgets::ETAT.capture = false;
    if (!lu) return;
    const ChoixSon& c = *lu;
    if (c.supprimer) {
        supprimer_son(s);
        return;
    }

    // Only a name the user changed renames the file: the names that imports keep ("Qui ?",
    // "Re: sirene", a name longer than a typed one may be) stay as they are on disk.
    std::string nom = s->nom;
    if (c.nom.toStdString() != s->nom) {
        nom = tam_library::nom_fichier_valide(c.nom.toStdString());
        if (nom.empty()) {
            dialogues_page()->avertir(this, t("err_nom", c.nom));
            return;
        }
    }
    const std::string& cat_cible = c.categorie;
    const tam_library::Genre& genre_cible = c.genre;
    const bool avec_touche = c.touche && !c.touche->empty();
    // The editor refuses these keys itself; an edit that brings one anyway changes nothing.
    if (const std::optional<QString> refus = avec_touche ? refus_touche_son(*c.touche) : std::nullopt) {
        dialogues_page()->avertir(this, *refus);
        return;
    }
    if (avec_touche) {
        // Within one category a key plays one sound for each gender.
        PtrSon autre;
        if (const auto it = bib->par_cat.find(cat_cible); it != bib->par_cat.end()) {
            const auto trouve = std::find_if(it->second.begin(), it->second.end(), [&](const PtrSon& x) {
                return x != s && x->touche == c.touche && tam_library::genres_compatibles(x->genre, genre_cible);
            });
            if (trouve != it->second.end()) autre = *trouve;
        }
        if (autre) {
            if (!dialogues_page()->question(this, t("touche_prise", tam_texte::majuscules(*c.touche), autre->nom, cat_cible)))
                return;
            autre->touche.reset();
        }
    }

    s->definir_volume(c.volume / 100.0);
    s->debut = c.coupe.first;
    s->fin = c.coupe.second;
    s->touche = c.touche;
    s->couleur = c.couleur;
    s->icone = c.icone;
    s->favori = c.favori;
    s->epingle = c.epingle;
    // Written under the key the sound has now; the rename and the move carry it along.
    bib->meta()[s->cle] = s->vers_meta();

    const std::string ancienne = s->cle;
    std::string cle = s->cle;
    try {
        if (nom != s->nom) cle = bib->renommer(cle, nom);
        if (cat_cible != s->categorie || genre_cible != s->genre) cle = bib->deplacer(cle, cat_cible, genre_cible);
    } catch (const tam_config::Erreur& e) {
        dialogues_page()->avertir(this, t("err_operation", e.what()));
    }
    // The logo follows the file to the name and place it really reached.
    copier_logo_vers(*s, cle);

    renommer_cle_profils(ancienne, cle);
    if (c.logo_choisi || c.logo_retire) {
        // The logo goes where the file is now: a move that failed leaves it in its old place.
        const auto [cat_atteinte, genre_atteint] = place_de_cle(cle);
        appliquer_logo_son(cle, cat_atteinte, genre_atteint, c.logo_choisi);
    }
    apres_scan(bib->scanner());
}

std::optional<QString> Fenetre::refus_touche_son(const std::string& touche) const {
    if (touche.empty()) return std::nullopt;
    if (touche_reservee(cfg, touche_roue_effective(), touche))
        return t("nav_touche_prise", tam_texte::majuscules(touche));
    // The program presses the talk key around every sound: that press would stop the sound at
    // once.
    if (tam_config::lire<std::optional<std::string>>(cfg, "ptt") == touche)
        return t("ptt_touche_prise", tam_texte::majuscules(touche));
    return std::nullopt;
}

void Fenetre::renommer_cle_profils(const std::string& ancienne, const std::string& nouvelle) {
    if (ancienne.empty() || nouvelle.empty() || ancienne == nouvelle) return;
    const auto profils = cfg.find("profils");
    if (profils == cfg.end() || !profils->is_object()) return;
    for (auto& [nom, etat] : profils->items()) {
        if (!etat.is_object()) continue;
        const auto it = etat.find(ancienne);
        if (it == etat.end()) continue;
        tam_config::Reglages entree = std::move(*it);
        etat.erase(ancienne);
        etat[nouvelle] = std::move(entree);
    }
}

void Fenetre::oublier_cle_profils(const std::string& cle_ou_dossier) {
    if (cle_ou_dossier.empty()) return;
    const bool dossier = cle_ou_dossier.ends_with('/');
    const auto profils = cfg.find("profils");
    if (profils == cfg.end() || !profils->is_object()) return;
    for (auto& [nom, etat] : profils->items()) {
        if (!etat.is_object()) continue;
        std::vector<std::string> cles;
        for (const auto& [cle, entree] : etat.items())
            if (dossier ? cle.starts_with(cle_ou_dossier) : cle == cle_ou_dossier) cles.push_back(cle);
        for (const std::string& cle : cles) etat.erase(cle);
    }
}

} // namespace tambrel
