// Saving: the live state of the window (devices in use, but never a stand-in for a chosen device
// that is missing, gains, sort, view, gender filter, every sound's record, the active profile)
// copied into the settings and the whole settings file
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

// What the setting `cle` of a device keeps: the user's choice while a stand-in plays in its place
// (the device is missing, or the sound server is away), else the name in use. A choice is
// replaced only in the settings page.
tam_config::Reglages choix_ou_usage(const tam_config::Reglages& cfg, const char* cle,
                                    const std::optional<std::string>& en_usage) {
    const auto choix = tam_config::lire<std::optional<std::string>>(cfg, cle);
    if (choix && !choix->empty() && choix != en_usage) return *choix;
    return texte_ou_rien(en_usage);
}

} // namespace

void Fenetre::sauver() {
    cfg["micro"] = choix_ou_usage(cfg, "micro", micro_nom);
    cfg["sortie"] = choix_ou_usage(cfg, "sortie", sortie_nom);
    cfg["casque"] = choix_ou_usage(cfg, "casque", casque_nom);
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
