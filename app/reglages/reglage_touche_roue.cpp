// The wheel key setting: the key buttons' text, the capture of a new key, the refusal of a key that
// another key of the program already uses (said under the key buttons and in the activity log),
// the accepted key stored at once and hooked again, and its removal.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"
#include "config/texte.h"
#include "widgets/etat.h"

namespace tambrel {

using tam_config::lire;
using tam_i18n::t;
using Touche = std::optional<std::string>;

namespace {

// What already uses `combo`, as the refusal line names it; none when nothing does. The navigation
// keys come first, then the sounds' hotkeys in the library's order, then the game's push-to-talk
// key: pressing that one for every played sound would open the wheel each time.
std::optional<QString> utilisateur_de(const tam_config::Reglages& cfg, const tam_library::Bibliotheque& bib,
                                      const std::string& combo) {
    if (lire<Touche>(cfg, "nav_suivant") == combo || lire<Touche>(cfg, "nav_precedent") == combo) return t("nav_t");
    for (const tam_library::PtrSon& s : bib.sons)
        if (s->touche == combo) return QStringLiteral("« ") + QString::fromStdString(s->nom) + QStringLiteral(" »");
    if (lire<Touche>(cfg, "ptt") == combo) return t("ptt_t");
    return std::nullopt;
}

} // namespace

void Fenetre::maj_bouton_roue() {
    // The key in use: on a layout without the default "²", the key in its place.
    const std::string k = tam_texte::majuscules(touche_roue_effective());
    const bool cle = !k.empty();
    if (btn_roue) btn_roue->setText(cle ? t("nav_touche", k) : t("nav_btn"));
    if (btn_roue_editeur)
        btn_roue_editeur->setText(QStringLiteral(" ") + (cle ? t("roue_touche_btn", k) : t("roue_touche_choisir")));
    if (lbl_roue_absente) {
        lbl_roue_absente->setVisible(!_roue_touche_absente.empty());
        if (!_roue_touche_absente.empty())
            lbl_roue_absente->setText(t("roue_touche_absente_reg", tam_texte::majuscules(_roue_touche_absente)));
    }
}

void Fenetre::capturer_roue() {
    dire_refus_touche("roue_touche", std::nullopt);
    tam_widgets::ETAT.capture = true;
    if (garde_capture) garde_capture->lever();
    for (QPushButton* b : {btn_roue.data(), btn_roue_editeur.data()})
        if (b) b->setText(t("ptt_attente"));
    capteur_roue->lancer();
}

void Fenetre::roue_recue(const QString& combinaison) {
    tam_widgets::ETAT.capture = false;
    if (garde_capture) garde_capture->baisser();
    // "esc" cancels; an empty answer means nothing could be read: both keep the key.
    if (!combinaison.isEmpty() && combinaison != QStringLiteral("esc")) {
        const std::string combo = combinaison.toStdString();
        if (const auto autre = utilisateur_de(cfg, *bib, combo)) {
            // Said where the key was pressed, and in the activity log.
            const QString refus = t("nav_conflit", *autre);
            log(refus);
            dire_refus_touche("roue_touche", refus);
        } else {
            dire_refus_touche("roue_touche", std::nullopt);
            cfg["roue_touche"] = combo;
            sauver();
            maj_raccourci_roue();
        }
    }
    maj_bouton_roue();
    rafraichir_roue();
}

void Fenetre::effacer_roue() {
    dire_refus_touche("roue_touche", std::nullopt);
    cfg["roue_touche"] = nullptr;
    sauver();
    maj_raccourci_roue();
    maj_bouton_roue();
    rafraichir_roue();
}

} // namespace tambrel
