// The open wheel, every 15 ms: the blocked mouse's motion aims a slot, its notches and clicks turn
// the pages or choose, and a right click, Escape (also pressed between two ticks), the time-out or
// the key found up closes it.
// Closing gives the mouse back (the cursor where it was) and plays the aimed sound when asked.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "plateforme/fenetres.h"
#include "system/decouper.h"
#include "widgets/roue/ecrans.h"

#include <algorithm>

namespace tambrel {

using tam_systeme::ClicSouris;

namespace {

// The wheel gives up without a sound after this long without a page turn.
constexpr double DELAI_JEU = 8.0;
constexpr double DELAI_TEST = 10.0;
// Every 12th tick (180 ms) the wheel is lifted above the game again.
constexpr int TICS_DESSUS = 12;

} // namespace

void Fenetre::suivre_roue() {
    double dx = 0.0;
    double dy = 0.0;
    std::vector<ClicSouris> clics;
    if (bloqueur->actif()) {
        const auto [mx, my] = bloqueur->mouvement();
        dx = static_cast<double>(mx);
        dy = static_cast<double>(my);
        clics = bloqueur->clics();
    } else if (const auto pos = tam_plateforme::position_curseur()) {
        const auto ref = _roue_ref.value_or(*pos);
        dx = pos->first - ref.first;
        dy = pos->second - ref.second;
        _roue_ref = pos;
    }
    avancer_roue(dx, dy, clics);
}

bool Fenetre::touche_roue_tenue() {
    if (keyboard == nullptr) return false;
    const std::optional<std::string> principale =
        tam_touches::decouper(touche_roue_effective()).principale;
    // A question that fails counts as held.
    try {
        return !principale || keyboard->enfonce(*principale);
    } catch (const std::exception&) {
        return true;
    }
}

void Fenetre::fermer_sans_relache(bool jouer) {
    // While the key stays down, its repeated presses must not open the wheel again.
    fermer_roue(jouer);
    _roue_attend_relache = touche_roue_tenue();
}

void Fenetre::echap_roue() {
    if (roue_ouverte) fermer_sans_relache(false);
}

void Fenetre::avancer_roue(double dx, double dy, const std::vector<ClicSouris>& clics) {
    const auto a = [&](ClicSouris c) { return std::find(clics.begin(), clics.end(), c) != clics.end(); };

    roue_ecran->viser(dx, dy);
    if (++_tic_roue % TICS_DESSUS == 0) tam_widgets::au_dessus_du_jeu(roue_ecran.get());

    if (a(ClicSouris::droit)) {
        fermer_sans_relache(false);
        return;
    }
    for (const ClicSouris c : clics) {
        if (c == ClicSouris::molette_bas || c == ClicSouris::molette_haut) {
            roue_ecran->page_suivante(c == ClicSouris::molette_bas ? 1 : -1);
            _roue_debut = tam_audio::horloge();
        }
    }
    if (a(ClicSouris::gauche)) {
        if (!roue_ecran->selection()) {
            // A click in the centre turns the page, once per click.
            for (const ClicSouris c : clics) {
                if (c == ClicSouris::gauche) roue_ecran->page_suivante();
            }
            _roue_debut = tam_audio::horloge();
        } else {
            fermer_sans_relache(true);
            return;
        }
    }

    bool echap = false;
    try {
        echap = keyboard != nullptr && keyboard->enfonce("esc");
    } catch (const std::exception&) {
        // Escape that cannot be asked about counts as not held.
    }
    const double delai = _mode_roue == "test" ? DELAI_TEST : DELAI_JEU;
    if (echap || tam_audio::horloge() - _roue_debut > delai) {
        fermer_sans_relache(false);
        return;
    }

    // The release may be lost (another program grabbed the keyboard meanwhile): the key found up
    // closes and plays as the release would.
    if (_mode_roue == "jeu" && keyboard != nullptr && !touche_roue_tenue()) fermer_roue(true);
}

void Fenetre::fermer_roue(bool jouer) {
    timer_roue->stop();
    retirer_crochet_echap();
    bloqueur->arreter();
    // Read before hiding: the aimed slot is the wheel's state at this moment.
    const tam_library::PtrSon son = roue_ecran->son_vise();
    roue_ecran->hide();
    roue_ouverte = false;
    if (jouer && son) {
        cfg["roue_page"] = roue_ecran->page();
        planifier_sauvegarde();
        if (jouer_roue) jouer_roue(son);
    }
}

} // namespace tambrel
