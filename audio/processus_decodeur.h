// The program's side of the decoder process (serveur_decodage.h): it starts the executable in its
// decoder role, hands it one file at a time and takes back the samples, and turns whatever goes
// wrong there (a crash, a signal, the memory or time limit, a broken exchange) into a decoding
// failure of that file. A decoder process that ended is replaced by a new one at the next file.
// What the decoder library prints on its error stream is gathered per file and reaches the
// program's journal as one line per file and message, however often the file is decoded.
#pragma once

#include "audio/decodage.h"

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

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
    // (appended) instead of handing it to this object.
    void rediriger_erreurs(std::filesystem::path fichier);

    // The journal line for `texte`, what the decoder process printed while it decoded `chemin`:
    // its first line and the count of the others; none when it printed nothing, or when the same
    // file already gave the same first line.
    std::optional<std::string> _ligne_journal(const std::string& chemin, std::string_view texte);

private:
    using Instant = std::chrono::steady_clock::time_point;

    void demarrer(Instant fin);
    bool vivant();
    struct DemandeNonLue {};
    void recevoir(void* donnees, std::size_t n, Instant fin, std::optional<std::uint64_t> base, bool premiere = false);
    [[noreturn]] void echouer_fin();
    [[noreturn]] void echouer(const std::string& message);
    int attendre_fin(std::chrono::milliseconds delai) noexcept;
    // Reads what the decoder process printed on its error stream so far, without waiting.
    void lire_messages() noexcept;
    // Hands what it printed while decoding `chemin` to the journal (see _ligne_journal).
    void signaler_messages(const std::string& chemin);
    Decode decoder_fichier(const std::filesystem::path& chemin);

    const std::filesystem::path programme_;
    const LimitesDecodage limites_;
    std::optional<std::filesystem::path> erreurs_;
    pid_t pid_ = -1;
    int socket_ = -1;
    int messages_fd_ = -1;          // the reading end of the decoder process's error stream
    std::string messages_;          // what it printed for the file being decoded (the start of it)
    std::set<std::string> signales_; // file and first message of the lines already in the journal
    bool demarrage_ = false;        // waiting for a new decoder process to say it is ready
    Instant prochaine_mesure_{};  // when its memory is looked at next
};

} // namespace tam_audio
