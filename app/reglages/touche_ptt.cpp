// The game's push-to-talk key setting: its button's text, its capture, the captured key stored and
// written at once, and its removal. A key that the program holds is released before the setting
// changes, so that the game never keeps a key that the program no longer knows.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"
#include "config/texte.h"
#include "widgets/etat.h"

namespace tambrel {

using tam_i18n::t;

void Fenetre::maj_bouton_ptt() {
    if (!btn_ptt) return;
    const auto ptt = tam_config::lire<std::optional<std::string>>(cfg, "ptt");
    btn_ptt->setText(ptt && !ptt->empty() ? t("ptt_touche", tam_texte::majuscules(*ptt)) : t("ptt_btn"));
}

void Fenetre::capturer_ptt() {
    tam_widgets::ETAT.capture = true;
    if (garde_capture) garde_capture->lever();
    if (btn_ptt) btn_ptt->setText(t("ptt_attente"));
    capteur_ptt->lancer();
}

void Fenetre::ptt_recue(const QString& combinaison) {
    tam_widgets::ETAT.capture = false;
    if (garde_capture) garde_capture->baisser();
    // "esc" cancels a capture; an empty answer means nothing could be read: both keep the key.
    if (!combinaison.isEmpty() && combinaison != QStringLiteral("esc")) {
        ptt_relacher();
        cfg["ptt"] = combinaison.toStdString();
        sauver();
    }
    maj_bouton_ptt();
}

void Fenetre::effacer_ptt() {
    ptt_relacher();
    cfg["ptt"] = nullptr;
    sauver();
    maj_bouton_ptt();
}

} // namespace tambrel
