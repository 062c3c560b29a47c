// The actions on categories: creating one from the strip's "+" button, and the menu of a category
// tab (add sounds, rename, open the folder, change or restore the tab's logo, delete to the trash).
// A rename or a deletion releases the whole folder watch first and arms it again afterwards; the
// profiles follow a renamed category's sounds to their new keys.
#include "app/fenetre/fenetre.h"
#include "app/soundboard/dialogues_page.h"

#include "config/dossiers.h"
#include "config/erreur.h"
#include "config/i18n.h"
#include "config/journal.h"
#include "config/logos.h"
#include "config/texte.h"
#include "library/erreurs.h"

#include <QMenu>

#include <vector>

namespace tambrel {

namespace fs = std::filesystem;
using tam_i18n::t;

namespace {

// Whether the category's own tab logo is in the user's logo folder, in any letter case.
bool a_logo_onglet(const std::string& cat) {
    std::error_code err;
    const fs::path dossier = tam_config::dossier_logos_utilisateur() / cat;
    for (fs::directory_iterator it(dossier, err), fin; !err && it != fin; it.increment(err)) {
        std::string nom = it->path().filename().string();
        for (char& c : nom) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (nom.starts_with("_categorie.")) return true;
    }
    return false;
}

} // namespace

void Fenetre::nouvelle_categorie() {
    const std::optional<QString> texte = dialogues_page()->demander_texte(this, t("cat_nouvelle"), t("cat_nom"), QString());
    if (!texte || tam_texte::strip(*texte).isEmpty()) return;
    std::string nom;
    try {
        nom = bib->creer_categorie(texte->toStdString());
    } catch (const tam_library::ExisteDeja&) {
        dialogues_page()->avertir(this, t("cat_existe", tam_texte::strip(*texte)));
        return;
    } catch (const tam_library::NomInvalide&) {
        dialogues_page()->avertir(this, t("cat_nom_invalide", *texte));
        return;
    } catch (const tam_config::Erreur& e) {
        dialogues_page()->avertir(this, t("err_operation", e.what()));
        return;
    }
    const tam_library::ResumeScan r = bib->scanner();
    vue = nom;
    cfg["vue"] = nom;
    apres_scan(r, true);
    log(t("cat_creee", nom));
    aller(0);
}

void Fenetre::menu_categorie(const std::string& cat) {
    QMenu menu(this);
    QAction* a_ajouter = menu.addAction(icone_menu(QStringLiteral("plus")), t("cat_m_ajouter"));
    QAction* a_renommer = menu.addAction(icone_menu(QStringLiteral("crayon")), t("cat_m_renommer"));
    QAction* a_dossier = menu.addAction(icone_menu(QStringLiteral("dossier")), t("cat_m_dossier"));
    QAction* a_logo = menu.addAction(icone_menu(QStringLiteral("image")), t("cat_m_logo"));
    QAction* a_origine = nullptr;
    if (a_logo_onglet(cat)) a_origine = menu.addAction(t("cat_m_logo_origine"));
    menu.addSeparator();
    QAction* a_suppr = menu.addAction(icone_menu(QStringLiteral("corbeille")), t("cat_m_suppr"));

    QAction* choix = dialogues_page()->menu(menu);
    if (!choix) return;
    if (choix == a_ajouter) {
        ajouter_sons(cat);
    } else if (choix == a_renommer) {
        renommer_categorie(cat);
    } else if (choix == a_dossier) {
        try {
            ouvrir_avec_le_bureau(bib->racine / cat);
        } catch (const std::exception& e) {
            log(QStringLiteral("⚠ ") + QString::fromUtf8(e.what()));
        }
    } else if (choix == a_logo) {
        logo_categorie_choisir(cat);
    } else if (a_origine && choix == a_origine) {
        logo_categorie_choisir(cat, true);
    } else if (choix == a_suppr) {
        supprimer_categorie(cat);
    }
}

void Fenetre::_liberer_surveillance() {
    if (!watcher) return;
    const QStringList dossiers = watcher->directories();
    if (!dossiers.isEmpty()) watcher->removePaths(dossiers);
}

void Fenetre::renommer_categorie(const std::string& cat) {
    const QString actuel = QString::fromStdString(cat);
    const std::optional<QString> texte =
        dialogues_page()->demander_texte(this, t("cat_renommer_t"), t("cat_nouveau_nom"), actuel);
    if (!texte) return;
    const QString propre = tam_texte::strip(*texte);
    if (propre.isEmpty() || propre == actuel) return;

    // The keys of the category's sounds in every profile, before the library's records move.
    const std::string prefixe = cat + "/";
    std::vector<std::string> cles;
    if (const auto profils = cfg.find("profils"); profils != cfg.end() && profils->is_object())
        for (const auto& [nom, etat] : profils->items())
            if (etat.is_object())
                for (const auto& [cle, entree] : etat.items())
                    if (cle.starts_with(prefixe) && std::find(cles.begin(), cles.end(), cle) == cles.end()) cles.push_back(cle);

    _liberer_surveillance();
    std::string nouveau;
    try {
        nouveau = bib->renommer_categorie(cat, texte->toStdString());
    } catch (const tam_library::ExisteDeja&) {
        dialogues_page()->avertir(this, t("cat_existe", propre));
        armer_surveillance();
        return;
    } catch (const tam_library::NomInvalide&) {
        dialogues_page()->avertir(this, t("cat_nom_invalide", *texte));
        armer_surveillance();
        return;
    } catch (const tam_config::Erreur& e) {
        dialogues_page()->avertir(this, t("err_operation", e.what()));
        armer_surveillance();
        return;
    }
    // Every profile keeps the hotkeys and wheel slots of the renamed category's sounds.
    for (const std::string& cle : cles) renommer_cle_profils(cle, nouveau + "/" + cle.substr(prefixe.size()));
    // The tab's picture and the sounds' logos follow the category to its new name.
    try {
        tam_config::renommer_logos_categorie(cat, nouveau);
    } catch (const tam_config::Erreur& e) {
        tam_journal::diagnostic(std::string("Logos non déplacés : ") + e.what());
    }
    _relire_logos();
    if (vue == cat) {
        vue = nouveau;
        cfg["vue"] = nouveau;
    }
    apres_scan(bib->scanner(), true);
    log(t("cat_renommee", cat, nouveau));
}

void Fenetre::supprimer_categorie(const std::string& cat) {
    std::vector<tam_library::PtrSon> sons;
    if (const auto it = bib->par_cat.find(cat); it != bib->par_cat.end()) sons = it->second;
    if (!dialogues_page()->question(this, t("cat_suppr_q", cat, static_cast<int>(sons.size())))) return;
    for (const tam_library::PtrSon& s : sons) retirer_du_mix(s);
    _liberer_surveillance();
    if (const std::optional<QString> echec = vers_corbeille(bib->racine / cat)) {
        dialogues_page()->avertir(this, *echec);
    } else {
        bib->liberer(cat + "/");
        oublier_cle_profils(cat + "/");
        log(t("cat_supprimee", cat));
    }
    apres_scan(bib->scanner(), true);
    armer_surveillance();
}

} // namespace tambrel
