// The settings page: one scrolling column of seven cards (audio, sound library, push-to-talk,
// keyboard navigation, sound wheel, interface, help), built by one function from the window's
// state each time the interface is built. Every control gets its value before its signal is
// connected, so building the page writes no setting and calls no handler.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/dossiers.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "icons/dessin.h"
#include "system/demarrage.h"

#include <QHBoxLayout>

namespace tambrel {

using tam_i18n::t;
using tam_journal::garder;

// The caller fills the returned layout, then adds the returned frame to the page. The layout
// belongs to the frame from the start, but the frame has no parent until that last step.
std::pair<QFrame*, QVBoxLayout*> Fenetre::carte(const QString& glyphe, const QString& titre, const QString& intro) {
    auto* cadre = new QFrame();
    cadre->setObjectName(QStringLiteral("carte"));
    auto* lay = new QVBoxLayout(cadre);
    lay->setContentsMargins(20, 16, 20, 18);
    lay->setSpacing(8);
    lay->addWidget(entete_icone(glyphe, titre));
    // An empty label would still take a row and its 8 pixels of spacing.
    if (!intro.isEmpty()) {
        auto* l = new QLabel(intro);
        l->setObjectName(QStringLiteral("aide"));
        l->setWordWrap(true);
        lay->addWidget(l);
    }
    return {cadre, lay};
}

namespace {

// Check boxes and buttons name themselves, so their callers pass an empty label and no title line
// is added.
void libelle_champ(QVBoxLayout* layout, const QString& libelle) {
    if (libelle.isEmpty()) return;
    auto* l = new QLabel(libelle);
    l->setStyleSheet(QStringLiteral("font-weight: 600; margin-top: 8px;"));
    layout->addWidget(l);
}

// Unlike the title, the help text is not tested for emptiness: an empty one would leave a blank
// row.
void aide_champ(QVBoxLayout* layout, const QString& aide) {
    auto* l = new QLabel(aide);
    l->setObjectName(QStringLiteral("aide"));
    l->setWordWrap(true);
    layout->addWidget(l);
}

} // namespace

void Fenetre::champ(QVBoxLayout* layout, const QString& libelle, const QString& aide, QWidget* widget) {
    libelle_champ(layout, libelle);
    layout->addWidget(widget);
    aide_champ(layout, aide);
}

// Adding the row to the card's layout also gives its widgets their parent. The row must not
// already sit in another layout.
void Fenetre::champ(QVBoxLayout* layout, const QString& libelle, const QString& aide, QLayout* rangee) {
    libelle_champ(layout, libelle);
    layout->addLayout(rangee);
    aide_champ(layout, aide);
}

// The cards appear in the order of the calls below. The resizable content follows the width of the
// view, which lets the wrapped help texts reflow.
QScrollArea* Fenetre::page_reglages() {
    auto* zone = new QScrollArea();
    zone->setWidgetResizable(true);
    auto* contenu = new QWidget();
    contenu->setObjectName(QStringLiteral("racine"));
    auto* page = new QVBoxLayout(contenu);
    page->setContentsMargins(0, 0, 8, 0);
    page->setSpacing(14);
    auto* titre = new QLabel(t("set_titre"));
    titre->setObjectName(QStringLiteral("grand"));
    page->addWidget(titre);

    _carte_audio(page);
    _carte_bibliotheque(page);
    _carte_ptt(page);
    _carte_navigation(page);
    _carte_roue(page);
    _carte_interface(page);
    _carte_aide(page);

    // The stretch takes the spare height, so the cards stay packed at the top in a tall window.
    page->addStretch(1);
    // QScrollArea wants the content's layout in place before it receives the widget, and it owns
    // the widget from here on.
    zone->setWidget(contenu);
    maj_alertes();
    return zone;
}

void Fenetre::_carte_interface(QVBoxLayout* page) {
    auto [cadre, lay] = carte(QStringLiteral("reglages"), t("itf_t"));

    combo_langue = new tam_widgets::ComboFixe();
    combo_langue->addItem(QStringLiteral("Français"), QStringLiteral("fr"));
    combo_langue->addItem(QStringLiteral("English"), QStringLiteral("en"));
    // The match is on the language code, not the label: "en" gives index 1, and a code absent from
    // the list gives -1, raised to 0, which shows French.
    combo_langue->setCurrentIndex(std::max(0, combo_langue->findData(QString::fromStdString(tam_i18n::langue()))));
    connect(combo_langue, &QComboBox::activated, this, [this] {
        garder([&] {
            if (combo_langue) changer_langue(combo_langue->currentData().toString().toStdString());
        });
    });
    champ(lay, t("langue_l"), t("langue_a"), combo_langue);

    chk_dessus = new QCheckBox(t("dessus_l"));
    // QCheckBox::toggled also fires when code changes the box. Connected first, a stored true
    // would run sur_dessus during the build, which shows the window and saves the settings.
    chk_dessus->setChecked(tam_config::lire<bool>(cfg, "dessus"));
    connect(chk_dessus, &QCheckBox::toggled, this, [this](bool actif) { garder([&] { sur_dessus(actif); }); });
    champ(lay, QString(), t("dessus_a"), chk_dessus);

    chk_demarrage = new QCheckBox(t("demarrage_l"));
    // This state is asked of tam_systeme at each build, not read from cfg as for the box above.
    chk_demarrage->setChecked(tam_systeme::demarrage_actif());
    connect(chk_demarrage, &QCheckBox::toggled, this, [this](bool actif) { garder([&] { sur_demarrage(actif); }); });
    champ(lay, QString(), t("demarrage_a"), chk_demarrage);

    page->addWidget(cadre);
}

void Fenetre::_carte_aide(QVBoxLayout* page) {
    auto [cadre, lay] = carte(QStringLiteral("guide"), t("aide_t"), t("aide_intro", tam_config::VERSION));
    auto* rangee = new QHBoxLayout();
    // The helper itself lives only during the build, so each connection keeps its own copy of
    // action. The parameter is auto because every lambda passed has its own type.
    const auto bouton = [&](const char* glyphe, const char* cle, auto action) {
        auto* b = new QPushButton(u' ' + t(cle));
        b->setIcon(tam_icons::icone_glyphe(QString::fromLatin1(glyphe), 18, tam_widgets::qcouleur(VIOLET)));
        b->setIconSize(QSize(18, 18));
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [action] { garder(action); });
        rangee->addWidget(b);
    };
    bouton("actualiser", "maj_verifier", [this] { verifier_maj_manuel(); });
    bouton("alerte", "aide_journal", [this] { ouvrir_journal(); });
    // The folder is looked up at the click, not when the page is built.
    bouton("dossier", "aide_donnees", [this] { ouvrir_dans_explorateur(tam_config::DOSSIER_UTILISATEUR()); });
    rangee->addStretch(1);
    lay->addLayout(rangee);
    page->addWidget(cadre);
}

} // namespace tambrel
