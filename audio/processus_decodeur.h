// The program's side of the decoder process (serveur_decodage.h): it starts the executable in its
// decoder role, hands it one file at a time and takes back the samples, and turns whatever goes
// wrong there (a crash, a signal, the memory or time limit, a broken exchange) into a decoding
// failure of that file. A decoder process that ended is replaced by a new one at the next file.
#pragma once

#include "audio/decodage.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

namespace tam_audio {

class ProcessusDecodeur {
public:
    // `programme`: the executable run with "--decodeur" (the running program's own by default).
    // Starts nothing yet.
    explicit ProcessusDecodeur(std::filesystem::path programme = {}, LimitesDecodage limites = {});
    ~ProcessusDecodeur();  // arreter
    ProcessusDecodeur(const ProcessusDecodeur&) = delete;
    ProcessusDecodeur& operator=(const ProcessusDecodeur&) = delete;

    // Decodes one file in the decoder process, started first when none runs. Raises
    // ErreurDecodage as decoder (decodage.h) says; after a crash, a limit or a time-out the decoder
    // process is gone and the next call starts another. For one thread at a time.
    Decode decoder(const std::filesystem::path& chemin);

    // Ends the decoder process when one runs: asked to end, killed when it has not within 1 s.
    void arreter() noexcept;

    // The decoder process's number while one runs.
    std::optional<pid_t> pid() const;

    // The decoder processes started from now on write their error stream to `fichier`
    // (appended) instead of the program's.
    void rediriger_erreurs(std::filesystem::path fichier);

private:
    using Instant = std::chrono::steady_clock::time_point;

    void demarrer(Instant fin);
    bool vivant();
    struct DemandeNonLue {};
    void recevoir(void* donnees, std::size_t n, Instant fin, std::optional<std::uint64_t> base, bool premiere = false);
    [[noreturn]] void echouer_fin();
    [[noreturn]] void echouer(const std::string& message);
    int attendre_fin(std::chrono::milliseconds delai) noexcept;

    const std::filesystem::path programme_;
    const LimitesDecodage limites_;
    std::optional<std::filesystem::path> erreurs_;
    pid_t pid_ = -1;
    int socket_ = -1;
    bool demarrage_ = false;        // waiting for a new decoder process to say it is ready
    Instant prochaine_mesure_{};  // when its memory is looked at next
};

} // namespace tam_audio
