// Stand-in, until the wheel view lands, for what the settings page and the profiles call of it:
// no wheel view to refresh. The real one replaces it and this file goes.
#include "app/fenetre/fenetre.h"

namespace tambrel {

void Fenetre::rafraichir_roue() {}

} // namespace tambrel
