// The application icon of the title bar, the taskbar and the window switcher: a violet round
// badge with the letters "TAM" on a soft violet glow, drawn in code at seven sizes.
#pragma once

#include <QIcon>

#include <array>

namespace tam_icons {

inline constexpr std::array<int, 7> TAILLES_ICONE_APP = {16, 24, 32, 48, 64, 128, 256};

// A new icon holding one square pixmap per size of TAILLES_ICONE_APP, in that order; nothing is
// cached, every call draws them again.
QIcon icone_app();

} // namespace tam_icons
