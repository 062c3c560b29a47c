// The virtual audio cable on the desktop's sound server: a sink "CABLE Input" that the program
// writes its mix to, and a source "CABLE Output" that carries what reaches that sink to the game.
// The source is a real source, not the sink's monitor: many programs list no monitor, and the
// desktop never makes one its default microphone.
#pragma once

namespace tam_plateforme {

// Which ends the running sound server holds, as pactl lists them (where the game looks; under
// PipeWire the program's JACK device list names them the same).
struct EtatCable {
    // A sink whose description begins with "CABLE Input" (the program's output device).
    bool sortie = false;
    // A source that monitors no sink and whose description begins with "CABLE Output" (the
    // game's input device).
    bool entree = false;
    bool complet() const { return sortie && entree; }
};

// No server that answers, or no pactl: neither end. Never raises.
EtatCable etat_cable();

// True when both ends exist.
bool cable_existe();

// Creates the ends that are missing on the running server and feeds the source from the sink:
// on PipeWire with pw-cli and pw-link, on a plain PulseAudio server with pactl's modules. Unless
// the cable is being completed on a sink of the user's own, the server's configuration gets the
// cable too (cable_durable.h, written before anything is made), so that it comes back at each of
// the server's starts. Nothing to do when both ends exist. Raises tam_config::Erreur with a text
// for the user, in the interface's language, when no server can create the cable (no pactl, no
// server that answers, a refusal), its file cannot be written, or it does not appear.
void creer_cable();

} // namespace tam_plateforme
