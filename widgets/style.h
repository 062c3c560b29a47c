// The application's one style sheet: the dark theme of every window, dialog, menu and tool tip.
// Widgets take their rules by Qt class and by the object name their builders give them
// ("racine", "panneau", "carte", "titre", "onglet"…). Applied once to the application at start.
#pragma once

#include <QString>

namespace tam_widgets {

extern const char* const QSS;

// The disabled look of QSS as a rule of its own for the widgets of Qt class `classe`
// ("QPushButton:disabled { … }"), for a widget or dialog whose own style sheet colours them (its
// sheet wins over the application's): appended to that sheet after its own rules.
QString style_desactive(const char* classe);

} // namespace tam_widgets
