// PortAudio's part of the stream and device layer: its host APIs but JACK (ALSA, OSS), whose
// devices the fallbacks take, with the two stream callbacks that hand each block to the engine.
// The callbacks only forward: the engine's own callbacks never throw, allocate or wait beyond the
// engine's short lock.
//
// PortAudio's JACK host API is left out: the JACK layer of the program is its own (couche_jack.h),
// and PortAudio cannot stop, close or terminate anything on a JACK server that went away.
//
// A stream that will not stop is not closed either (it may still be running): it is abandoned,
// its way to the engine cut first so that no late callback reaches an engine that is gone, and
// PortAudio is not terminated any more (see portaudio.h).
#include "audio/couche.h"
#include "audio/moteur.h"
#include "audio/passage_rappel.h"
#include "audio/portaudio.h"

#include <portaudio.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace tam_audio {

namespace {

// One opened stream. The engine and the headset's channel count are what the callbacks need.
struct FluxPortAudio {
    explicit FluxPortAudio(Moteur& m) : moteur(&m) {}
    PaStream* pa = nullptr;
    PassageRappel<Moteur> moteur;
    unsigned long canaux = 2;
    bool demarre = false;
    // The microphone's blocks of a main stream opened without its input: silence.
    std::vector<float> silence;
};

// Streams that could not be stopped; kept (and reachable) until the process ends.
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
    const float* micro = entree != nullptr || f->silence.size() < trames ? static_cast<const float*>(entree) : f->silence.data();
    const bool relie = f->moteur.appeler(
        [&](Moteur& m) { m.callback_principal(micro, static_cast<float*>(sortie), trames); });
    if (relie) return paContinue;
    std::fill_n(static_cast<float*>(sortie), trames * 2, 0.0f);
    return paAbort;
}

int rappel_casque(const void*, void* sortie, unsigned long trames, const PaStreamCallbackTimeInfo*,
                  PaStreamCallbackFlags, void* donnees) {
    auto* f = static_cast<FluxPortAudio*>(donnees);
    bool ok = false;
    const bool relie = f->moteur.appeler(
        [&](Moteur& m) { ok = m.callback_casque(static_cast<float*>(sortie), trames, f->canaux); });
    if (relie && ok) return paContinue;
    std::fill_n(static_cast<float*>(sortie), trames * f->canaux, 0.0f);
    return paAbort;
}

PaStreamParameters parametres(PaDeviceIndex peripherique, const ParametresFlux& p) {
    PaStreamParameters r{};
    r.device = peripherique;
    r.channelCount = p.canaux;
    r.sampleFormat = paFloat32;
    r.suggestedLatency = p.latence;
    r.hostApiSpecificStreamInfo = nullptr;
    return r;
}

FluxPortAudio* poignee(void* flux) { return static_cast<FluxPortAudio*>(flux); }

bool est_jack(PaHostApiIndex h) {
    const PaHostApiInfo* info = Pa_GetHostApiInfo(h);
    return info != nullptr && info->type == paJACK;
}

class CouchePortAudio final : public CoucheAudio {
public:
    // The layer shows PortAudio's host APIs and devices without JACK's: its indices are positions
    // among those kept, in PortAudio's order.
    int nb_hotes() override { return static_cast<int>(hotes().size()); }

    HoteAudio hote(int index) override {
        const std::vector<PaHostApiIndex> h = hotes();
        if (index < 0 || index >= static_cast<int>(h.size())) throw ErreurFlux(texte(paInvalidHostApi));
        const PaHostApiInfo* info = Pa_GetHostApiInfo(h[static_cast<std::size_t>(index)]);
        if (info == nullptr) throw ErreurFlux(texte(paInvalidHostApi));
        return HoteAudio{info->name != nullptr ? info->name : ""};
    }

    int nb_peripheriques() override { return static_cast<int>(peripheriques().size()); }

    PeripheriqueAudio peripherique(int index) override {
        const PaDeviceInfo* p = Pa_GetDeviceInfo(global(index));
        if (p == nullptr) throw ErreurFlux(texte(paInvalidDevice));
        const std::vector<PaHostApiIndex> h = hotes();
        PeripheriqueAudio r;
        r.nom = p->name != nullptr ? p->name : "";
        for (std::size_t i = 0; i < h.size(); ++i)
            if (h[i] == p->hostApi) r.hote = static_cast<int>(i);
        r.entrees = p->maxInputChannels;
        r.sorties = p->maxOutputChannels;
        r.latence_basse_entree = p->defaultLowInputLatency;
        r.latence_basse_sortie = p->defaultLowOutputLatency;
        r.latence_haute_entree = p->defaultHighInputLatency;
        r.latence_haute_sortie = p->defaultHighOutputLatency;
        return r;
    }

    // The system layer asks the sound server itself (couche_systeme.cpp).
    std::optional<DefautSysteme> defaut_systeme(bool) override { return std::nullopt; }

    void* ouvrir_principal(const ParametresFlux& entree, const ParametresFlux& sortie, int blocksize,
                           Moteur& moteur) override {
        auto f = std::make_unique<FluxPortAudio>(moteur);
        const PaStreamParameters e = parametres(global(entree.peripherique), entree);
        const PaStreamParameters s = parametres(global(sortie.peripherique), sortie);
        // Without its input the stream is an output stream, and the engine hears silence.
        if (entree.canaux == 0) f->silence.assign(Moteur::TRAMES_MAX, 0.0f);
        const PaError r = Pa_OpenStream(&f->pa, entree.canaux == 0 ? nullptr : &e, &s, SAMPLERATE,
                                        static_cast<unsigned long>(blocksize), paNoFlag, rappel_principal, f.get());
        if (r != paNoError) throw ErreurFlux(texte(r));
        return f.release();
    }

    void* ouvrir_casque(const ParametresFlux& sortie, int blocksize, Moteur& moteur) override {
        auto f = std::make_unique<FluxPortAudio>(moteur);
        f->canaux = static_cast<unsigned long>(sortie.canaux);
        const PaStreamParameters s = parametres(global(sortie.peripherique), sortie);
        const PaError r = Pa_OpenStream(&f->pa, nullptr, &s, SAMPLERATE, static_cast<unsigned long>(blocksize),
                                        paNoFlag, rappel_casque, f.get());
        if (r != paNoError) throw ErreurFlux(texte(r));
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
        if (f->demarre && Pa_StopStream(f->pa) != paNoError) {
            abandonner(std::move(f));
            return;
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
    static std::vector<PaHostApiIndex> hotes() {
        const PaHostApiIndex n = Pa_GetHostApiCount();
        if (n < 0) throw ErreurFlux(texte(n));
        std::vector<PaHostApiIndex> r;
        for (PaHostApiIndex i = 0; i < n; ++i)
            if (!est_jack(i)) r.push_back(i);
        return r;
    }

    static std::vector<PaDeviceIndex> peripheriques() {
        const PaDeviceIndex n = Pa_GetDeviceCount();
        if (n < 0) throw ErreurFlux(texte(n));
        std::vector<PaDeviceIndex> r;
        for (PaDeviceIndex i = 0; i < n; ++i) {
            const PaDeviceInfo* p = Pa_GetDeviceInfo(i);
            if (p != nullptr && !est_jack(p->hostApi)) r.push_back(i);
        }
        return r;
    }

    // PortAudio's own index of the layer's device `index`.
    static PaDeviceIndex global(int index) {
        const std::vector<PaDeviceIndex> p = peripheriques();
        if (index < 0 || index >= static_cast<int>(p.size())) throw ErreurFlux(texte(paInvalidDevice));
        return p[static_cast<std::size_t>(index)];
    }

    static void abandonner(std::unique_ptr<FluxPortAudio> f) noexcept {
        // The stream may still call back: it must never reach the engine again.
        f->moteur.couper(std::chrono::milliseconds(1000));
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

CoucheAudio& couche_secours() {
    static CouchePortAudio c;
    return c;
}

bool flux_abandonnes() noexcept { return !abandonnes_.empty(); }

} // namespace tam_audio
