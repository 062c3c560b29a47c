// The sound-file side of the audio unit: its one-time set-up (SDL2_mixer opened on SDL's silent
// driver, only so that its loader converts every file to the engine's format), the decoding of one
// MP3, WAV, OGG or FLAC file into a decoded sound, and the bounds that every decoding keeps to.
// The program decodes through its decoder process (processus_decodeur.h): a file that crashes or
// exhausts the decoder library then costs that file only.
#pragma once

#include "audio/son_decode.h"
#include "config/erreur.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>

namespace tam_audio {

// A file that cannot be opened or decoded, or that passes a bound; the message is the decoder
// library's own or says which bound.
class ErreurDecodage : public tam_config::Erreur {
public:
    using tam_config::Erreur::Erreur;
};

// The longest sound decoded: 30 minutes, 345 600 000 bytes of samples. Soundboard clips are
// seconds long; this leaves room for whole songs and ambiences while one such sound still fits in
// the decoded-sound cache's default 400 MiB.
inline constexpr std::int64_t DUREE_MAX_SON_S = 30 * 60;
inline constexpr std::uint64_t OCTETS_MAX_SON = static_cast<std::uint64_t>(DUREE_MAX_SON_S) * SAMPLERATE * 4;

// What one file may cost the decoder process. Memory: what its resident memory may grow by while
// it decodes one file (measured here: a 30-minute 8 kHz mono file needs 0.8 GiB resident and
// 1.4 GiB of address space, as the library converts in one buffer). Time: from the request to the
// last sample (a 30-minute MP3 takes about 4 s here).
struct LimitesDecodage {
    std::uint64_t octets = OCTETS_MAX_SON;
    std::uint64_t memoire = 2048ull * 1024 * 1024;
    std::chrono::milliseconds duree{30000};
};

// The unit's set-up: sets SDL_AUDIODRIVER to "dummy", opens the mixer at 48 000 Hz, signed
// 16-bit, stereo, checks the format it got and closes it again (the program decodes in its decoder
// process, which opens it for good). PortAudio starts with the device layer, only where no sound
// server answers (systeme_audio.h). Raises tam_config::Erreur with the library's message when the
// mixer cannot be opened, and
// with "Décodeur audio inattendu : (rate, size, channels)" when the mixer opened in another format:
// the program must not start then. Runs once; later calls do nothing.
void initialiser();

// The decoder library's part of the set-up alone (the silent driver, the mixer and its format
// check), for the decoder process, which has no use for the devices. Runs once; raises as above.
void initialiser_mixeur();

// The format of an opened mixer as the start-up message writes it: "(44100, -16, 2)", the sample
// size in bits, negative for signed samples.
std::string texte_format(int frequence, unsigned format, int canaux);

// Raises the start-up failure when the format is not exactly 48 000 Hz, signed 16-bit in the
// machine's byte order, 2 channels.
void verifier_format(int frequence, unsigned format, int canaux);

// Decodes the whole file into 48 000 Hz signed 16-bit stereo through the decoder process, started
// on first use and again after it died. Raises ErreurDecodage when the file is missing,
// unreadable, not audio, holds no sound at all, is longer than DUREE_MAX_SON_S, or makes the
// decoder process crash or pass its memory or time limit. Only one file at a time goes through
// the decoder process (the GUI thread and the preloader both decode).
Decode decoder(const std::filesystem::path& chemin);

// The executable that `decoder` starts in its decoder role (the running program's own by default)
// and its limits; the decoder process running now is ended. For programs that are not the
// executable itself: tests and benchmarks.
void configurer_decodeur(std::filesystem::path programme, LimitesDecodage limites = {});

// The decoding itself, in this process: what the decoder process runs for each file. Needs
// initialiser_mixeur(). Refuses, before decoding it whole, a file whose announced length gives
// more than `octets_max` bytes of samples, and after decoding one that gives more or none.
// `recevoir` gets the samples (frames × 2, interleaved) while the library's buffer is still held,
// so that they can be sent on without a copy. One thread at a time uses the library.
void decoder_sur_place(const std::filesystem::path& chemin, std::uint64_t octets_max,
                       const std::function<void(std::span<const std::int16_t>)>& recevoir);

// The same, copied into a decoded sound.
Decode decoder_sur_place(const std::filesystem::path& chemin, std::uint64_t octets_max = OCTETS_MAX_SON);

} // namespace tam_audio
