// The split form of a key combination text ("ctrl+shift+f1"): the main key, whose press is listened
// to, and the other keys, which must be held at that moment. The stored text itself is never
// changed; texts that differ only in case, blanks around "+" or the order of the modifiers split
// alike.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tam_touches {

struct Decoupage {
    std::optional<std::string> principale;  // the last name, lower case; none for a text without names
    std::set<std::string> modificateurs;    // the names before it, lower case, each once

    bool operator==(const Decoupage&) const = default;
};

// Lower-cases the text, cuts it at every "+", trims each piece and drops the empty ones; the last
// piece is the main key. None stands for the empty text. Never fails; any thread.
Decoupage decouper(std::optional<std::string_view> combo);

} // namespace tam_touches
