// Profiles: named sets of the sounds' hotkeys and wheel slots, kept in the settings under
// "profils" (creation order) with the active one's name in "profil_actif". The sounds themselves
// are the working copy of the active profile: every save captures them into it, a switch writes
// another profile back into them.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"
#include "library/constantes.h"

#include <set>
#include <vector>

namespace tambrel {

using tam_config::Reglages;
using tam_i18n::t;

namespace {

// The name of the active profile, or none when it is missing, not a text or empty.
std::optional<std::string> nom_actif(const Reglages& cfg) {
    const auto it = cfg.find("profil_actif");
    if (it == cfg.end() || !it->is_string()) return std::nullopt;
    std::string nom = it->get<std::string>();
    if (nom.empty()) return std::nullopt;
    return nom;
}

// The state of profile `nom`: an empty state when there is no such profile or it holds no object.
Reglages etat_stocke(const Reglages& cfg, const std::string& nom) {
    const auto profils = cfg.find("profils");
    if (profils == cfg.end() || !profils->is_object()) return Reglages::object();
    const auto etat = profils->find(nom);
    if (etat == profils->end() || !etat->is_object()) return Reglages::object();
    return *etat;
}

// A stored slot number that the wheel can hold: a JSON integer from 0 to 23. A real (3.0), a text
// or a boolean is none.
std::optional<int> case_valide(const Reglages& entree) {
    const auto it = entree.find("roue");
    if (it == entree.end() || !it->is_number_integer()) return std::nullopt;
    if (it->is_number_unsigned()) {
        const std::uint64_t u = it->get<std::uint64_t>();
        if (u >= static_cast<std::uint64_t>(tam_library::NB_TOTAL_ROUE)) return std::nullopt;
        return static_cast<int>(u);
    }
    const std::int64_t r = it->get<std::int64_t>();
    if (r < 0 || r >= tam_library::NB_TOTAL_ROUE) return std::nullopt;
    return static_cast<int>(r);
}

std::optional<std::string> touche_valide(const Reglages& entree) {
    const auto it = entree.find("touche");
    if (it == entree.end() || !it->is_string()) return std::nullopt;
    std::string touche = it->get<std::string>();
    if (touche.empty()) return std::nullopt;
    return touche;
}

} // namespace

void Fenetre::init_profils() {
    const auto profils = cfg.find("profils");
    if (profils == cfg.end() || !profils->is_object() || profils->empty()) {
        // The first profile takes whatever the sounds brought from their records, so the hotkeys
        // and slots of settings written before profiles existed are carried over.
        const std::string defaut = t("profil_defaut").toStdString();
        Reglages nouveaux = Reglages::object();
        nouveaux[defaut] = Reglages::object();
        cfg["profils"] = std::move(nouveaux);
        cfg["profil_actif"] = defaut;
        capturer_profil();
        return;
    }
    const auto actif = nom_actif(cfg);
    if (!actif || !profils->contains(*actif)) cfg["profil_actif"] = profils->begin().key();
}

Reglages Fenetre::etat_profil() const {
    Reglages etat = Reglages::object();
    for (const tam_library::PtrSon& son : bib->sons) {
        Reglages entree = Reglages::object();
        if (son->touche && !son->touche->empty()) entree["touche"] = *son->touche;
        if (son->roue) entree["roue"] = *son->roue;
        if (!entree.empty()) etat[son->cle] = std::move(entree);
    }
    return etat;
}

void Fenetre::capturer_profil() {
    if (!cfg.contains("profils") || !cfg["profils"].is_object()) cfg["profils"] = Reglages::object();
    const auto actif = nom_actif(cfg);
    if (!actif) return;

    // A sound missing from the audio folder for now keeps its hotkey and slot in the profile,
    // unless a sound of the library holds that slot now: it went to that sound meanwhile, and the
    // absent one must not take it back when it returns. An entry left with nothing goes.
    Reglages actuel = etat_profil();
    std::set<int> prises;
    for (const auto& [cle, entree] : actuel.items())
        if (const auto c = case_valide(entree)) prises.insert(*c);
    const Reglages precedent = etat_stocke(cfg, *actif);
    Reglages nouvel = Reglages::object();
    for (const auto& [cle, entree] : precedent.items()) {
        if (bib->sons.contient(cle)) continue;
        Reglages gardee = entree;
        if (const auto c = gardee.is_object() ? case_valide(gardee) : std::nullopt; c && prises.count(*c) != 0) {
            gardee.erase("roue");
            if (gardee.empty()) continue;
        }
        nouvel[cle] = std::move(gardee);
    }
    for (auto& [cle, entree] : actuel.items()) nouvel[cle] = std::move(entree);
    // An existing member is replaced in its place; a new one goes last.
    cfg["profils"][*actif] = std::move(nouvel);
}

void Fenetre::appliquer_profil(const std::string& nom) {
    const Reglages etat = etat_stocke(cfg, nom);
    static const Reglages vide = Reglages::object();
    for (const tam_library::PtrSon& son : bib->sons) {
        const auto it = etat.find(son->cle);
        const Reglages& entree = it != etat.end() && it->is_object() ? *it : vide;
        son->touche = touche_valide(entree);
        son->roue = case_valide(entree);
    }
    // One sound per slot: of the library's sounds that the profile puts in one slot, the one
    // stored last keeps it. A capture stores the entries kept for absent sounds before the
    // library's sounds, so a sound that was in the library then wins over such an entry.
    std::vector<bool> prises(tam_library::NB_TOTAL_ROUE, false);
    for (auto it = etat.rbegin(); it != etat.rend(); ++it) {
        const tam_library::PtrSon son = bib->sons.trouver(it.key());
        if (!son || !son->roue) continue;
        const auto c = static_cast<std::size_t>(*son->roue);
        if (prises[c]) son->roue.reset();
        else prises[c] = true;
    }
    cfg["profil_actif"] = nom;
    cfg["roue_page"] = 0;

    maj_raccourcis();
    rafraichir_roue();
    if (vue == tam_library::ROUE) {
        liste_vue.clear();
        for (const tam_library::PtrSon& s : bib->roue())
            if (s) liste_vue.push_back(s);
    }
    rafraichir_grille();
    remplir_combo_profil();
    // The save captures the sounds into the new active profile (refused slots leave it then).
    sauver();
}

void Fenetre::changer_profil(const std::string& nom) {
    const auto profils = cfg.find("profils");
    if (profils == cfg.end() || !profils->is_object() || !profils->contains(nom)) return;
    if (nom_actif(cfg) == nom) return;
    capturer_profil();
    appliquer_profil(nom);
    log(t("profil_charge", nom));
}

} // namespace tambrel
