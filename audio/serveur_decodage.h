// The decoder process: the role of the executable started with the single argument "--decodeur"
// by the program's decoding (processus_decodeur.h). It opens the decoder library alone (no window,
// no Qt, no settings, no journal, no audio devices) and decodes one file after the other as the
// program asks, each under the program's bounds, sending back the samples or the failure's
// message. Whatever the library does to it (a crash, a signal, an endless loop) costs only this
// process; the program sees it as a failure of that one file and starts another one.
#pragma once

namespace tam_audio {

// Serves requests on descriptor 3 (see protocole_decodage.h) until the program closes its side or
// ends, then ends the process at once (no exit handlers: the library's threads still run) with
// status 0; 1 when the exchange broke or the mixer could not be opened; 2 when descriptor 3 is not
// the program's socket (the role started by hand).
[[noreturn]] void serveur_decodage();

} // namespace tam_audio
