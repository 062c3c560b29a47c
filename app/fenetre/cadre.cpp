// The window's content: the banner carrying the status chip, over a body row made of the side
// panel (name and version, the three page buttons, the device summary, the two language buttons)
// and the stack of the three pages. Built once by the constructor and again, whole, after every
// language change: every control lives in the one central widget, which the next build replaces.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/constantes.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "icons/dessin.h"

#include <QFrame>
#include <QVBoxLayout>

#include <memory>

namespace tambrel {

using tam_i18n::t;
using tam_journal::garder;

namespace {

QString texte(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// The pages in stack order: the text key and the glyph of their navigation button.
struct PageNav {
    const char* cle;
    const char* glyphe;
};
constexpr PageNav PAGES[] = {
    {"nav_sb", "soundboard"},
    {"nav_set", "reglages"},
    {"nav_guide", "guide"},
};

constexpr const char* STYLE_NOM = "font-weight: 900; font-size: 14px; letter-spacing: 1px; color: #e8eaf6;";
constexpr const char* STYLE_VERSION =
    "font-weight: 800; font-size: 11px; color: #c4b5fd; background: rgba(139,92,246,0.18);"
    "border: 1px solid rgba(167,139,250,0.5); border-radius: 8px; padding: 1px 7px;";

} // namespace

QWidget* entete_icone(const QString& nom, const QString& texte_titre, int taille) {
    auto w = std::make_unique<QWidget>();
    auto* lay = new QHBoxLayout(w.get());
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(8);
    auto* glyphe = new QLabel;
    glyphe->setPixmap(tam_icons::pixmap_glyphe(nom, taille, tam_widgets::qcouleur(VIOLET)));
    lay->addWidget(glyphe);
    auto* titre = new QLabel(texte_titre);
    titre->setObjectName(QStringLiteral("titre"));
    titre->setTextFormat(Qt::PlainText);
    lay->addWidget(titre);
    lay->addStretch(1);
    return w.release();
}

void Fenetre::construire() {
    // The previous content goes with its central widget (Qt deletes it once control is back in
    // the event loop); the window's own button group would outlive it, so it goes too.
    if (groupe_nav) groupe_nav->deleteLater();
    auto* racine = new QWidget;
    racine->setObjectName(QStringLiteral("racine"));
    setCentralWidget(racine);
    auto* colonne = new QVBoxLayout(racine);
    colonne->setContentsMargins(0, 0, 0, 0);
    colonne->setSpacing(0);

    banniere = new tam_widgets::Banniere;
    banniere->definir_visible(_fenetre_vue);
    chip = new QPushButton;
    chip->setObjectName(QStringLiteral("chip"));
    chip->setCursor(Qt::PointingHandCursor);
    connect(chip, &QPushButton::clicked, this, [this] { garder([&] { aller(1); }); });
    banniere->ajouter_widget(chip);
    // The new chip and the new push-to-talk label are filled at the next status tick.
    dernier_etat_chip.reset();
    _etat_ptt.reset();
    colonne->addWidget(banniere);

    auto* corps = new QHBoxLayout;
    corps->setContentsMargins(14, 14, 14, 14);
    corps->setSpacing(14);
    colonne->addLayout(corps, 1);

    auto* panneau = new QFrame;
    panneau->setObjectName(QStringLiteral("panneau"));
    panneau->setFixedWidth(196);
    auto* lat = new QVBoxLayout(panneau);
    lat->setContentsMargins(12, 14, 12, 12);
    lat->setSpacing(6);

    auto* tete = new QHBoxLayout;
    tete->setContentsMargins(6, 0, 0, 8);
    tete->setSpacing(8);
    auto* nom = new QLabel(QString::fromStdString(tam_texte::majuscules(tam_config::NOM_APP)));
    nom->setStyleSheet(QString::fromLatin1(STYLE_NOM));
    tete->addWidget(nom);
    auto* version = new QLabel(QStringLiteral("v") + texte(tam_config::VERSION));
    version->setStyleSheet(QString::fromLatin1(STYLE_VERSION));
    version->setToolTip(texte(tam_config::NOM_APP) + u' ' + texte(tam_config::VERSION));
    tete->addWidget(version);
    tete->addStretch(1);
    lat->addLayout(tete);

    groupe_nav = new QButtonGroup(this);
    groupe_nav->setExclusive(true);
    boutons_nav.clear();
    for (int i = 0; i < static_cast<int>(std::size(PAGES)); ++i) {
        auto* b = new QPushButton(QStringLiteral("  ") + t(PAGES[i].cle));
        b->setObjectName(QStringLiteral("nav"));
        b->setIcon(tam_icons::icone_glyphe(QString::fromLatin1(PAGES[i].glyphe), 20, tam_widgets::qcouleur(VIOLET)));
        b->setIconSize(QSize(20, 20));
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QPushButton::clicked, this, [this, i] { garder([&] { aller(i); }); });
        groupe_nav->addButton(b);
        boutons_nav.emplace_back(b);
        lat->addWidget(b);
    }
    lat->addStretch(1);

    lbl_resume = new QLabel;
    lbl_resume->setObjectName(QStringLiteral("aide"));
    lbl_resume->setWordWrap(true);
    lbl_resume->setTextFormat(Qt::PlainText);
    lat->addWidget(lbl_resume);

    auto* langues = new QHBoxLayout;
    const auto bouton_langue = [&](const char* libelle, const char* code) {
        auto* b = new QPushButton(QString::fromLatin1(libelle));
        b->setObjectName(QStringLiteral("langue"));
        b->setCheckable(true);
        b->setChecked(tam_i18n::langue() == code);
        const std::string c = code;
        connect(b, &QPushButton::clicked, this, [this, c] {
            garder([&] {
                changer_langue(c);
                // Qt toggled the clicked button; both show the language in use, also when the
                // click asked for the language already chosen.
                if (btn_fr) btn_fr->setChecked(tam_i18n::langue() == "fr");
                if (btn_en) btn_en->setChecked(tam_i18n::langue() == "en");
            });
        });
        langues->addWidget(b);
        return b;
    };
    btn_fr = bouton_langue("FR", "fr");
    btn_en = bouton_langue("EN", "en");
    lat->addLayout(langues);
    corps->addWidget(panneau);

    pile = new QStackedWidget;
    corps->addWidget(pile, 1);
    pile->addWidget(page_soundboard());
    pile->addWidget(page_reglages());
    pile->addWidget(page_guide());

    aller(page_courante);
    maj_resume();
    maj_alertes();
}

} // namespace tambrel
