// The slider position of an engine gain in the right-hand panel: the gain in per cent, rounded to
// the nearest whole number (a position v sets the gain back to v / 100).
#pragma once

namespace tambrel {

int valeur_curseur(double gain);

} // namespace tambrel
