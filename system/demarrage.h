// Start at login: the desktop's autostart entry "Tambrel" runs the program with "--demarrage"
// (its window then opens minimised). The entry is the only record of the choice; the settings file
// holds no copy of it.
#pragma once

#include <string>
#include <string_view>

namespace tam_systeme {

// The name of the autostart entry.
inline constexpr std::string_view _NOM_RUN = "Tambrel";

// The command that the entry runs: the program's own path, quoted, then "--demarrage" (the Exec
// value of the entry). Fails with tam_config::Erreur when the path cannot be read or is not UTF-8.
std::string commande_lancement();

// True when the entry exists, whatever it holds.
bool demarrage_actif();

// Writes the entry (replacing one that exists) or removes it; true when the desktop now says what
// was asked. A failure prints the diagnostic line "[!] Lancement au démarrage : " + the error.
bool definir_demarrage(bool actif);

} // namespace tam_systeme
