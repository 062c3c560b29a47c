// The environment of the programs that the user sees started from the program (the file manager,
// the browser, the sound settings). The program changes its own environment for its own needs
// (the period it asks of PipeWire, its JACK library, the decoding library's driver, Qt's
// platform); the programs it starts for the user must not inherit those changes. How the user had
// each of those variables is noted in the environment itself, so that it survives the program's
// execution of itself on another JACK library.
#pragma once

#include <QProcessEnvironment>

namespace tam_plateforme {

// Notes how each variable that the program sets for itself stands now: set with its value, or
// unset. A note already there (the program executed itself again) is kept. For main, first thing
// in the application role: before any of those variables changes and before any thread starts.
void noter_environnement_utilisateur() noexcept;

// The process's environment with each noted variable put back as the user had it (removed when
// the user had none) and without the notes themselves; without notes, the environment as it is.
QProcessEnvironment environnement_utilisateur();

} // namespace tam_plateforme
