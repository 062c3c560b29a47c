// The switch between the window's three pages (0 the soundboard, 1 the settings, 2 the guide): the
// page shown is kept across rebuilds of the interface, which show it again.
#include "app/fenetre/fenetre.h"

namespace tambrel {

void Fenetre::aller(int n) {
    page_courante = n;
    if (pile) pile->setCurrentIndex(n);
    if (n >= 0 && static_cast<std::size_t>(n) < boutons_nav.size() && boutons_nav[static_cast<std::size_t>(n)])
        boutons_nav[static_cast<std::size_t>(n)]->setChecked(true);
}

} // namespace tambrel
