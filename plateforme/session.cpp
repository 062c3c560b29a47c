// The choice of Qt's windowing platform (see session.h).
#include "plateforme/session.h"

#include <cstdlib>
#include <string_view>

namespace tam_plateforme {

namespace {

bool renseignee(const std::optional<std::string>& valeur) {
    return valeur && !valeur->empty();
}

// Qt's own option, in the forms its parser takes: "-platform NAME", "--platform NAME", and the
// same joined by "=".
bool option_plateforme(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        if (arg.starts_with("--")) arg.remove_prefix(1);
        if (arg == "-platform" || arg.starts_with("-platform=")) return true;
    }
    return false;
}

} // namespace

std::optional<std::string> plateforme_qt(const LireVariable& variable, int argc, const char* const* argv) {
    if (renseignee(variable("QT_QPA_PLATFORM")) || option_plateforme(argc, argv)) return std::nullopt;
    const bool wayland = renseignee(variable("WAYLAND_DISPLAY")) || variable("XDG_SESSION_TYPE") == "wayland";
    if (!wayland || !renseignee(variable("DISPLAY"))) return std::nullopt;
    return "xcb";
}

void choisir_plateforme_qt(int argc, const char* const* argv) {
    const auto variable = [](const char* nom) -> std::optional<std::string> {
        const char* valeur = std::getenv(nom);
        if (valeur == nullptr) return std::nullopt;
        return std::string(valeur);
    };
    if (const std::optional<std::string> choix = plateforme_qt(variable, argc, argv)) {
        ::setenv("QT_QPA_PLATFORM", choix->c_str(), 1);
    }
}

} // namespace tam_plateforme
