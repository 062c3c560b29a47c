// Test program: starts as the program's application role does, by noting the user's environment
// and choosing its JACK library, then prints what it runs on, one "NAME=value" a line: the
// library's file ("bibliotheque"), whether it is PipeWire's ("pipewire", 0 or 1),
// JACK_NO_START_SERVER and the marker of a second start ("relance"), the process's name as ps
// shows it ("nom"), with --lister the names of the JACK outputs it lists ("appareil", one line
// each), with --attendre NOM the same once it lists output NOM (it looks for a sound server as the
// window's watchdog does, every 100 ms for at most 60 s), and with --ouvrir FOLDER, after the rest
// of the program's start (Qt's platform, the audio unit), whether it started the desktop's opener
// on FOLDER ("ouvert") and the sound settings ("reglages"), as the user's buttons do; with
// --tenir FILE, it opens its stream layer as the program's start does, writes FILE once its JACK
// client is there, and holds it until its standard input closes.
#include "audio/bibliotheque_jack.h"
#include "audio/couche.h"
#include "audio/decodage.h"
#include "audio/peripheriques.h"
#include "audio/systeme_audio.h"
#include "plateforme/bureau.h"
#include "plateforme/environnement_utilisateur.h"
#include "plateforme/session.h"

#include <QString>
#include <QUrl>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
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
    tam_plateforme::noter_environnement_utilisateur();
    tam_audio::preparer_jack(argv);
    bool lister = false;
    const char* attendre = nullptr;
    const char* ouvrir = nullptr;
    const char* tenir = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--lister") lister = true;
        if (std::string_view(argv[i]) == "--attendre" && i + 1 < argc) attendre = argv[++i];
        if (std::string_view(argv[i]) == "--ouvrir" && i + 1 < argc) ouvrir = argv[++i];
        if (std::string_view(argv[i]) == "--tenir" && i + 1 < argc) tenir = argv[++i];
    }
    std::printf("bibliotheque=%s\n", tam_audio::bibliotheque_jack().c_str());
    std::printf("pipewire=%d\n", tam_audio::jack_de_pipewire() ? 1 : 0);
    std::printf("JACK_NO_START_SERVER=%s\n", variable("JACK_NO_START_SERVER"));
    std::printf("relance=%s\n", variable("TAMBREL_JACK_PIPEWIRE"));
    std::string nom;
    std::getline(std::ifstream("/proc/self/comm"), nom);
    std::printf("nom=%s\n", nom.c_str());
    if (attendre != nullptr)
        for (int i = 0; i < 600 && !tam_audio::trouver(tam_audio::lister(false), std::string(attendre)); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            tam_audio::couche_systeme().relire_appareils();
        }
    if (lister || attendre != nullptr)
        for (const tam_audio::Appareil& a : tam_audio::lister(false)) std::printf("appareil=%s\n", a.nom.c_str());
    if (ouvrir != nullptr) {
        tam_plateforme::choisir_plateforme_qt(argc, argv);
        tam_audio::initialiser();
        std::printf("ouvert=%d\n", tam_plateforme::ouvrir_url(QUrl::fromLocalFile(QString::fromLocal8Bit(ouvrir))) ? 1 : 0);
        std::printf("reglages=%d\n", tam_plateforme::ouvrir_reglages_son() ? 1 : 0);
    }
    if (tenir != nullptr) {
        tam_audio::couche_systeme();
        std::ofstream(tenir) << "pret\n";
        for (char c; std::cin.get(c);) {
        }
    }
    return 0;
}
