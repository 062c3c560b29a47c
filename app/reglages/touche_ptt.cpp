// The game's push-to-talk key setting: its button's text, its capture, the refusal of a key that
// another key of the program already uses (the program presses the talk key around every sound,
// and that press would reach the other key), said under the key's button and in the activity log,
// the captured key stored and written at once, and its removal. A key that the program holds is
// released before the setting changes, so that the game never keeps a key that the program no
// longer knows.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"
#include "config/texte.h"
#include "widgets/etat.h"

namespace tambrel {

using tam_config::lire;
using tam_i18n::t;
using Touche = std::optional<std::string>;

namespace {

// What already uses `combo`, as the refusal line names it: the navigation keys, the wheel key in
// use (`roue`), then the sounds' hotkeys in the library's order; none when nothing does.
std::optional<QString> utilisateur_de(const tam_config::Reglages& cfg, const std::string& roue,
                                      const tam_library::Bibliotheque& bib, const std::string& combo) {
    for (const char* cle : {"nav_suivant", "nav_precedent"})
        if (lire<Touche>(cfg, cle) == combo) return t(std::string(cle) + "_l");
    if (roue == combo) return t("roue_touche_l");
    for (const tam_library::PtrSon& s : bib.sons)
        if (s->touche == combo) return QStringLiteral("« ") + QString::fromStdString(s->nom) + QStringLiteral(" »");
    return std::nullopt;
}

} // namespace

void Fenetre::maj_bouton_ptt() {
    if (!btn_ptt) return;
    const auto ptt = tam_config::lire<std::optional<std::string>>(cfg, "ptt");
    btn_ptt->setText(ptt && !ptt->empty() ? t("ptt_touche", tam_texte::majuscules(*ptt)) : t("ptt_btn"));
}

std::optional<QString> Fenetre::refus_ptt(const std::string& combo) const {
    if (const auto autre = utilisateur_de(cfg, touche_roue_effective(), *bib, combo)) return t("nav_conflit", *autre);
    return std::nullopt;
}

void Fenetre::capturer_ptt() {
    dire_refus_touche("ptt", std::nullopt);
    tam_widgets::ETAT.capture = true;
    if (garde_capture) garde_capture->lever();
    if (btn_ptt) btn_ptt->setText(t("ptt_attente"));
    capteur_ptt->lancer();
}

bool Fenetre::ptt_recue(const QString& combinaison) {
    tam_widgets::ETAT.capture = false;
    if (garde_capture) garde_capture->baisser();
    bool prise = false;
    // "esc" cancels a capture; an empty answer means nothing could be read: both keep the key.
    if (!combinaison.isEmpty() && combinaison != QStringLiteral("esc")) {
        const std::string combo = combinaison.toStdString();
        const std::optional<QString> refus = refus_ptt(combo);
        // Said where the key was pressed, and in the activity log.
        dire_refus_touche("ptt", refus);
        if (refus) {
            log(*refus);
        } else {
            ptt_relacher();
            cfg["ptt"] = combo;
            sauver();
            prise = true;
        }
    }
    maj_bouton_ptt();
    return prise;
}

void Fenetre::effacer_ptt() {
    dire_refus_touche("ptt", std::nullopt);
    ptt_relacher();
    cfg["ptt"] = nullptr;
    sauver();
    maj_bouton_ptt();
}

} // namespace tambrel
