// The settings page's first two cards: the audio devices with the configuration warnings, the
// engine state, the refresh and test-beep buttons and the block size; then the sound library's
// folder and the button that changes it.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "icons/dessin.h"

#include <QHBoxLayout>

namespace tambrel {

using tam_i18n::t;
using tam_journal::garder;

namespace {

// The button comes back without a parent. It gets one when its row is added to the card's layout,
// so a caller that never places it must delete it.
QPushButton* bouton_glyphe(const char* glyphe, const QString& texte) {
    auto* b = new QPushButton(texte);
    b->setIcon(tam_icons::icone_glyphe(QString::fromLatin1(glyphe), 18, tam_widgets::qcouleur(VIOLET)));
    b->setIconSize(QSize(18, 18));
    return b;
}

// The text format stays at Qt's automatic choice, so a caller showing a path or other outside text
// sets PlainText itself, as is done for lbl_bloc and lbl_dossier_audio.
QLabel* aide(const QString& texte) {
    auto* l = new QLabel(texte);
    l->setObjectName(QStringLiteral("aide"));
    l->setWordWrap(true);
    return l;
}

} // namespace

void Fenetre::_carte_audio(QVBoxLayout* page) {
    auto [cadre, lay] = carte(QStringLiteral("sfx"), t("audio_t"), t("audio_intro"));

    combo_micro = new tam_widgets::ComboFixe();
    combo_sortie = new tam_widgets::ComboFixe();
    combo_casque = new tam_widgets::ComboFixe();
    champ(lay, t("micro_l"), t("micro_a"), combo_micro);
    champ(lay, t("sortie_l"), t("sortie_a"), combo_sortie);
    champ(lay, t("casque_l"), t("casque_a"), combo_casque);
    // The three lists must exist before this call, which fills them together.
    remplir_combos();
    // One handler serves the three lists, and c tells sur_choix_audio which one was used. The
    // captured pointer cannot dangle, since the connection dies with its sender.
    // QComboBox::activated comes from a user's choice only, so refilling a list from code does not
    // trigger it.
    for (tam_widgets::ComboFixe* c : {combo_micro.data(), combo_sortie.data(), combo_casque.data()})
        connect(c, &QComboBox::activated, this, [this, c](int i) { garder([&] { sur_choix_audio(i, c); }); });

    // Warnings and the engine state hold device names and error texts: shown as they are.
    lbl_alertes = new QLabel();
    lbl_alertes->setWordWrap(true);
    lbl_alertes->setTextFormat(Qt::PlainText);
    lay->addWidget(lbl_alertes);
    lbl_etat = new QLabel();
    lbl_etat->setWordWrap(true);
    lbl_etat->setTextFormat(Qt::PlainText);
    lay->addWidget(lbl_etat);

    // Whenever the cable is missing (a sound server that lost it, a first start put off), the
    // card offers the cable dialog again.
    btn_creer_cable = bouton_glyphe("actualiser", t("vb_telecharger"));
    connect(btn_creer_cable, &QPushButton::clicked, this, [this] { garder([&] { proposer_vbcable(); }); });
    lbl_creer_cable = aide(t("cable_creer_a"));
    auto* rangee_cable = new QHBoxLayout();
    rangee_cable->addWidget(btn_creer_cable);
    rangee_cable->addStretch(1);
    lay->addLayout(rangee_cable);
    lay->addWidget(lbl_creer_cable);

    auto* rangee = new QHBoxLayout();
    QPushButton* actualiser = bouton_glyphe("actualiser", t("actualiser"));
    connect(actualiser, &QPushButton::clicked, this, [this] { garder([&] {
        oublier_micro_bloque();
        actualiser_appareils(false);
    }); });
    rangee->addWidget(actualiser);
    QPushButton* bip_test = bouton_glyphe("cloche", t("bip"));
    connect(bip_test, &QPushButton::clicked, this, [this] { garder([&] { envoyer_bip(); }); });
    rangee->addWidget(bip_test);
    rangee->addStretch(1);
    lay->addLayout(rangee);
    lay->addWidget(aide(t("actualiser_a")));
    lay->addWidget(aide(t("bip_a")));

    // Each entry carries its size as item data, so the lookup below does not depend on the
    // translated labels.
    combo_bloc = new tam_widgets::ComboFixe();
    combo_bloc->addItem(t("bloc_256"), 256);
    combo_bloc->addItem(t("bloc_512"), 512);
    combo_bloc->addItem(t("bloc_1024"), 1024);
    // findData gives -1 for a size that is not listed, and max turns that into the first entry. An
    // engine at 512 selects index 1; one at 2048 shows 256 while moteur->blocksize itself stays
    // 2048.
    combo_bloc->setCurrentIndex(std::max(0, combo_bloc->findData(moteur->blocksize)));
    connect(combo_bloc, &QComboBox::activated, this, [this](int i) { garder([&] { sur_choix_bloc(i); }); });
    champ(lay, t("blocs_l"), t("blocs_a"), combo_bloc);
    lbl_bloc = aide(QString());
    lbl_bloc->setTextFormat(Qt::PlainText);
    lay->addWidget(lbl_bloc);
    // Called once the card's labels and its cable button have all been created.
    maj_alertes();

    page->addWidget(cadre);
}

// The path shown is the one in force when the page is built; utiliser_dossier_audio later rewrites
// this same label through lbl_dossier_audio.
void Fenetre::_carte_bibliotheque(QVBoxLayout* page) {
    auto [cadre, lay] = carte(QStringLiteral("dossier"), t("lib_t"), t("lib_intro"));

    lbl_dossier_audio = aide(t("lib_dossier", bib->racine));
    // A folder name may hold characters such as < or &, which must appear as typed.
    lbl_dossier_audio->setTextFormat(Qt::PlainText);
    lbl_dossier_audio->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lay->addWidget(lbl_dossier_audio);

    auto* rangee = new QHBoxLayout();
    auto* changer = new QPushButton(t("lib_changer"));
    connect(changer, &QPushButton::clicked, this, [this] { garder([&] { changer_dossier_audio(); }); });
    rangee->addWidget(changer);
    rangee->addStretch(1);
    // The empty label makes champ add no title line, as the button already carries its own text.
    champ(lay, QString(), t("lib_changer_a"), rangee);

    page->addWidget(cadre);
}

} // namespace tambrel
