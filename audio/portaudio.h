// PortAudio's one owner: it initialises the library at the unit's set-up, terminates it and
// initialises it again for a device refresh (so that devices added since show up), and silences
// the chatter that PortAudio's back ends (ALSA, JACK) print on standard error, which the journal
// would otherwise record line by line. Called from the GUI thread.
//
// PortAudio serves the fallbacks (ALSA, OSS) only: the JACK host is the program's own layer
// (couche_jack.h). PortAudio's JACK host API is kept from connecting where the library allows
// it (a JACK server); PipeWire's JACK layer accepts it all the same (see portaudio_sur_jack).
#pragma once

namespace tam_audio {

class CoucheAudio;

// Initialises PortAudio unless it already is. Never starts a JACK server. Raises
// tam_config::Erreur with PortAudio's text when the library cannot start.
void initialiser_portaudio();

// Terminates PortAudio when it is initialised. When a stream had to be abandoned (it would not
// stop, see couche_portaudio.cpp) PortAudio would wait on it: it is then left as it is, with one
// diagnostic line, until the process ends.
void terminer_portaudio() noexcept;

// terminer_portaudio, then initialiser_portaudio. The program's device refresh is
// rafraichir_audio (systeme_audio.h), which also reads the JACK devices again.
void rafraichir_portaudio();

bool portaudio_initialise() noexcept;

// True when PortAudio's JACK host API connected to a server at its latest initialisation.
// PortAudio then aborts the process if it terminates after that server went away: whoever
// terminates it must know that the server is still the one it met.
bool portaudio_sur_jack() noexcept;

// PortAudio's part of the stream and device layer: its host APIs but JACK (ALSA, OSS).
CoucheAudio& couche_secours();

// True once a stream was abandoned; PortAudio is then never terminated again.
bool flux_abandonnes() noexcept;

} // namespace tam_audio
