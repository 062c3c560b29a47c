// The JSON documents of the system's own files (the settings file, the base-pack record): read in
// time linear in their size, with a limit on their nesting, integers beyond 64 bits kept as
// written; and written back in the exact form of the settings file, or on one line for a message.
#pragma once

#include "config/reglages.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tam_config {

// The deepest nesting of arrays and objects that a document may hold: far more than the settings
// ever need (the hotkey of a sound in a profile is four levels down), far less than a thread's
// stack bears when the values are copied or written.
inline constexpr std::size_t PROFONDEUR_MAX = 64;

// The document of `texte`; none when it is not exactly one JSON document, when a string is not
// UTF-8, when a number is beyond the reals, or when it nests deeper than PROFONDEUR_MAX. A member
// given twice in one object keeps its first place and takes the last value.
std::optional<Reglages> lire_document_json(std::string_view texte);

// `v` on one line, without blanks between the tokens, as in a journal line.
std::string texte_json_ligne(const Reglages& v);

} // namespace tam_config
