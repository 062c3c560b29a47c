// The real-time mixer: the microphone plus every playing sound into the virtual cable, the sounds
// alone (and the headset-only sounds) into the headset through the ring buffer. The control
// operations run on the GUI thread (moteur.cpp), the two block callbacks on the devices' threads
// (callbacks.cpp); opening, closing and watching the streams in flux.cpp and essais.cpp, through the
// stream layer of couche.h.
#pragma once

#include "audio/anneau.h"
#include "audio/couche.h"
#include "audio/lecture.h"
#include "audio/son_decode.h"
#include "audio/source.h"
#include "audio/verrou_prioritaire.h"
#include "config/horloge.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tam_audio {

// Seconds of the monotonic clock, the time base of the callbacks' time stamps.
using tam_config::horloge;

// The engine error pair: code ("no_mic", "no_cable", "flux", "casque") and detail.
struct ErreurMoteur {
    std::string code;
    std::string detail;
    bool operator==(const ErreurMoteur&) const = default;
};

// One way of opening the main stream: microphone and cable devices, the latency kind whose
// suggested latencies the devices give, and the fallback host API's name ("ALSA", "OSS") under
// which the devices were found (none for the primary host API's own devices).
enum class Latence { basse, haute };
struct EssaiFlux {
    int entree;
    int sortie;
    Latence latence;
    std::optional<std::string> mode;
    bool operator==(const EssaiFlux&) const = default;
};

// One way of opening the headset stream: device and number of output channels.
struct EssaiCasque {
    int peripherique;
    int canaux;
    bool operator==(const EssaiCasque&) const = default;
};

// One playing sound of the mix as the now-playing list sees it.
struct EnCours {
    Source source;
    std::size_t position;
    std::size_t longueur;
};

class Moteur {
public:
    // The largest block the callbacks accept: their working buffers are sized for it once, at
    // construction. A larger block is a failure of that block (silence, or the headset's abort).
    static constexpr std::size_t TRAMES_MAX = 8192;

    // The longest latency a stream may report in one direction; anything above it (or negative)
    // is a wrong report, counted as one block instead.
    static constexpr double LATENCE_MAX = 5.0;

    Moteur();
    // Closes both streams: their callbacks must never reach a destroyed engine.
    ~Moteur();
    Moteur(const Moteur&) = delete;
    Moteur& operator=(const Moteur&) = delete;

    // Control operations (GUI thread). Sources are told apart by identity only; each list holds
    // at most one entry per source. `donnees` is shared, never copied or changed. None of them
    // allocates or frees while it holds the lock that the device threads take.
    // Plays into the mix: an entry of `source` already there is dropped and the sound restarts
    // from the beginning with `donnees`, last in the list. A null source plays nothing: its
    // silence would hold the game's push-to-talk key for the whole sound.
    void jouer(Source source, Decode donnees);
    // The same into the headset alone.
    void jouer_local(Source source, Decode donnees);
    void retirer_source(const SourceAudio* source);
    void retirer_local(const SourceAudio* source);
    // Empties the mix; headset-only sounds keep playing.
    void tout_arreter();
    // (position, length) in frames of the headset-only entry of `source`, none when it does not play.
    std::optional<std::pair<std::size_t, std::size_t>> position_locale(const SourceAudio* source);
    bool joue(const SourceAudio* source);
    // True while the mix plays something; reads a counter, not the list, so it takes no lock.
    bool actif() const noexcept;
    // The mix's entries in the order they were started; the list is the caller's.
    std::vector<EnCours> en_cours();
    bool en_marche() const noexcept { return flux != nullptr; }
    // Who sets the main stream's block size and the period it runs at; the program's own
    // `blocksize` while no stream is open.
    BlocFlux bloc_flux();
    // The longest time a control operation held the lock so far, for the speed program.
    std::chrono::nanoseconds tenue_max() const noexcept { return _tenue_max; }

    // Stream operations (GUI thread). Opens the main stream on the microphone and the cable output
    // through the trial list, then the headset stream when one is given. True when the main
    // stream runs (a headset failure leaves ("casque", text) in `erreur`); false with the reason
    // in `erreur` otherwise; a block size the callbacks cannot take (above TRAMES_MAX, or
    // negative) is a "flux" failure. Never raises for devices or streams.
    bool demarrer(std::optional<int> micro, std::optional<int> sortie, std::optional<int> casque);
    // Closes both streams, then empties both play lists; never fails because of a stream.
    void arreter() noexcept;
    // True when an open stream no longer runs or its last block is more than `delai` s old: a
    // stream whose callback never came since its start, or stopped coming, whatever the layer.
    bool flux_bloque(double delai = 2.0);
    // True once the main stream's callback has run since the stream started (or since its
    // microphone was connected by relier_micro).
    bool rappels_recus() const noexcept;
    // Connects the main stream's microphone (true), or leaves it out (false), while the stream
    // runs: the playing sounds go on. `micro_ecarte` follows. False when no stream is open or
    // the stream layer cannot do it without opening the stream again.
    bool relier_micro(bool relier);
    // True while the main stream is open with its microphone, and the microphone sent exact
    // zeros for more than 5 s.
    bool micro_silencieux() const noexcept;
    // Reads the main stream's latency again into `latence_ms`: a sound server may change its
    // period once the stream runs. True when the figure changed; false too while no stream is
    // open or the layer cannot tell, the figure then staying as it was.
    bool suivre_latence();

    // The ways of opening the main stream, best first: the given devices with the low and then
    // the high latency, then their equivalents under "ALSA" and "OSS" when both sides have one.
    std::vector<EssaiFlux> _essais_flux(int micro, int sortie);
    // The device that is `index` under the host API `nom_api`: a device of that host API with
    // channels on the tested side whose lower-cased name shares its first 24 characters with the
    // given one's (either way round). None when there is none or the given device cannot be read.
    static std::optional<int> _equivalent(int index, bool entree, const std::string& nom_api);
    // The headset stream, opened but not started: 2 channels, then all the device's channels,
    // then the same headset under "ALSA" or "OSS". Raises ErreurFlux with the last trial's text.
    void* _ouvrir_casque(int index);

    // The main stream's block: `indata` frames × 1 (the microphone), `outdata` frames × 2 (into
    // the cable), filled completely. Never throws or allocates; any failure gives a silent block.
    void callback_principal(const float* indata, float* outdata, std::size_t frames) noexcept;
    // The headset stream's block: `outdata` frames × `canaux` (at least 2); channels beyond the
    // second stay silent. False when the block failed: the stream must be aborted.
    bool callback_casque(float* outdata, std::size_t frames, std::size_t canaux) noexcept;

    // Written by the GUI thread, read by the main callback from its next block on; each is read
    // and written whole and no ordering between them is needed, so relaxed atomics suffice.
    std::atomic<double> gain_micro{1.0};
    std::atomic<double> gain_sons{0.8};
    std::atomic<double> gain_retour{0.7};
    std::atomic<bool> mute{false};
    // Frames per block with which the stream layer opens both streams.
    int blocksize = 256;
    // Read by demarrer: the main stream opens with its microphone side left unconnected, so the
    // cable carries the sounds alone. A microphone that stalls holds the whole stream still
    // (no block comes while one side waits): without it, the game still gets the sounds.
    bool micro_ecarte = false;

    // Written by the callbacks (and by the stream layer when it starts a stream), polled by the
    // GUI thread: relaxed atomics for the same reason. Peaks of the last block, unbounded.
    std::atomic<float> niveau_micro{0.0f};
    std::atomic<float> niveau_sons{0.0f};
    std::atomic<double> dernier_rappel{0.0};
    std::atomic<double> dernier_rappel_casque{0.0};
    // Length of the current run of frames in which the raw microphone signal was exactly zero.
    std::atomic<std::int64_t> frames_silence{0};

    // Set and cleared by the stream layer on the GUI thread (the layer's opaque stream handles).
    void* flux = nullptr;
    void* flux_casque = nullptr;
    std::optional<ErreurMoteur> erreur;
    int latence_ms = 0;
    std::optional<std::string> mode_secours;

private:
    // The monotonic time at which the main stream started.
    double _debut_flux = 0.0;

    // Tests look at the lock from outside (whether it is held when memory is allocated).
    friend struct SondeMoteur;

    // Runs `f(a_liberer)` under `verrou`. Whatever the operation needs is allocated before the
    // lock is taken: room for one more entry in each list, and the next `_finies`. Entries that
    // `f` removes go into `a_liberer`, the former `_finies`, which also holds the entries that
    // the callback finished since the last call; it is emptied only after the lock is released:
    // a sound's last owner may free large samples or a whole library record, and neither the
    // device thread nor the lock should wait for that.
    template <class F>
    decltype(auto) _sous_verrou(F&& f) {
        _reserver();
        std::vector<Lecture> ancien_lectures, ancien_locaux;
        struct Apres {
            Moteur& m;
            // Runs once the lock is released (declared before the guard, destroyed after it).
            ~Apres() { m._rechange.clear(); }
        } apres{*this};
        std::lock_guard<VerrouPrioritaire> garde(verrou);
        const auto debut = std::chrono::steady_clock::now();
        _installer(ancien_lectures, ancien_locaux);
        struct Compte {
            Moteur& m;
            std::chrono::steady_clock::time_point debut;
            ~Compte() {
                m._borne_lectures = m.lectures.size();
                m._borne_locaux = m.locaux.size();
                m._nb_lectures.store(m.lectures.size(), std::memory_order_relaxed);
                m._tenue_max = std::max(m._tenue_max, std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                          std::chrono::steady_clock::now() - debut));
            }
        } compte{*this, debut};
        return f(_rechange);
    }
    // Outside the lock: the storage that _installer puts in place.
    void _reserver();
    // Under the lock: moves the lists into larger storage when needed (their old storage goes
    // into the two vectors, freed by the caller after the lock) and swaps `_finies` for the
    // prepared one, so that `_rechange` holds what is to be freed.
    void _installer(std::vector<Lecture>& ancien_lectures, std::vector<Lecture>& ancien_locaux) noexcept;
    static void _jouer_dans(std::vector<Lecture>& liste, Source source, Decode donnees,
                            std::vector<Lecture>& a_liberer) noexcept;
    static void _retirer_de(std::vector<Lecture>& liste, const SourceAudio* source,
                            std::vector<Lecture>& a_liberer) noexcept;
    // The main stream's input plus output latency as the layer reports it, in whole
    // milliseconds; none when the layer cannot tell.
    std::optional<int> _latence_lue();
    // Mixes every entry of `liste` into `somme` (frames × 2) and takes finished entries out.
    void _mixer(std::vector<Lecture>& liste, float* somme, std::size_t frames) noexcept;
    bool _bloc_principal(const float* indata, float* outdata, std::size_t frames);

    // Guards `lectures`, `locaux`, the positions of their entries and `_finies`.
    VerrouPrioritaire verrou;
    std::vector<Lecture> lectures;
    std::vector<Lecture> locaux;
    // Entries that the callback finished. Its capacity always covers its own entries and every
    // entry of both lists, so the callback moves finished entries here without allocating.
    std::vector<Lecture> _finies;
    // The size of `lectures`, kept under the lock, read without it by actif.
    std::atomic<std::size_t> _nb_lectures{0};

    // GUI thread only. The sizes of the lists when the lock was last released: only the GUI
    // thread adds entries, so the lists are never longer than that until its next operation.
    std::size_t _borne_lectures = 0;
    std::size_t _borne_locaux = 0;
    // The next `_finies` (empty, reserved outside the lock), and between operations its storage.
    std::vector<Lecture> _rechange;
    // Larger storage for a list, made outside the lock when the list may not fit one more entry.
    std::vector<Lecture> _plus_lectures, _plus_locaux;
    std::chrono::nanoseconds _tenue_max{0};

    Anneau retour;

    // The main callback's working blocks (microphone, sounds, headset-only sounds, headset mix)
    // and the headset callback's own, each sized for TRAMES_MAX frames.
    std::vector<float> _mic, _sons, _local, _casque, _lu;
};

} // namespace tam_audio
