// The program's one failure type: it carries the text shown to the user (a warning box, the
// activity log or the journal). Features derive their own kinds from it where a caller must
// tell them apart.
#pragma once

#include <stdexcept>
#include <string>

namespace tam_config {

class Erreur : public std::runtime_error {
public:
    explicit Erreur(const std::string& message) : std::runtime_error(message) {}
};

} // namespace tam_config
