// The game's push-to-talk key setting, from a key capture: stored and written at once, the old key
// released first so that the game never keeps a key that the program no longer knows.
#include "app/fenetre/fenetre.h"

#include "widgets/etat.h"

namespace tambrel {

void Fenetre::ptt_recue(const QString& combinaison) {
    tam_widgets::ETAT.capture = false;
    // "esc" cancels a capture; an empty answer means nothing could be read: both keep the key.
    if (combinaison.isEmpty() || combinaison == QStringLiteral("esc")) return;
    ptt_relacher();
    cfg["ptt"] = combinaison.toStdString();
    sauver();
}

} // namespace tambrel
