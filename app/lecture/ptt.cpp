// The game's push-to-talk key as the program holds it, pressed and released through the keyboard
// service (XTest injection, which a game under Wine sees as a real key). A press that fails is
// reported once per run of failures: the tick tries again every 20 ms, and one line per try would
// flood the journal and rotate the first real error out of it. A sound that leaves the mix before
// its planned end (stopped, its file moved or went, the streams reopened) shortens the hold that
// end set.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/journal.h"
#include "plateforme/clavier.h"

#include <algorithm>

namespace tambrel {

void Fenetre::ptt_appuyer() {
    if (keyboard == nullptr || ptt_enfonce) return;
    const auto ptt = tam_config::lire<std::optional<std::string>>(cfg, "ptt");
    if (!ptt || ptt->empty()) return;
    try {
        keyboard->appuyer(*ptt);
        ptt_enfonce = true;
        _ptt_echec_signale = false;
    } catch (const std::exception& e) {
        if (!_ptt_echec_signale) {
            _ptt_echec_signale = true;
            tam_journal::diagnostic(std::string("PTT impossible : ") + e.what());
        }
    }
}

void Fenetre::ecourter_ptt() {
    const double maintien = tam_config::lire<double>(cfg, "ptt_maintien") / 1000.0;
    ptt_fin = std::min(ptt_fin, _horloge() + maintien);
}

void Fenetre::ptt_relacher() {
    if (ptt_enfonce && keyboard != nullptr) {
        const auto ptt = tam_config::lire<std::optional<std::string>>(cfg, "ptt");
        if (ptt && !ptt->empty()) {
            try {
                keyboard->relacher(*ptt);
            } catch (const std::exception&) {
                // Releasing is best effort: the program forgets the key either way.
            }
        }
    }
    ptt_enfonce = false;
}

} // namespace tambrel
