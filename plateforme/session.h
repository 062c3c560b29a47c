// Which of Qt's windowing platforms the program asks for. On a Wayland desktop Qt 6 opens native
// Wayland windows, in which the program's own key capture sees no X11 raw keys (a capture typed
// into the program never ends) and the overlays cannot be placed over the game; through XWayland
// ("xcb") everything works as on X11, for the X11 programs (most games run under Wine are). So the
// program starts on XWayland unless the user chose a platform.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tam_plateforme {

// The value of an environment variable; none when it is unset.
using LireVariable = std::function<std::optional<std::string>(const char* nom)>;

// "xcb" on a Wayland session (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE "wayland") that offers an X
// server (DISPLAY set); none when the user chose a platform (a non-empty QT_QPA_PLATFORM, or Qt's
// "-platform" option among `argv`), on any other session, and without an X server, where Qt's own
// choice stands.
std::optional<std::string> plateforme_qt(const LireVariable& variable, int argc, const char* const* argv);

// Sets QT_QPA_PLATFORM to plateforme_qt's answer from the process's environment, when it gives
// one. For main, before the application object is made.
void choisir_plateforme_qt(int argc, const char* const* argv);

} // namespace tam_plateforme
