// Decoding through SDL2_mixer: the mixer is opened once on SDL's silent driver and never plays;
// its chunk loader does every conversion (rate, sample format, channels) so the system does none.
// The program's own decoding goes through the decoder process; this file holds the library call
// that the process runs and the lock that lets one file at a time through it.
#include "audio/decodage.h"

#include "audio/processus_decodeur.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace tam_audio {

namespace {

// Only one thread at a time may use the decoder process (the GUI thread and the preloader both
// decode). Held for one file's round trip.
std::mutex _verrou_decodage;
// The decoder process, made on first use; never destroyed, so that no thread still decoding at
// the end of the process meets a destroyed one. Its socket closes with the process, which ends the
// decoder process too. Under _verrou_decodage.
ProcessusDecodeur* _processus = nullptr;

// Only one thread at a time may use the decoder library itself (in the decoder process there is
// only one; benchmarks and tests call it from theirs).
std::mutex _verrou_bibliotheque;

std::once_flag _initialise;
std::once_flag _mixeur;

void ouvrir_mixeur() {
    // Before SDL starts, so that no sound card is ever opened for a mixer that only decodes.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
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

// The program itself decodes nothing (its decoder process does), but it must not start with a
// library that converts to another format: it opens the mixer once to check, then closes it, so
// that SDL's silent driver does not keep a thread waking a hundred times a second in the window.
void controler_mixeur() {
    ouvrir_mixeur();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The library's last message, or a plain one when it left none.
std::string message_bibliotheque() {
    const char* m = Mix_GetError();
    return m != nullptr && *m != '\0' ? std::string(m) : std::string("Fichier audio illisible");
}

// "1470 min" from 30 minutes up, "2 s" or "0.5 s" below.
std::string texte_duree(double secondes) {
    char texte[48];
    if (secondes >= 60) std::snprintf(texte, sizeof texte, "%.0f min", std::floor(secondes / 60));
    else std::snprintf(texte, sizeof texte, "%g s", std::round(secondes * 10) / 10);
    return texte;
}

[[noreturn]] void refuser_trop_long(std::uint64_t octets_max, double annonce_s) {
    const double max_s = static_cast<double>(octets_max) / (SAMPLERATE * 4.0);
    std::string message = "Son trop long";
    if (annonce_s > 0) message += " : " + texte_duree(annonce_s);
    throw ErreurDecodage(message + " (au plus " + texte_duree(max_s) + ")");
}

// Refuses, before decoding it, a file whose announced length already passes the bound. The length
// comes from the library's music reader, which only reads the headers. WAV files are left to the
// check after decoding: a WAV written while recording may announce the largest size (0xFFFFFFFF)
// whatever it holds, and the chunk loader reads no more than the file has.
void verifier_duree_annoncee(const std::filesystem::path& chemin, std::uint64_t octets_max) {
    const auto liberer = [](Mix_Music* m) { Mix_FreeMusic(m); };
    const std::unique_ptr<Mix_Music, decltype(liberer)> musique(Mix_LoadMUS(chemin.c_str()), liberer);
    // A file the music reader refuses goes to the chunk loader, which says why it cannot read it.
    if (!musique || Mix_GetMusicType(musique.get()) == MUS_WAV) return;
    const double duree = Mix_MusicDuration(musique.get());
    if (duree > 0 && duree * SAMPLERATE * 4.0 > static_cast<double>(octets_max)) refuser_trop_long(octets_max, duree);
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

void initialiser_mixeur() { std::call_once(_mixeur, ouvrir_mixeur); }

void initialiser() {
    std::call_once(_initialise, [] {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        controler_mixeur();
    });
}

void decoder_sur_place(const std::filesystem::path& chemin, std::uint64_t octets_max,
                       const std::function<void(std::span<const std::int16_t>)>& recevoir) {
    std::lock_guard<std::mutex> verrou(_verrou_bibliotheque);
    verifier_duree_annoncee(chemin, octets_max);
    const auto liberer = [](Mix_Chunk* c) { Mix_FreeChunk(c); };
    const std::unique_ptr<Mix_Chunk, decltype(liberer)> morceau(Mix_LoadWAV(chemin.c_str()), liberer);
    if (!morceau) throw ErreurDecodage(message_bibliotheque());
    // A trailing part of a frame (a file cut in the middle of one) is dropped.
    const std::uint64_t trames = morceau->alen / 4;
    // A file whose headers are right but that holds no sound would play nothing at all.
    if (trames == 0 || morceau->abuf == nullptr) throw ErreurDecodage("Le fichier ne contient aucun son");
    if (trames * 4 > octets_max) refuser_trop_long(octets_max, static_cast<double>(trames) / SAMPLERATE);
    recevoir(std::span<const std::int16_t>(reinterpret_cast<const std::int16_t*>(morceau->abuf), trames * 2));
}

Decode decoder_sur_place(const std::filesystem::path& chemin, std::uint64_t octets_max) {
    std::vector<std::int16_t> echantillons;
    decoder_sur_place(chemin, octets_max,
                      [&](std::span<const std::int16_t> s) { echantillons.assign(s.begin(), s.end()); });
    return faire_decode(std::move(echantillons));
}

Decode decoder(const std::filesystem::path& chemin) {
    std::lock_guard<std::mutex> verrou(_verrou_decodage);
    if (_processus == nullptr) _processus = new ProcessusDecodeur();
    return _processus->decoder(chemin);
}

void configurer_decodeur(std::filesystem::path programme, LimitesDecodage limites) {
    auto nouveau = std::make_unique<ProcessusDecodeur>(std::move(programme), limites);
    std::lock_guard<std::mutex> verrou(_verrou_decodage);
    delete _processus;
    _processus = nouveau.release();
}

} // namespace tam_audio
