// Decoding through SDL2_mixer: the mixer is opened once on SDL's silent driver and never plays;
// its chunk loader does every conversion (rate, sample format, channels) so the system does none.
#include "audio/decodage.h"

#include "audio/portaudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace tam_audio {

namespace {

// Only one thread at a time may use the decoder library (the GUI thread and the preloader both
// decode). Held for the load and the byte copy only.
std::mutex _verrou_decodage;

std::once_flag _initialise;

void ouvrir_mixeur() {
    // Before SDL starts, so that no sound card is ever opened for a mixer that only decodes.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The device library, whose devices the device lists read, starts with the decoder.
    initialiser_portaudio();
    if (SDL_Init(SDL_INIT_AUDIO) != 0) throw tam_config::Erreur(SDL_GetError());
    // Codecs that fail to load here only make their files undecodable, which decoder reports.
    Mix_Init(MIX_INIT_FLAC | MIX_INIT_MP3 | MIX_INIT_OGG);
    // No change allowed: the library must convert to this very format rather than pick another.
    if (Mix_OpenAudioDevice(SAMPLERATE, AUDIO_S16SYS, 2, 512, nullptr, 0) != 0)
        throw tam_config::Erreur(Mix_GetError());
    int frequence = 0;
    Uint16 format = 0;
    int canaux = 0;
    if (Mix_QuerySpec(&frequence, &format, &canaux) == 0) throw tam_config::Erreur(Mix_GetError());
    verifier_format(frequence, format, canaux);
}

} // namespace

std::string texte_format(int frequence, unsigned format, int canaux) {
    int taille = static_cast<int>(SDL_AUDIO_BITSIZE(format));
    if (SDL_AUDIO_ISSIGNED(format)) taille = -taille;
    char texte[64];
    std::snprintf(texte, sizeof texte, "(%d, %d, %d)", frequence, taille, canaux);
    return texte;
}

void verifier_format(int frequence, unsigned format, int canaux) {
    if (frequence != SAMPLERATE || format != AUDIO_S16SYS || canaux != 2)
        throw tam_config::Erreur(std::string("Décodeur audio inattendu : ").append(texte_format(frequence, format, canaux)));
}

void initialiser() { std::call_once(_initialise, ouvrir_mixeur); }

Decode decoder(const std::filesystem::path& chemin) {
    std::vector<std::int16_t> echantillons;
    {
        std::lock_guard<std::mutex> verrou(_verrou_decodage);
        Mix_Chunk* morceau = Mix_LoadWAV(chemin.c_str());
        if (morceau == nullptr) throw ErreurDecodage(Mix_GetError());
        const std::size_t trames = morceau->alen / 4;
        try {
            echantillons.resize(trames * 2);
        } catch (...) {
            Mix_FreeChunk(morceau);
            throw;
        }
        std::memcpy(echantillons.data(), morceau->abuf, trames * 4);
        Mix_FreeChunk(morceau);
    }
    return faire_decode(std::move(echantillons));
}

} // namespace tam_audio
