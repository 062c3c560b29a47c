// Test program: starts as the program's application role does, by choosing its JACK library, then
// prints what it runs on, one "NAME=value" a line: the library's file ("bibliotheque"), whether it
// is PipeWire's ("pipewire", 0 or 1), JACK_NO_START_SERVER and the marker of a second start
// ("relance"), the process's name as ps shows it ("nom"), and with --lister the names of the JACK
// outputs it lists ("appareil", one line each).
#include "audio/bibliotheque_jack.h"
#include "audio/peripheriques.h"
#include "audio/systeme_audio.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

namespace {

const char* variable(const char* nom) {
    const char* v = std::getenv(nom);
    return v != nullptr ? v : "";
}

} // namespace

int main(int argc, char** argv) {
    tam_audio::preparer_jack(argv);
    std::printf("bibliotheque=%s\n", tam_audio::bibliotheque_jack().c_str());
    std::printf("pipewire=%d\n", tam_audio::jack_de_pipewire() ? 1 : 0);
    std::printf("JACK_NO_START_SERVER=%s\n", variable("JACK_NO_START_SERVER"));
    std::printf("relance=%s\n", variable("TAMBREL_JACK_PIPEWIRE"));
    std::string nom;
    std::getline(std::ifstream("/proc/self/comm"), nom);
    std::printf("nom=%s\n", nom.c_str());
    if (argc > 1 && std::string_view(argv[1]) == "--lister")
        for (const tam_audio::Appareil& a : tam_audio::lister(false)) std::printf("appareil=%s\n", a.nom.c_str());
    return 0;
}
