// The line under a key capture that says why the key pressed for it was refused (another key of
// the program uses it), shared by every owner of a capture: the settings page, the wheel view,
// the sound editor and the push-to-talk key dialog.
#pragma once

#include <QString>

#include <optional>

class QLabel;

namespace tam_widgets {

// A new line without parent, hidden: plain text (a refusal names sounds) in the warning colour,
// wrapped.
QLabel* ligne_refus_touche();

// Shows `refus` in `ligne`, or hides it when there is none.
void dire_refus(QLabel* ligne, const std::optional<QString>& refus);

} // namespace tam_widgets
