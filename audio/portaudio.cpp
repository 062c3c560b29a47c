// PortAudio's initialisation and termination, and the silencing of its back ends. ALSA prints every
// failed probe of its configuration ("cannot find card '0'"…) and JACK every failed connection
// ("Cannot connect to server socket"…); both are normal while PortAudio looks for devices, and the
// journal, which records each line of standard error, must keep only real problems. Failures that
// matter come back from PortAudio's own calls as error codes, with their texts.
#include "audio/portaudio.h"

#include "audio/bibliotheque_jack.h"

#include "config/erreur.h"
#include "config/journal.h"

#include <alsa/error.h>
#include <jack/jack.h>
#include <pa_jack.h>
#include <portaudio.h>

#include <mutex>
#include <string>

namespace tam_audio {

namespace {

std::mutex verrou_;
bool initialise_ = false;
bool sur_jack_ = false;
bool abandon_signale_ = false;

void taire_jack(const char*) {}

void taire_alsa(const char*, int, const char*, int, const char*, ...) {}

void taire_bibliotheques() {
    jack_set_error_function(taire_jack);
    jack_set_info_function(taire_jack);
    snd_lib_error_set_handler(taire_alsa);
}

// The name under which PortAudio's JACK host API asks for a client: one character longer than a
// JACK server accepts, yet no longer than PortAudio allows, so that this host API never connects
// to a JACK server. PortAudio keeps the pointer.
const char* nom_sans_client() {
    static const std::string nom = [] {
        std::string n = "Tambrel secours";
        n.resize(static_cast<std::size_t>(jack_client_name_size()), ' ');
        return n;
    }();
    return nom.c_str();
}

bool hote_jack_present() {
    const PaHostApiIndex n = Pa_GetHostApiCount();
    for (PaHostApiIndex i = 0; i < n; ++i) {
        const PaHostApiInfo* h = Pa_GetHostApiInfo(i);
        if (h != nullptr && h->type == paJACK) return true;
    }
    return false;
}

} // namespace

void initialiser_portaudio() {
    std::lock_guard<std::mutex> garde(verrou_);
    if (initialise_) return;
    taire_bibliotheques();
    PaJack_SetClientName(nom_sans_client());
    PaError e = paNoError;
    {
        const SansPeriodeDemandee sans_periode;
        e = Pa_Initialize();
    }
    // A JACK host API that did connect has put its own error handler in place of ours.
    taire_bibliotheques();
    if (e != paNoError) throw tam_config::Erreur(Pa_GetErrorText(e));
    initialise_ = true;
    sur_jack_ = hote_jack_present();
}

void terminer_portaudio() noexcept {
    std::lock_guard<std::mutex> garde(verrou_);
    if (!initialise_) return;
    if (flux_abandonnes()) {
        if (!abandon_signale_) {
            abandon_signale_ = true;
            try {
                tam_journal::diagnostic("Flux audio abandonné : les appareils ALSA et OSS ne seront relus qu'au prochain démarrage du programme.");
            } catch (...) {
            }
        }
        return;
    }
    Pa_Terminate();
    initialise_ = false;
    sur_jack_ = false;
}

void rafraichir_portaudio() {
    terminer_portaudio();
    initialiser_portaudio();
}

bool portaudio_initialise() noexcept {
    std::lock_guard<std::mutex> garde(verrou_);
    return initialise_;
}

bool portaudio_sur_jack() noexcept {
    std::lock_guard<std::mutex> garde(verrou_);
    return sur_jack_;
}

} // namespace tam_audio
