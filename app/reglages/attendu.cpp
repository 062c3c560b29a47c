// Stand-ins, until the window frame, the soundboard page and the wheel view land, for what the
// settings page and the profiles call of them. Each is the least the settings need (the cards'
// title rows, the language stored, the new audio folder saved, no wheel view to refresh); the real
// ones replace them and this file goes.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/i18n.h"
#include "icons/dessin.h"

#include <QHBoxLayout>

namespace tambrel {

using tam_i18n::t;

QWidget* entete_icone(const QString& nom, const QString& texte, int taille) {
    auto* w = new QWidget();
    auto* lay = new QHBoxLayout(w);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(8);
    auto* glyphe = new QLabel();
    glyphe->setPixmap(tam_icons::pixmap_glyphe(nom, taille, tam_widgets::qcouleur(VIOLET)));
    lay->addWidget(glyphe);
    auto* titre = new QLabel(texte);
    titre->setObjectName(QStringLiteral("titre"));
    lay->addWidget(titre);
    lay->addStretch(1);
    return w;
}

void Fenetre::changer_langue(const std::string& code) {
    if (code == tam_i18n::langue()) return;
    tam_i18n::set_langue(code);
    cfg["langue"] = code;
    sauver();
}

void Fenetre::apres_scan(const tam_library::ResumeScan&, bool) { planifier_sauvegarde(); }

void Fenetre::rafraichir_roue() {}

} // namespace tambrel
