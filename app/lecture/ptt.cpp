// The game's push-to-talk key as the program holds it: released through the keyboard service when
// the program holds it down.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "plateforme/clavier.h"

namespace tambrel {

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
