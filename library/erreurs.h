// Failures of the library's file operations. The soundboard page tells them apart: a name that is
// empty once cleaned, a target name already taken, and any other failure of the file system
// (which carries the system's own text). A taken name is a file-system failure too.
#pragma once

#include "config/erreur.h"

#include <string>

namespace tam_library {

class NomInvalide : public tam_config::Erreur {
public:
    explicit NomInvalide(const std::string& nom) : tam_config::Erreur(nom) {}
};

class ErreurFichier : public tam_config::Erreur {
public:
    explicit ErreurFichier(const std::string& message) : tam_config::Erreur(message) {}
};

class ExisteDeja : public ErreurFichier {
public:
    explicit ExisteDeja(const std::string& nom) : ErreurFichier(nom) {}
};

} // namespace tam_library
