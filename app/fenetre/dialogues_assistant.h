// The set-up dialogs of the first-run help behind one small interface: the wizard
// (assistant.cpp) decides when each is shown, what it is given and what its answer changes; this
// interface only runs a dialog modally and reports its answer. dialogues_assistant.cpp opens the
// real dialogs; tests put stand-ins in their place.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QWidget;

namespace tambrel {

// (the default output's name when the cable took it, else none; the same for the default input).
using DefautsSurCable = std::pair<std::optional<std::string>, std::optional<std::string>>;

struct ReponseSonDefaut {
    bool corrige = false;           // the dialog's own check found both defaults fixed
    bool ne_plus_afficher = false;  // the "do not warn again" box, however the dialog closed
};

struct ReponseTouchePtt {
    bool accepte = false;               // closed by "validate" or "no key"
    std::optional<std::string> touche;  // the captured combination, none for "no key"
};

class DialoguesAssistant {
public:
    virtual ~DialoguesAssistant() = default;

    // The missing-cable dialog; `verifier` refreshes the devices and says whether a cable is
    // there now. True when the dialog was accepted (only a successful check accepts it).
    virtual bool cable_virtuel(QWidget* parent, std::function<bool()> verifier) = 0;
    // The default-devices dialog for the defaults that the cable took; `verifier` refreshes the
    // devices and reads the defaults again.
    virtual ReponseSonDefaut defauts_systeme(QWidget* parent, const DefautsSurCable& defauts,
                                             std::function<DefautsSurCable()> verifier) = 0;
    // The question of the game's push-to-talk key; `refus` says why a captured key cannot be the
    // talk key (none when it can), which the dialog tells at once, keeping the key it had.
    using RefusTouche = std::function<std::optional<QString>(const std::string&)>;
    virtual ReponseTouchePtt touche_ptt(QWidget* parent, RefusTouche refus) = 0;
};

// The dialogs to show: the real set-up dialogs, or the stand-ins a test put in their place.
std::unique_ptr<DialoguesAssistant> dialogues_assistant();

// Puts `fabrique` in place of the real dialogs (tests); an empty function puts them back.
void remplacer_dialogues_assistant(std::function<std::unique_ptr<DialoguesAssistant>()> fabrique);

} // namespace tambrel
