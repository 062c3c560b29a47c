// What the main unit shares with all of its files: its accent colour, the product's name as the
// title of its message boxes, the keyboard service (none when the desktop has none, and then the
// program runs without any global key) and the program that the mouse blocker starts as its
// filter process.
#pragma once

#include "config/constantes.h"
#include "widgets/etat.h"

#include <QString>

#include <filesystem>

namespace tam_plateforme {
class Clavier;
}

namespace tambrel {

// Accent colour of the small glyphs of titles, menus and buttons.
inline constexpr tam_widgets::Rgb VIOLET = {167, 139, 250};

// The title of the window's message boxes.
inline QString nom_app() {
    return QString::fromUtf8(tam_config::NOM_APP.data(), static_cast<qsizetype>(tam_config::NOM_APP.size()));
}

// The keyboard service that the application role opened; every user tests it before calling it.
// Set before the window is built and kept until the window is gone.
inline tam_plateforme::Clavier* keyboard = nullptr;

// The executable of the mouse filter: empty for the running program itself ("--crochet-souris"
// makes it the filter). Programs that build the window without being the executable point it at
// the program.
inline std::filesystem::path programme_filtre;

} // namespace tambrel
