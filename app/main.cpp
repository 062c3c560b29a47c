// The entry of every process of the program. With the argument "--crochet-souris" the process is
// the mouse filter that the mouse blocker starts, with "--decodeur" the decoder process that the
// audio unit starts, and nothing else is set up: no window, no settings, no journal. The
// application role is not built yet.
#include "audio/protocole_decodage.h"
#include "audio/serveur_decodage.h"
#include "system/crochet_souris.h"
#include "system/souris_commun.h"

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == tam_systeme::ARG_FILTRE) {
            tam_systeme::serveur_crochet();
            return 0;
        }
        if (std::string_view(argv[i]) == tam_audio::ARG_DECODEUR) tam_audio::serveur_decodage();
    }
    std::fputs("Tambrel : la fenêtre du programme n'est pas encore construite ; seul le filtre souris "
               "(--crochet-souris) existe.\n",
               stderr);
    return 1;
}
