// The engine's two block callbacks, run on the devices' threads. They touch only the working
// blocks sized at construction, never allocate and never let a failure escape: the main stream
// then sends a silent block and keeps running, the headset stream is told to abort.
#include "audio/moteur.h"

#include <algorithm>
#include <cmath>

namespace tam_audio {

namespace {

constexpr auto relache = std::memory_order_relaxed;

// A gain as the callbacks apply it. A value from a hand-edited settings file may be finite as a
// double yet not as a float (1e43): such a gain silences what it scales instead of sending
// infinities, and from them NaN, down the chain.
float gain(double g) noexcept {
    const float f = static_cast<float>(g);
    return std::isfinite(f) ? f : 0.0f;
}

// An entry's factor: its source's volume / 32768. A factor that a full-scale sample would carry
// past the float range silences the entry.
float facteur(double volume) noexcept {
    const float f = static_cast<float>(volume / 32768.0);
    return std::isfinite(f) && std::isfinite(f * 32768.0f) ? f : 0.0f;
}

float sans_nan(float x) noexcept { return std::isnan(x) ? 0.0f : x; }

// A sample on its way out, within -1.0 to 1.0; NaN is silence, since clamping leaves it as it is.
float borne(float x) noexcept { return std::clamp(sans_nan(x), -1.0f, 1.0f); }

float crete(const float* x, std::size_t n) noexcept {
    float m = 0.0f;
    for (std::size_t i = 0; i < n; ++i) m = std::max(m, std::fabs(x[i]));
    return m;
}

} // namespace

void Moteur::_mixer(std::vector<Lecture>& liste, float* somme, std::size_t frames) noexcept {
    std::size_t garde = 0;
    for (std::size_t i = 0; i < liste.size(); ++i) {
        Lecture& l = liste[i];
        const std::size_t n = l.longueur();
        if (l.pos < n) {
            const std::size_t m = std::min(frames, n - l.pos);
            const float f = facteur(l.source->volume());
            const std::int16_t* s = l.donnees->donnees() + l.pos * 2;
            for (std::size_t j = 0; j < m * 2; ++j) somme[j] += static_cast<float>(s[j]) * f;
        }
        l.pos += frames;
        if (l.pos >= n) {
            // Its capacity covers every entry, so this never allocates; were it ever full, the
            // entry would be freed here when its slot is overwritten or erased below.
            if (_finies.size() < _finies.capacity()) _finies.push_back(std::move(l));
            continue;
        }
        if (garde != i) liste[garde] = std::move(l);
        ++garde;
    }
    liste.erase(liste.begin() + static_cast<std::ptrdiff_t>(garde), liste.end());
}

bool Moteur::_bloc_principal(const float* indata, float* outdata, std::size_t frames) {
    dernier_rappel.store(horloge(), relache);
    if (indata == nullptr || outdata == nullptr || frames > TRAMES_MAX) return false;

    const float* brut = indata;
    const bool silence = frames > 0 && std::all_of(brut, brut + frames, [](float x) { return x == 0.0f; });
    frames_silence.store(silence ? frames_silence.load(relache) + static_cast<std::int64_t>(frames) : 0, relache);

    const float g = mute.load(relache) ? 0.0f : gain(gain_micro.load(relache));
    float* mic = _mic.data();
    for (std::size_t i = 0; i < frames; ++i) mic[i] = brut[i] * g;

    const std::size_t echantillons = frames * 2;
    float* sons = _sons.data();
    float* local = _local.data();
    std::fill_n(sons, echantillons, 0.0f);
    bool avec_local = false;
    {
        std::lock_guard<VerrouPrioritaire> garde(verrou);
        _mixer(lectures, sons, frames);
        _nb_lectures.store(lectures.size(), relache);
        if (!locaux.empty()) {
            avec_local = true;
            std::fill_n(local, echantillons, 0.0f);
            _mixer(locaux, local, frames);
        }
    }

    const float gs = gain(gain_sons.load(relache));
    // Sums of huge finite terms reach infinity, and a zero gain makes that NaN: the sounds then
    // are silent, the voice goes on.
    for (std::size_t j = 0; j < echantillons; ++j) sons[j] = sans_nan(sons[j] * gs);

    for (std::size_t i = 0; i < frames; ++i) {
        outdata[i * 2] = borne(sons[i * 2] + mic[i]);
        outdata[i * 2 + 1] = borne(sons[i * 2 + 1] + mic[i]);
    }

    niveau_micro.store(crete(mic, frames), relache);
    niveau_sons.store(crete(sons, echantillons), relache);

    const float gr = gain(gain_retour.load(relache));
    float* casque = _casque.data();
    for (std::size_t j = 0; j < echantillons; ++j) casque[j] = sons[j] * gr;
    if (avec_local)
        for (std::size_t j = 0; j < echantillons; ++j) casque[j] += local[j];
    retour.ecrire(std::span<const float>(casque, echantillons));
    return true;
}

void Moteur::callback_principal(const float* indata, float* outdata, std::size_t frames) noexcept {
    bool ok = false;
    try {
        ok = _bloc_principal(indata, outdata, frames);
    } catch (...) {
        // Only a failing lock can land here; the block is lost, the stream goes on.
    }
    if (!ok && outdata != nullptr) std::fill_n(outdata, frames * 2, 0.0f);
}

bool Moteur::callback_casque(float* outdata, std::size_t frames, std::size_t canaux) noexcept {
    try {
        dernier_rappel_casque.store(horloge(), relache);
        if (outdata == nullptr || frames > TRAMES_MAX || canaux < 2) return false;
        float* bloc = _lu.data();
        retour.lire(std::span<float>(bloc, frames * 2));
        std::fill_n(outdata, frames * canaux, 0.0f);
        for (std::size_t i = 0; i < frames; ++i) {
            outdata[i * canaux] = borne(bloc[i * 2]);
            outdata[i * canaux + 1] = borne(bloc[i * 2 + 1]);
        }
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace tam_audio
