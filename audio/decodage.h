// The sound-file side of the audio unit: its one-time set-up (SDL2_mixer opened on SDL's silent
// driver, only so that its loader converts every file to the engine's format) and the decoding of
// one MP3, WAV, OGG or FLAC file into a decoded sound.
#pragma once

#include "audio/son_decode.h"
#include "config/erreur.h"

#include <filesystem>
#include <string>

namespace tam_audio {

// A file that cannot be opened or decoded; the message is the decoder library's own.
class ErreurDecodage : public tam_config::Erreur {
public:
    using tam_config::Erreur::Erreur;
};

// The unit's set-up: sets SDL_AUDIODRIVER to "dummy", initialises PortAudio (portaudio.h), opens
// the mixer at 48 000 Hz, signed 16-bit, stereo, and checks the format it got. Raises
// tam_config::Erreur with the library's message when PortAudio or the mixer cannot be opened, and
// with "Décodeur audio inattendu : (rate, size, channels)" when the mixer opened in another format:
// the program must not start then. Runs once; later calls do nothing.
void initialiser();

// The format of an opened mixer as the start-up message writes it: "(44100, -16, 2)", the sample
// size in bits, negative for signed samples.
std::string texte_format(int frequence, unsigned format, int canaux);

// Raises the start-up failure when the format is not exactly 48 000 Hz, signed 16-bit in the
// machine's byte order, 2 channels.
void verifier_format(int frequence, unsigned format, int canaux);

// Decodes the whole file into 48 000 Hz signed 16-bit stereo (the library resamples and brings the
// channels to two). Raises ErreurDecodage when the file is missing, unreadable or not audio.
// Needs initialiser(). Only one file at a time goes through the library.
Decode decoder(const std::filesystem::path& chemin);

} // namespace tam_audio
