// The wheel's centre logo: the picture of the icon file "tambrel.ico" next to the program, or the
// drawn application badge when that file cannot be used. Read once per run: the overlay and the
// editor show the same picture from the first call on. GUI thread only.
#pragma once

#include <QPixmap>

#include <optional>

namespace tam_widgets {

inline constexpr const char* FICHIER_LOGO_ROUE = "tambrel.ico";
inline constexpr int COTE_LOGO_ROUE = 256;

// The centre logo, at most 256 × 256 pixels, or none when neither picture can be had. The first
// answer of the run, none included, is kept and returned by every later call.
std::optional<QPixmap> logo_de_la_roue();

} // namespace tam_widgets
