// PortAudio's one owner: it initialises the library at the unit's set-up, terminates it and
// initialises it again for a device refresh (so that devices added since show up), and silences
// the chatter that PortAudio's back ends (ALSA, JACK) print on standard error, which the journal
// would otherwise record line by line. Called from the GUI thread.
#pragma once

namespace tam_audio {

class CoucheAudio;

// Initialises PortAudio unless it already is. Never starts a JACK server. Raises
// tam_config::Erreur with PortAudio's text when the library cannot start.
void initialiser_portaudio();

// Terminates PortAudio when it is initialised. When a stream had to be abandoned (its JACK server
// vanished, see couche_portaudio.cpp) PortAudio would wait minutes on it: it is then left as it
// is, with one diagnostic line, until the process ends.
void terminer_portaudio() noexcept;

// The device refresh: terminer_portaudio, then initialiser_portaudio.
void rafraichir_portaudio();

bool portaudio_initialise() noexcept;

// PortAudio's implementation of the stream and device layer.
CoucheAudio& couche_portaudio();

// True once a stream was abandoned; PortAudio is then never terminated again.
bool flux_abandonnes() noexcept;

} // namespace tam_audio
