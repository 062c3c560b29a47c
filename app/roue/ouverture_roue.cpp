// Opening the wheel: on the game's screen when its key opened it ("jeu"), on the screen under the
// mouse when the try button did ("test"); shown first, then the mouse blocked for every program,
// the hidden cursor waiting in the middle of that screen. An empty wheel only shows a notice.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/i18n.h"
#include "icons/logos.h"
#include "plateforme/fenetres.h"
#include "system/premier_plan.h"
#include "widgets/roue/ecrans.h"

#include <algorithm>
#include <utility>

namespace tambrel {

using tam_i18n::t;

namespace {

constexpr tam_widgets::Rgb AMBRE_ROUE_VIDE = {255, 200, 60};

// The page stored when a sound was last played from the wheel; only a whole number is a page.
std::optional<int> page_gardee(const tam_config::Reglages& cfg) {
    const auto it = cfg.find("roue_page");
    if (it == cfg.end()) return std::nullopt;
    return tam_config::detail::convertir<int>(*it);
}

} // namespace

QScreen* Fenetre::ecran_jeu() const {
    const auto info = tam_systeme::ecran_premier_plan();
    if (!info) return nullptr;
    return tam_widgets::ecran_qt(info);
}

void Fenetre::ouvrir_roue(const std::string& mode) {
    const bool jeu = mode == "jeu";
    const std::vector<tam_library::PtrSon> cases = bib->roue();
    if (std::none_of(cases.begin(), cases.end(), [](const tam_library::PtrSon& s) { return s != nullptr; })) {
        const QString glyphe = tam_icons::logo_categorie(QStringLiteral("roue")).value_or(QStringLiteral("cible"));
        notif->afficher(t("tab_roue"), t("roue_vide_notif"), QString(), glyphe, AMBRE_ROUE_VIDE, 1800,
                        jeu ? ecran_jeu() : screen());
        return;
    }

    const auto info = jeu ? tam_systeme::ecran_premier_plan() : tam_systeme::ecran_souris();
    QScreen* ecran = info ? tam_widgets::ecran_qt(info) : (jeu ? ecran_jeu() : screen());
    const std::string touche = touche_roue_effective();
    // From the showing on, a step that fails undoes what the steps before it did: no wheel stays
    // on screen over the game and no mouse stays blocked without the wheel being known open.
    try {
        roue_ecran->ouvrir(bib->pages_roue(), ecran, QString::fromStdString(touche), !jeu, page_gardee(cfg));
        // Escape closes the wheel on its press, however short: a tap between two ticks is seen.
        if (keyboard != nullptr) {
            _crochet_echap = keyboard->crocheter_appui("esc", [this](const tam_plateforme::EvenementTouche&) {
                emit sig_echap();
            });
        }

        // The wheel is on screen before the mouse is blocked, which may wait for the filter.
        std::optional<std::pair<int, int>> centre;
        if (info) centre = info->centre;
        if (!bloqueur->demarrer(centre)) {
            // The wheel then follows the cursor itself, in the desktop's physical pixels, which
            // viser divides by the screen's ratio once.
            _roue_ref = tam_plateforme::position_curseur();
        }
        const std::string mode_souris = bloqueur->mode().value_or("aucun");
        if (mode_souris != _mode_souris_note) {
            _mode_souris_note = mode_souris;
            log(t("roue_souris_" + mode_souris));
        }

        _roue_debut = tam_audio::horloge();
        timer_roue->start(15);
        _mode_roue = mode;
        roue_ouverte = true;
    } catch (...) {
        timer_roue->stop();
        retirer_crochet_echap();
        bloqueur->arreter();
        roue_ecran->hide();
        roue_ouverte = false;
        throw;
    }
}

void Fenetre::retirer_crochet_echap() {
    if (_crochet_echap == 0) return;
    const tam_plateforme::Crochet crochet = std::exchange(_crochet_echap, 0);
    try {
        if (keyboard != nullptr) keyboard->retirer(crochet);
    } catch (const std::exception&) {
        // The service drops its hooks when it ends; the press of a closed wheel does nothing.
    }
}

} // namespace tambrel
