// PortAudio's initialisation and termination, and the silencing of its back ends. ALSA prints every
// failed probe of its configuration ("cannot find card '0'"…) and JACK every failed connection
// ("Cannot connect to server socket"…); both are normal while PortAudio looks for devices, and the
// journal, which records each line of standard error, must keep only real problems. Failures that
// matter come back from PortAudio's own calls as error codes, with their texts.
#include "audio/portaudio.h"

#include "config/erreur.h"
#include "config/journal.h"

#include <alsa/error.h>
#include <jack/jack.h>
#include <portaudio.h>

#include <cstdlib>
#include <mutex>
#include <string>

namespace tam_audio {

namespace {

std::mutex verrou_;
bool initialise_ = false;
bool abandon_signale_ = false;

void taire_jack(const char*) {}

void taire_alsa(const char*, int, const char*, int, const char*, ...) {}

void taire_bibliotheques() {
    // A JACK client must never start a server of its own: without a running server (or PipeWire's
    // JACK layer) the JACK host API is simply absent.
    ::setenv("JACK_NO_START_SERVER", "1", 1);
    jack_set_error_function(taire_jack);
    jack_set_info_function(taire_jack);
    snd_lib_error_set_handler(taire_alsa);
}

} // namespace

void initialiser_portaudio() {
    std::lock_guard<std::mutex> garde(verrou_);
    if (initialise_) return;
    taire_bibliotheques();
    const PaError e = Pa_Initialize();
    if (e != paNoError) throw tam_config::Erreur(Pa_GetErrorText(e));
    initialise_ = true;
}

void terminer_portaudio() noexcept {
    std::lock_guard<std::mutex> garde(verrou_);
    if (!initialise_) return;
    if (flux_abandonnes()) {
        if (!abandon_signale_) {
            abandon_signale_ = true;
            try {
                tam_journal::diagnostic("Serveur audio perdu : les appareils audio ne seront relus qu'au prochain démarrage du programme.");
            } catch (...) {
            }
        }
        return;
    }
    Pa_Terminate();
    initialise_ = false;
}

void rafraichir_portaudio() {
    terminer_portaudio();
    initialiser_portaudio();
}

bool portaudio_initialise() noexcept {
    std::lock_guard<std::mutex> garde(verrou_);
    return initialise_;
}

} // namespace tam_audio
