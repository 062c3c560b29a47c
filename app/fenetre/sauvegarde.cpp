// Saving: the live state of the window (devices in use, gains, sort, view, gender filter, every
// sound's record, the active profile) copied into the settings and the whole settings file
// written at once, or 1500 ms after the last request so that a burst of changes costs one write. A failed write is reported
// once per run in the activity log and in a box over the window, and every time in the journal;
// memory keeps every change.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"
#include "config/journal.h"

namespace tambrel {

using tam_i18n::t;

namespace {

tam_config::Reglages texte_ou_rien(const std::optional<std::string>& v) {
    return v ? tam_config::Reglages(*v) : tam_config::Reglages(nullptr);
}

} // namespace

void Fenetre::sauver() {
    cfg["micro"] = texte_ou_rien(micro_nom);
    cfg["sortie"] = texte_ou_rien(sortie_nom);
    cfg["casque"] = texte_ou_rien(casque_nom);
    cfg["master"] = moteur->gain_sons.load(std::memory_order_relaxed);
    cfg["gain_voix"] = moteur->gain_micro.load(std::memory_order_relaxed);
    cfg["retour"] = moteur->gain_retour.load(std::memory_order_relaxed);
    cfg["tri"] = tri;
    cfg["vue"] = texte_ou_rien(vue);
    cfg["genre"] = texte_ou_rien(genre);
    // The library writes its records into the settings' own "meta".
    bib->sauver_meta();
    // Hotkeys and slots changed anywhere join the active profile.
    capturer_profil();
    try {
        tam_config::sauver(cfg);
        _echec_sauvegarde.reset();
    } catch (const std::exception& e) {
        _echec_sauvegarde = e.what();
        tam_journal::diagnostic(std::string("Sauvegarde impossible : ") + e.what());
        if (!_alerte_sauvegarde) {
            _alerte_sauvegarde = true;
            log(QStringLiteral("⚠ ") + t("err_sauvegarde", e.what()));
            // The activity log may be out of sight: the window says it too, once.
            if (!_fermeture_en_cours) alerte_sauvegarde(QString::fromUtf8(e.what()));
        }
    }
}

void Fenetre::planifier_sauvegarde() { timer_save->start(1500); }

void Fenetre::maj_cfg(const std::string& cle, tam_config::Reglages valeur) {
    cfg[cle] = std::move(valeur);
    planifier_sauvegarde();
}

} // namespace tambrel
