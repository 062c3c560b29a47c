// Which layer the engine and the device lists speak to.
#include "audio/couche.h"

#include "audio/systeme_audio.h"

namespace tam_audio {

namespace {
CoucheAudio* remplacante_ = nullptr;
}

CoucheAudio& couche() { return remplacante_ != nullptr ? *remplacante_ : couche_systeme(); }

void remplacer_couche(CoucheAudio* remplacante) { remplacante_ = remplacante; }

} // namespace tam_audio
