// The error journal "erreurs.txt" in the data folder: every failure that no code catches, in any
// thread, and every diagnostic line the program prints ("[!] " lines of standard output, every line
// of standard error), dated, rotated once above TAILLE_MAX. One alert is raised at the first
// uncaught failure so that the user learns something went wrong while the program keeps running.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tam_journal {

inline constexpr std::uintmax_t TAILLE_MAX = 524288;

using Alerte = std::function<void(const std::string&)>;

// Opens the journal in `dossier` (created when missing), notes the start banner, captures the
// standard output and error streams at the file-descriptor level, routes uncaught failures here
// and makes Ctrl+C, SIGTERM and SIGHUP a quiet quit. When the folder cannot be made, the journal stays off.
void installer(const std::filesystem::path& dossier, std::string_view version = "", Alerte alerte = nullptr);

// Appends one dated entry; never fails (a failure loses the entry). Does nothing before installer.
void noter(std::string_view texte) noexcept;

// The journal file's path, or none before installer succeeded.
std::optional<std::filesystem::path> chemin();

// Sets or clears the alert function; the alert is raised at most once per run.
void definir_alerte(Alerte fonction);

// Handles one uncaught failure: notes "!!! CONTEXTE !!!", the call chain and "type: message", and
// raises the alert when it is set and has not been raised yet.
void _exception(std::string_view type_, std::string_view valeur, std::string_view tb,
                std::string_view contexte = "erreur") noexcept;

// What Ctrl+C, SIGTERM and SIGHUP do: the function runs on the journal's reader thread (it should
// only post a quit request to the GUI thread). Without one, the signal ends the process at once,
// without an entry.
void definir_interruption(std::function<void()> fonction);

// Ends the capture: the lines already written are noted, the original streams are put back. Runs by
// itself when the process exits normally.
void arreter_capture() noexcept;

// Prints one diagnostic line "[!] " + texte on standard output, which the journal keeps.
void diagnostic(std::string_view texte);

// The dated form of one entry (without the file): "[YYYY-mm-dd HH:MM:SS] " + text without trailing
// white space + line end.
std::string entree(std::string_view texte);

} // namespace tam_journal
