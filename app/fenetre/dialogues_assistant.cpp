// Where the wizard's dialogs come from. The program has no set-up dialog windows yet, so without a
// replacement the wizard has nothing to show; the real dialogs plug in here.
#include "app/fenetre/dialogues_assistant.h"

namespace tambrel {

namespace {

std::function<std::unique_ptr<DialoguesAssistant>()>& remplacante() {
    static std::function<std::unique_ptr<DialoguesAssistant>()> f;
    return f;
}

} // namespace

std::unique_ptr<DialoguesAssistant> dialogues_assistant() {
    if (remplacante()) return remplacante()();
    return nullptr;
}

void remplacer_dialogues_assistant(std::function<std::unique_ptr<DialoguesAssistant>()> fabrique) {
    remplacante() = std::move(fabrique);
}

} // namespace tambrel
