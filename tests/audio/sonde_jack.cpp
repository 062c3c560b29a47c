// Test program: starts as the program's application role does, by choosing its JACK library, then
// prints what it runs on, one "NAME=value" a line: the library's file ("bibliotheque"), whether it
// is PipeWire's ("pipewire", 0 or 1), JACK_NO_START_SERVER and the marker of a second start
// ("relance"), the process's name as ps shows it ("nom"), and with --lister the names of the JACK
// outputs it lists ("appareil", one line each). With --attendre NOM it first looks for a sound
// server as the window's watchdog does, every 100 ms for at most 60 s, until it lists output NOM.
#include "audio/bibliotheque_jack.h"
#include "audio/couche.h"
#include "audio/peripheriques.h"
#include "audio/systeme_audio.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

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
    const std::string_view option = argc > 1 ? argv[1] : "";
    if (option == "--attendre" && argc > 2)
        for (int i = 0; i < 600 && !tam_audio::trouver(tam_audio::lister(false), std::string(argv[2])); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            tam_audio::couche_systeme().relire_appareils();
        }
    if (option == "--lister" || option == "--attendre")
        for (const tam_audio::Appareil& a : tam_audio::lister(false)) std::printf("appareil=%s\n", a.nom.c_str());
    return 0;
}
