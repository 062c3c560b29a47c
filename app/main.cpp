// The entry of every process of the program. With the argument "--crochet-souris" the process is
// the mouse filter that the mouse blocker starts, and nothing else is set up: no window, no
// settings, no journal. The application role is not built yet.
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
    }
    std::fputs("Tambrel : la fenêtre du programme n'est pas encore construite ; seul le filtre souris "
               "(--crochet-souris) existe.\n",
               stderr);
    return 1;
}
