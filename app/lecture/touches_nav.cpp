// The two navigation hotkeys (next and previous view): their registration, whose presses only
// emit sig_nav on the keyboard service's thread; their capture from the settings page, which
// refuses a combination that the other navigation key, the wheel key, a sound or the game's talk
// key already uses, said under the key's button and in the activity log; and the texts of the
// settings page's two key buttons.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"
#include "config/journal.h"
#include "config/texte.h"
#include "widgets/etat.h"

#include <array>

namespace tambrel {

using tam_config::lire;
using tam_i18n::t;

namespace {

constexpr std::array<std::pair<std::string_view, int>, 2> TOUCHES_NAV = {{{"nav_suivant", 1}, {"nav_precedent", -1}}};

std::optional<std::string> combinaison(const tam_config::Reglages& cfg, std::string_view cle) {
    auto c = lire<std::optional<std::string>>(cfg, cle);
    if (c && c->empty()) c.reset();
    return c;
}

} // namespace

void Fenetre::maj_nav_raccourcis() {
    if (!raccourcis) return;
    tam_touches::Combinaisons combos;
    for (const auto& [cle, sens] : TOUCHES_NAV) {
        if (const auto c = combinaison(cfg, cle)) combos.emplace_back(*c, [this, sens = sens] { emit sig_nav(sens); });
    }
    for (const auto& [touche, erreur] : raccourcis->definir("navigation", combos))
        tam_journal::diagnostic("Touche '" + touche + "' impossible : " + erreur);
}

void Fenetre::capturer_nav(const std::string& cle) {
    _cible_nav = cle;
    dire_refus_touche(cle, std::nullopt);
    tam_widgets::ETAT.capture = true;
    if (garde_capture) garde_capture->lever();
    if (const auto it = btn_nav.find(cle); it != btn_nav.end() && it->second) it->second->setText(t("ptt_attente"));
    capteur_nav->lancer();
}

void Fenetre::nav_recue(const QString& combo) {
    tam_widgets::ETAT.capture = false;
    if (garde_capture) garde_capture->baisser();
    const std::optional<std::string> cle = std::exchange(_cible_nav, std::nullopt);
    if (!combo.isEmpty() && combo != QStringLiteral("esc") && cle) {
        const std::string c = combo.toStdString();
        const std::string autre = *cle == "nav_suivant" ? "nav_precedent" : "nav_suivant";
        std::optional<QString> utilisateur;
        if (combinaison(cfg, autre) == c) {
            utilisateur = t(autre + "_l");
        } else if (touche_roue_effective() == c) {
            utilisateur = t("roue_touche_l");
        } else {
            for (const tam_library::PtrSon& s : bib->sons) {
                if (s->touche == c) {
                    utilisateur = QStringLiteral("« ") + QString::fromStdString(s->nom) + QStringLiteral(" »");
                    break;
                }
            }
            // The program presses the talk key around every sound: that press would change the
            // view at every play.
            if (!utilisateur && combinaison(cfg, "ptt") == c) utilisateur = t("ptt_l");
        }
        if (utilisateur) {
            // Said where the key was pressed, and in the activity log.
            const QString refus = t("nav_conflit", *utilisateur);
            log(refus);
            dire_refus_touche(*cle, refus);
        } else {
            dire_refus_touche(*cle, std::nullopt);
            cfg[*cle] = c;
            sauver();
            maj_nav_raccourcis();
        }
    }
    maj_boutons_nav();
}

void Fenetre::effacer_nav(const std::string& cle) {
    dire_refus_touche(cle, std::nullopt);
    cfg[cle] = nullptr;
    sauver();
    maj_nav_raccourcis();
    maj_boutons_nav();
}

void Fenetre::maj_boutons_nav() {
    for (const auto& [cle, bouton] : btn_nav) {
        if (!bouton) continue;
        const auto c = combinaison(cfg, cle);
        bouton->setText(c ? t("nav_touche", tam_texte::majuscules(*c)) : t("nav_btn"));
    }
}

} // namespace tambrel
