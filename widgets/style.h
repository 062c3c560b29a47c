// The application's one style sheet: the dark theme of every window, dialog, menu and tool tip.
// Widgets take their rules by Qt class and by the object name their builders give them
// ("racine", "panneau", "carte", "titre", "onglet"…). Applied once to the application at start.
#pragma once

namespace tam_widgets {

extern const char* const QSS;

} // namespace tam_widgets
