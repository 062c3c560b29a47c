// Stepping between views with the two navigation hotkeys while the game keeps the focus: the
// favourites (when there are any) and every category, in a loop. Each step shows the new view,
// ticks in the headset only, writes a line in the activity log and shows a notice over the game
// with the view's name, its place, its sound count and its first hotkeys.
#include "app/fenetre/fenetre.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "icons/icone_auto.h"
#include "library/noms.h"
#include "library/vues.h"
#include "widgets/etat.h"

#include <algorithm>

namespace tambrel {

using tam_i18n::t;

namespace {

// The keys line of the notice: the view's hotkeys in upper case, each once, at most eight.
QString ligne_touches(const std::vector<tam_library::PtrSon>& base) {
    constexpr std::size_t MAX_TOUCHES = 8;
    std::vector<std::string> touches;
    for (const tam_library::PtrSon& s : base) {
        if (!s->touche || s->touche->empty()) continue;
        std::string haut = tam_texte::majuscules(*s->touche);
        if (std::find(touches.begin(), touches.end(), haut) == touches.end()) touches.push_back(std::move(haut));
        if (touches.size() == MAX_TOUCHES) break;
    }
    if (touches.empty()) return t("nav_aucune_touche");
    QStringList l;
    for (const std::string& k : touches) l << QString::fromStdString(k);
    return t("nav_touches", l.join(QStringLiteral("  ")));
}

} // namespace

std::vector<std::string> Fenetre::vues_navigables() const {
    std::vector<std::string> vues;
    if (std::any_of(bib->sons.begin(), bib->sons.end(), [](const tam_library::PtrSon& s) { return s->favori; }))
        vues.emplace_back(tam_library::FAV);
    vues.insert(vues.end(), bib->categories.begin(), bib->categories.end());
    return vues;
}

void Fenetre::naviguer(int sens) {
    if (tam_widgets::ETAT.capture) return;
    // The program's own press of the game's talk key would change the view at every play.
    const auto touche = tam_config::lire<std::optional<std::string>>(cfg, sens > 0 ? "nav_suivant" : "nav_precedent");
    if (ptt_enfonce && touche && ptt_presse_touche(cfg, *touche)) return;
    const std::vector<std::string> vues = vues_navigables();
    const auto cible = tam_library::vue_voisine(vues, vue.value_or(std::string()), sens);
    if (!cible) return;
    aller_vue(*cible);

    if (tam_config::lire<bool>(cfg, "nav_bip") && moteur->en_marche()) {
        const auto& ton = sens > 0 ? ton_suivant : ton_precedent;
        moteur->jouer_local(ton, ton->donnees);
    }

    const bool fav = *cible == tam_library::FAV;
    const QString nom = fav ? t("tab_fav") : QString::fromStdString(*cible);
    log(t("nav_log", nom));

    if (!tam_config::lire<bool>(cfg, "nav_notif") || !notif) return;
    const std::vector<tam_library::PtrSon>& base = liste_vue;
    const auto place = static_cast<int>(std::find(vues.begin(), vues.end(), *cible) - vues.begin()) + 1;
    const QString sous = t("nav_sub", place, static_cast<int>(vues.size()), static_cast<int>(base.size()));
    const tam_icons::NomIcone glyphe = fav ? QStringLiteral("etoile") : tam_icons::icone_auto(nom);
    const tam_widgets::Rgb couleur = fav ? tam_widgets::Rgb{255, 200, 60} : tam_library::couleur_categorie(*cible);
    notif->afficher(nom, sous, ligne_touches(base), glyphe, couleur, 1800, ecran_jeu());
}

void Fenetre::aller_vue(const std::string& nouvelle) {
    vue = nouvelle;
    cfg["vue"] = nouvelle;
    if (!recherche.isEmpty()) {
        recherche.clear();
        if (champ_recherche) {
            const QSignalBlocker bloque(champ_recherche);
            champ_recherche->clear();
        }
    }
    rafraichir_onglets();
    rafraichir_grille(false);
    if (const auto it = boutons_onglets.find(nouvelle); it != boutons_onglets.end() && it->second) {
        QTimer::singleShot(0, this, [this, bouton = it->second] {
            tam_journal::garder([&] {
                if (bouton && defil_onglets) defil_onglets->ensureWidgetVisible(bouton);
            });
        });
    }
    planifier_sauvegarde();
}

} // namespace tambrel
