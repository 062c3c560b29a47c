// Sound hotkeys: one global hotkey per distinct combination of the library's sounds, whose press
// (on the keyboard service's thread) only emits sig_cle; on the GUI thread the first sound of the
// shown view that carries the combination goes down the play road. A key typed for a capture
// plays nothing, nor does the program's own press of the game's talk key.
#include "app/fenetre/fenetre.h"

#include "config/journal.h"
#include "widgets/etat.h"

#include <set>

namespace tambrel {

void Fenetre::maj_raccourcis() {
    if (!raccourcis) return;
    tam_touches::Combinaisons combos;
    std::set<std::string> vues_deja;
    for (const tam_library::PtrSon& s : bib->sons) {
        if (!s->touche || s->touche->empty() || !vues_deja.insert(*s->touche).second) continue;
        const QString combo = QString::fromStdString(*s->touche);
        combos.emplace_back(*s->touche, [this, combo] { emit sig_cle(combo); });
    }
    for (const auto& [touche, erreur] : raccourcis->definir("sons", combos))
        tam_journal::diagnostic("Touche '" + touche + "' impossible : " + erreur);
}

void Fenetre::declencher_cle(const QString& cle) {
    if (tam_widgets::ETAT.capture) return;
    const std::string combo = cle.toStdString();
    // The talk key that the program holds around each sound would otherwise stop at once the
    // sound it started.
    if (ptt_enfonce && ptt_presse_touche(cfg, combo)) return;
    for (const tam_library::PtrSon& s : liste_vue) {
        if (s->touche && *s->touche == combo) {
            // A copy: the play road may rebuild the list that `s` lives in.
            const tam_library::PtrSon son = s;
            jouer(son);
            return;
        }
    }
}

} // namespace tambrel
