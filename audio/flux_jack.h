// One stream of the JACK layer (couche_jack.h): the client's own ports, the devices' ports they
// are connected to, and the working block that turns the engine's interleaved frames into the
// ports' separate channels. Made and freed by the GUI thread; read by the process callback.
#pragma once

#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tam_audio {

class Moteur;

struct FluxJack {
    enum class Role { principal, casque };

    Role role = Role::principal;
    Moteur* moteur = nullptr;
    // The main stream: the microphone's input port, then the cable's two output ports. The
    // headset: its output ports. `cibles` holds the device's port that each one is connected to
    // (empty for a microphone port left unconnected).
    std::vector<jack_port_t*> ports;
    std::vector<std::string> cibles;
    // The main stream: the microphone's port, connected or not.
    std::string micro;
    // The ports' buffers of one cycle (the headset's), and the engine's interleaved frames.
    std::vector<float*> tampons;
    std::vector<float> bloc;
    std::size_t canaux = 2;

    // Set by the GUI thread once the ports are connected; the callback sends silence before.
    std::atomic<bool> demarre{false};
    // Set by the callback when the headset's callback asked for its stream to end.
    std::atomic<bool> fini{false};

    // GUI thread: the client was closed under the stream (its server went away); its ports are
    // gone with it.
    bool orphelin = false;
    // GUI thread. A server may tell a client about its new connections a little after it made
    // them (PipeWire does): a stream counts as unplugged once a connection that was seen goes
    // missing, or when its connections were not all seen within a while of its start.
    bool vues = false;
    bool debranche = false;
    std::chrono::steady_clock::time_point depart;
    // The count of graph changes at the last look.
    std::uint64_t vu = 0;

    // The process callback's part: the engine's callback on the ports' buffers of this cycle.
    void traiter(jack_nframes_t trames) noexcept;
};

} // namespace tam_audio
