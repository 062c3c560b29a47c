// The nodes and ports of the PipeWire server that this process would connect to (the
// environment's PIPEWIRE_REMOTE and runtime folder), read through PipeWire's client library: what
// tells a device (a sink, a source) from another program's stream, whatever the nodes are called.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tam_plateforme {

struct NoeudPipeWire {
    // The node's id, which its ports name.
    std::uint32_t id = 0;
    // "object.serial": the number that PipeWire's JACK layer builds its client and port
    // identities from.
    std::uint32_t serie = 0;
    // "media.class" ("Audio/Sink", "Stream/Input/Audio"…); empty when the node has none.
    std::string classe;
    // "node.name" and "node.description".
    std::string nom;
    std::string description;
    // The node's client is this very process (its JACK client, its streams).
    bool a_nous = false;
};

struct PortPipeWire {
    // "object.serial", as for nodes.
    std::uint32_t serie = 0;
    // The id of the node the port belongs to ("node.id").
    std::uint32_t noeud = 0;
};

struct GraphePipeWire {
    // The server's own random number, drawn anew at each of its starts: a server that restarted
    // has another one.
    std::uint32_t cookie = 0;
    std::vector<NoeudPipeWire> noeuds;
    std::vector<PortPipeWire> ports;
};

// What the server answered to one reading of its graph.
struct ReponsePipeWire {
    // No server listens where this process would connect: none runs there now.
    bool aucun_serveur = false;
    // Every node and port of the server, in the order the server lists them; none when no server
    // answered within a short time.
    std::optional<GraphePipeWire> graphe;
};

ReponsePipeWire graphe_pipewire();

// What a node of class `classe` is as a device: one that records (a source, a virtual source, a
// duplex device: "Audio/Source", "Audio/Source/Virtual", "Audio/Duplex"), one that plays (a sink,
// a duplex device: "Audio/Sink", "Audio/Duplex"). Any other node (a program's stream, a JACK
// client) is no device. A source's inputs carry what it will record, a sink's outputs what it
// plays: neither is a side of the device.
struct SensAppareil {
    bool enregistre = false;
    bool joue = false;
};
SensAppareil sens_appareil(const std::string& classe);

} // namespace tam_plateforme
