// PortAudio's implementation of the stream and device layer, with the two stream callbacks that
// hand each block to the engine. The callbacks only forward: the engine's own callbacks never
// throw, allocate or wait beyond the engine's short lock.
//
// A JACK stream whose server went away (the server ended, or dropped this client) can no longer be
// stopped or closed: PortAudio waits ten minutes for the server's process thread to acknowledge.
// Such a stream is abandoned instead, and PortAudio is not terminated any more (see portaudio.h).
#include "audio/couche.h"
#include "audio/moteur.h"
#include "audio/portaudio.h"
#include "plateforme/son_pactl.h"

#include <portaudio.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace tam_audio {

namespace {

// One opened stream. The engine and the headset's channel count are what the callbacks need.
struct FluxPortAudio {
    PaStream* pa = nullptr;
    Moteur* moteur = nullptr;
    unsigned long canaux = 2;
    bool demarre = false;
    bool jack = false;
    // Set by the headset callback when it ended its stream; read after the stream stopped.
    std::atomic<bool> fini{false};
};

// Streams that could not be closed; kept (and reachable) until the process ends.
std::vector<std::unique_ptr<FluxPortAudio>> abandonnes_;

std::string texte(PaError e) {
    std::string t = Pa_GetErrorText(e);
    if (e == paUnanticipatedHostError) {
        const PaHostErrorInfo* hote = Pa_GetLastHostErrorInfo();
        if (hote != nullptr && hote->errorText != nullptr && hote->errorText[0] != '\0') t += std::string(": ") + hote->errorText;
    }
    return t;
}

int rappel_principal(const void* entree, void* sortie, unsigned long trames, const PaStreamCallbackTimeInfo*,
                     PaStreamCallbackFlags, void* donnees) {
    auto* f = static_cast<FluxPortAudio*>(donnees);
    f->moteur->callback_principal(static_cast<const float*>(entree), static_cast<float*>(sortie), trames);
    return paContinue;
}

int rappel_casque(const void*, void* sortie, unsigned long trames, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* donnees) {
    auto* f = static_cast<FluxPortAudio*>(donnees);
    if (f->moteur->callback_casque(static_cast<float*>(sortie), trames, f->canaux)) return paContinue;
    f->fini.store(true, std::memory_order_relaxed);
    return paAbort;
}

bool sur_jack(int peripherique) {
    const PaDeviceInfo* p = Pa_GetDeviceInfo(peripherique);
    const PaHostApiInfo* h = p != nullptr ? Pa_GetHostApiInfo(p->hostApi) : nullptr;
    return h != nullptr && h->type == paJACK;
}

PaStreamParameters parametres(const ParametresFlux& p) {
    PaStreamParameters r{};
    r.device = p.peripherique;
    r.channelCount = p.canaux;
    r.sampleFormat = paFloat32;
    r.suggestedLatency = p.latence;
    r.hostApiSpecificStreamInfo = nullptr;
    return r;
}

FluxPortAudio* poignee(void* flux) { return static_cast<FluxPortAudio*>(flux); }

class CouchePortAudio final : public CoucheAudio {
public:
    int nb_hotes() override {
        const PaHostApiIndex n = Pa_GetHostApiCount();
        if (n < 0) throw ErreurFlux(texte(n));
        return n;
    }

    HoteAudio hote(int index) override {
        const PaHostApiInfo* h = Pa_GetHostApiInfo(index);
        if (h == nullptr) throw ErreurFlux(texte(paInvalidHostApi));
        return HoteAudio{h->name != nullptr ? h->name : ""};
    }

    int nb_peripheriques() override {
        const PaDeviceIndex n = Pa_GetDeviceCount();
        if (n < 0) throw ErreurFlux(texte(n));
        return n;
    }

    PeripheriqueAudio peripherique(int index) override {
        const PaDeviceInfo* p = Pa_GetDeviceInfo(index);
        if (p == nullptr) throw ErreurFlux(texte(paInvalidDevice));
        PeripheriqueAudio r;
        r.nom = p->name != nullptr ? p->name : "";
        r.hote = p->hostApi;
        r.entrees = p->maxInputChannels;
        r.sorties = p->maxOutputChannels;
        r.latence_basse_entree = p->defaultLowInputLatency;
        r.latence_basse_sortie = p->defaultLowOutputLatency;
        r.latence_haute_entree = p->defaultHighInputLatency;
        r.latence_haute_sortie = p->defaultHighOutputLatency;
        return r;
    }

    std::optional<DefautSysteme> defaut_systeme(bool entree) override {
        const std::optional<tam_plateforme::PeripheriqueSon> p = tam_plateforme::peripherique_son_defaut(entree);
        if (!p) return std::nullopt;
        return DefautSysteme{p->nom, p->description};
    }

    void* ouvrir_principal(const ParametresFlux& entree, const ParametresFlux& sortie, int blocksize,
                           Moteur& moteur) override {
        auto f = std::make_unique<FluxPortAudio>();
        f->moteur = &moteur;
        const PaStreamParameters e = parametres(entree);
        const PaStreamParameters s = parametres(sortie);
        const PaError r = Pa_OpenStream(&f->pa, &e, &s, SAMPLERATE, static_cast<unsigned long>(blocksize), paNoFlag,
                                        rappel_principal, f.get());
        if (r != paNoError) throw ErreurFlux(texte(r));
        f->jack = sur_jack(entree.peripherique) || sur_jack(sortie.peripherique);
        return f.release();
    }

    void* ouvrir_casque(const ParametresFlux& sortie, int blocksize, Moteur& moteur) override {
        auto f = std::make_unique<FluxPortAudio>();
        f->moteur = &moteur;
        f->canaux = static_cast<unsigned long>(sortie.canaux);
        const PaStreamParameters s = parametres(sortie);
        const PaError r = Pa_OpenStream(&f->pa, nullptr, &s, SAMPLERATE, static_cast<unsigned long>(blocksize),
                                        paNoFlag, rappel_casque, f.get());
        if (r != paNoError) throw ErreurFlux(texte(r));
        f->jack = sur_jack(sortie.peripherique);
        return f.release();
    }

    void demarrer(void* flux) override {
        FluxPortAudio* f = poignee(flux);
        const PaError r = Pa_StartStream(f->pa);
        if (r != paNoError) throw ErreurFlux(texte(r));
        f->demarre = true;
    }

    void fermer(void* flux) noexcept override {
        std::unique_ptr<FluxPortAudio> f(poignee(flux));
        if (f == nullptr) return;
        if (f->demarre) {
            // Inactive although nothing stopped it: on JACK only the server's going away does that.
            const PaError actif = Pa_IsStreamActive(f->pa);
            const bool perdu = f->jack && actif != 1 && !f->fini.load(std::memory_order_relaxed);
            // A stream that will not stop is not closed either: it may still be running.
            if (perdu || Pa_StopStream(f->pa) != paNoError) {
                abandonner(std::move(f));
                return;
            }
        }
        Pa_CloseStream(f->pa);
    }

    bool actif(void* flux) override {
        const PaError r = Pa_IsStreamActive(poignee(flux)->pa);
        if (r < 0) throw ErreurFlux(texte(r));
        return r == 1;
    }

    std::pair<double, double> latences(void* flux) override {
        const PaStreamInfo* info = Pa_GetStreamInfo(poignee(flux)->pa);
        if (info == nullptr) throw ErreurFlux(texte(paBadStreamPtr));
        return {info->inputLatency, info->outputLatency};
    }

private:
    static void abandonner(std::unique_ptr<FluxPortAudio> f) noexcept {
        try {
            abandonnes_.push_back(std::move(f));
        } catch (...) {
            // Out of memory: losing the record only loses this bookkeeping; the handle itself
            // must outlive any late callback, so it is released, not freed.
            static_cast<void>(f.release());
        }
    }
};

} // namespace

CoucheAudio& couche_portaudio() {
    static CouchePortAudio c;
    return c;
}

bool flux_abandonnes() noexcept { return !abandonnes_.empty(); }

} // namespace tam_audio
