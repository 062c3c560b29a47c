// Capture of the process's standard output and error at the file-descriptor level: each stream is
// sent through a pipe that a reader thread empties into a _Sortie, so lines written by C libraries
// reach the journal too. The same thread turns Ctrl+C, SIGTERM and SIGHUP into a quiet quit.
#pragma once

#include <functional>

namespace tam_journal::capture {

// Starts the capture of descriptors 1 and 2 (once per process). False when it cannot start; the
// streams are then left as they were.
bool demarrer();

// The descriptor that held standard error before the capture (2 when nothing is captured).
int erreur_d_origine();

void definir_interruption(std::function<void()> fonction);

// Notes what is already written, puts the original descriptors back and joins the reader.
void arreter() noexcept;

} // namespace tam_journal::capture
