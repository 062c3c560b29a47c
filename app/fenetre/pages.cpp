// The switch between the window's three pages (0 the soundboard, 1 the settings, 2 the guide) and
// the switch of the interface language: the page shown is kept across rebuilds, which show it
// again in the new language.
#include "app/fenetre/fenetre.h"

#include "app/traduction.h"
#include "config/garde.h"
#include "config/i18n.h"

#include <QCoreApplication>

namespace tambrel {

void Fenetre::aller(int n) {
    page_courante = n;
    if (pile) pile->setCurrentIndex(n);
    if (n >= 0 && static_cast<std::size_t>(n) < boutons_nav.size() && boutons_nav[static_cast<std::size_t>(n)])
        boutons_nav[static_cast<std::size_t>(n)]->setChecked(true);
}

void Fenetre::changer_langue(const std::string& code) {
    if (code == tam_i18n::langue()) return;
    tam_i18n::set_langue(code);
    // Qt's own texts (standard buttons, the file dialog) follow, for the dialogs opened from now on.
    if (QCoreApplication* app = QCoreApplication::instance()) traduire_qt(*app, tam_i18n::langue());
    cfg["langue"] = code;
    sauver();
    // The rebuild destroys the button whose click brought us here: it waits for the event loop.
    QTimer::singleShot(0, this, [this] { tam_journal::garder([&] { construire(); }); });
}

} // namespace tambrel
