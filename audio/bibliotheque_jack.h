// Which JACK library the process runs on. On a PipeWire desktop without a JACK server, JACK
// programs run on PipeWire's own JACK library, which its wrapper (pw-jack) puts before the
// system's through LD_LIBRARY_PATH. The program does the same by itself at its very start, so
// that the start-at-login entry, a desktop launcher and a terminal all find PipeWire.
#pragma once

#include <string>

namespace tam_audio {

// First thing in the program's application role, before any thread starts. Sets
// JACK_NO_START_SERVER for every JACK client of the process (PortAudio's included); then, when the
// library in place is not PipeWire's, no JACK server answers, PipeWire answers and its JACK
// library is installed, runs the program again (same executable, same arguments, same process)
// with that library first. Returns when the library in place is the one to use; it runs the
// program again at most once.
void preparer_jack(char** argv) noexcept;

// The file of the JACK library the process runs on; empty when it cannot be told.
std::string bibliotheque_jack();

// True when that library is PipeWire's.
bool jack_de_pipewire() noexcept;

} // namespace tam_audio
