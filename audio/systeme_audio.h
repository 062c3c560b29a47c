// The stream and device layer that the program uses, and its device refresh. Its host APIs and
// devices are the JACK layer's (the primary host, couche_jack.h) followed by PortAudio's fallbacks
// (ALSA, OSS), which run only while the JACK layer reaches no server; the desktop's default
// devices are the sound server's, asked once per refresh. GUI thread only.
#pragma once

namespace tam_audio {

class CoucheAudio;

// The layer, made on first use: the JACK devices are read then.
CoucheAudio& couche_systeme();

// The device refresh, with no stream open (the engine stopped first): the JACK devices are read
// again (a server that came up or came back is found), and the desktop's defaults are asked anew.
// While the JACK layer reaches a server PortAudio is not running; without one, PortAudio is
// initialised (again, so that its devices are read again too). PortAudio is left as it is when its
// JACK host holds a client on a server that may have gone since (it would abort the process), with
// one diagnostic line. Raises tam_config::Erreur when PortAudio fails to start; the JACK devices
// are read all the same.
void rafraichir_audio();

} // namespace tam_audio
