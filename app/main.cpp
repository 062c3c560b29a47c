// The entry of every process of the program. An argument that names a role, anywhere on the command
// line, makes the process that role; without one it is the application with its window.
#include "app/application.h"
#include "audio/bibliotheque_jack.h"
#include "audio/protocole_decodage.h"
#include "audio/serveur_decodage.h"
#include "plateforme/environnement_utilisateur.h"
#include "system/crochet_souris.h"
#include "system/souris_commun.h"

#include <cstdio>
#include <exception>
#include <string_view>

namespace {

// The mouse filter that the mouse blocker starts: nothing else is set up (no window, settings,
// journal or audio).
int filtre_souris(int, char**) {
    try {
        tam_systeme::serveur_crochet();
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}

struct Role {
    std::string_view argument;
    int (*lancer)(int, char**);
};

// The decoder process that the audio unit starts: only the decoder library is set up. It never
// returns; it ends when its input ends or its parent dies.
int decodeur(int, char**) { tam_audio::serveur_decodage(); }

constexpr Role ROLES[] = {
    {tam_systeme::ARG_FILTRE, filtre_souris},
    {tam_audio::ARG_DECODEUR, decodeur},
};

} // namespace

int main(int argc, char** argv) {
    for (const Role& role : ROLES)
        for (int i = 1; i < argc; ++i)
            if (std::string_view(argv[i]) == role.argument) return role.lancer(argc, argv);
    // Before the program changes any variable for its own needs, so that the programs it starts
    // for the user get the user's.
    tam_plateforme::noter_environnement_utilisateur();
    // Before any thread: on a PipeWire desktop without a JACK server this may start the program
    // again on PipeWire's JACK library.
    tam_audio::preparer_jack(argv);
    return tambrel::role_application(argc, argv);
}
