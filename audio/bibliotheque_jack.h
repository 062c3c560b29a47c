// Which JACK library the process runs on. On a PipeWire desktop without a JACK server, JACK
// programs run on PipeWire's own JACK library, which its wrapper (pw-jack) puts before the
// system's through LD_LIBRARY_PATH. The program does the same by itself at its very start, so
// that the start-at-login entry, a desktop launcher and a terminal all find PipeWire, also when
// the program starts before it. The choice holds for the whole run: a JACK server that starts
// after the program on a machine with PipeWire's JACK library is found at the next start.
#pragma once

#include <string>

namespace tam_audio {

// First thing in the program's application role, before any thread starts. Sets
// JACK_NO_START_SERVER for every JACK client of the process (PortAudio's included); then, when the
// library in place is not PipeWire's, no JACK server answers and PipeWire's JACK library is
// installed (PipeWire answering or not), runs the program again (same executable, same
// arguments, same process) with that library first. Returns when the library in place is the one to use; it runs the
// program again at most once.
void preparer_jack(char** argv) noexcept;

// The file of the JACK library the process runs on; empty when it cannot be told.
std::string bibliotheque_jack();

// True when that library is PipeWire's.
bool jack_de_pipewire() noexcept;

// The period that a first start asks of PipeWire: the default block size.
inline constexpr int PERIODE_DEPART = 256;

// PipeWire's JACK layer takes the properties of a client's node from the environment when the
// client opens: from then on, the JACK clients of the process ask for periods of `trames` frames
// (node.latency trames/48000) without holding the whole graph at their size (node.lock-quantum
// false; the layer's own default is true, which refuses every other program a smaller period).
// preparer_jack makes the variables before any thread starts; later calls only replace their
// values, which is safe beside threads that read the environment. GUI thread only.
void demander_periode_pipewire(int trames) noexcept;
// The period of the latest demander_periode_pipewire; 0 before any.
int periode_pipewire_demandee() noexcept;

// While it lives, the JACK clients that open ask PipeWire for the largest period, so that none of
// them holds the graph below the size the program's own client asks for (PortAudio's JACK client,
// which runs from PortAudio's start on and carries no stream of the program). Nothing before any
// demander_periode_pipewire.
class SansPeriodeDemandee {
public:
    SansPeriodeDemandee() noexcept;
    ~SansPeriodeDemandee();
    SansPeriodeDemandee(const SansPeriodeDemandee&) = delete;
    SansPeriodeDemandee& operator=(const SansPeriodeDemandee&) = delete;

private:
    int avant_;
};

} // namespace tam_audio
