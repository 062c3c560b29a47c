// The settings page's three game cards: the game's push-to-talk key with its delay and hold, the
// two category navigation keys with their notice and beep, and the sound wheel's key with the
// display-mode warning and the game-only switch. Under each key's capture, the line that says
// why the key pressed for it was refused.
#include "app/fenetre/fenetre.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "widgets/refus_touche.h"

#include <QHBoxLayout>

#include <cmath>
#include <limits>

namespace tambrel {

using tam_config::lire;
using tam_i18n::t;
using tam_journal::garder;

namespace {

// A stored number of milliseconds as a whole number (a fraction dropped); a value that is not a
// finite number (a text, null) shows the default and stays stored as it is.
int lire_ms(const tam_config::Reglages& cfg, std::string_view cle) {
    const auto it = cfg.find(std::string(cle));
    if (it != cfg.end() && it->is_number()) {
        const double v = it->get<double>();
        if (std::isfinite(v))
            return static_cast<int>(std::clamp(std::trunc(v), static_cast<double>(std::numeric_limits<int>::min()),
                                               static_cast<double>(std::numeric_limits<int>::max())));
    }
    return tam_config::DEFAUT()[std::string(cle)].get<int>();
}

// A row of a capture button filling the width, then the clear button at its natural width; under
// it, the line that says why the key pressed last was refused.
QVBoxLayout* rangee_capture(QPushButton* capture, QPushButton* effacer, QLabel* refus) {
    auto* rangee = new QHBoxLayout();
    rangee->addWidget(capture, 1);
    rangee->addWidget(effacer);
    auto* bloc = new QVBoxLayout();
    bloc->setSpacing(6);
    bloc->addLayout(rangee);
    bloc->addWidget(refus);
    return bloc;
}

// A check box of one true-or-false setting (`defaut` when it is missing or not a boolean); each
// change is stored at once and saved after the debounce.
QCheckBox* case_reglage(Fenetre& f, const char* texte, const char* cle, bool defaut) {
    auto* c = new QCheckBox(t(texte));
    c->setChecked(lire<bool>(f.cfg, cle, defaut));
    const std::string k = cle;
    QObject::connect(c, &QCheckBox::toggled, &f, [&f, k](bool v) { garder([&] { f.maj_cfg(k, v); }); });
    return c;
}

} // namespace

void Fenetre::dire_refus_touche(const std::string& cle, const std::optional<QString>& refus) {
    if (const auto it = lbl_refus_touche.find(cle); it != lbl_refus_touche.end())
        tam_widgets::dire_refus(it->second, refus);
    // The wheel key is also set from the wheel view, which says it under its own key button.
    if (cle == "roue_touche") tam_widgets::dire_refus(lbl_refus_roue_vue, refus);
}

QLabel* Fenetre::_ligne_refus(const std::string& cle) {
    QLabel* l = tam_widgets::ligne_refus_touche();
    lbl_refus_touche[cle] = l;
    return l;
}

void Fenetre::_carte_ptt(QVBoxLayout* page) {
    auto [cadre, lay] = carte(QStringLiteral("clavier"), t("ptt_t"), t("ptt_intro"));

    btn_ptt = new QPushButton();
    connect(btn_ptt, &QPushButton::clicked, this, [this] { garder([&] { capturer_ptt(); }); });
    auto* effacer = new QPushButton(t("effacer"));
    connect(effacer, &QPushButton::clicked, this, [this] { garder([&] { effacer_ptt(); }); });
    champ(lay, t("ptt_l"), t("ptt_a"), rangee_capture(btn_ptt, effacer, _ligne_refus("ptt")));
    maj_bouton_ptt();

    const auto spin = [&](const char* cle) {
        auto* s = new tam_widgets::SpinFixe();
        s->setRange(0, 2000);
        s->setSingleStep(10);
        // Out of range shows as the nearest bound; the stored value changes only when the user
        // changes the field.
        s->setValue(lire_ms(cfg, cle));
        const std::string c = cle;
        connect(s, &QSpinBox::valueChanged, this, [this, c](int v) { garder([&] { maj_cfg(c, v); }); });
        return s;
    };
    spin_delai = spin("ptt_delai");
    champ(lay, t("ptt_delai_l"), t("ptt_delai_a"), spin_delai);
    spin_maint = spin("ptt_maintien");
    champ(lay, t("ptt_maint_l"), t("ptt_maint_a"), spin_maint);

    page->addWidget(cadre);
}

void Fenetre::_carte_navigation(QVBoxLayout* page) {
    auto [cadre, lay] = carte(QStringLiteral("clavier"), t("nav_t"), t("nav_intro"));

    btn_nav.clear();
    for (const auto& [cle, libelle, aide] : {std::tuple{"nav_suivant", "nav_suivant_l", "nav_suivant_a"},
                                             std::tuple{"nav_precedent", "nav_precedent_l", "nav_precedent_a"}}) {
        const std::string c = cle;
        auto* capture = new QPushButton();
        connect(capture, &QPushButton::clicked, this, [this, c] { garder([&] { capturer_nav(c); }); });
        auto* effacer = new QPushButton(t("effacer"));
        connect(effacer, &QPushButton::clicked, this, [this, c] { garder([&] { effacer_nav(c); }); });
        btn_nav[c] = capture;
        champ(lay, t(libelle), t(aide), rangee_capture(capture, effacer, _ligne_refus(c)));
    }
    maj_boutons_nav();

    chk_nav_notif = case_reglage(*this, "nav_notif_l", "nav_notif", true);
    champ(lay, QString(), t("nav_notif_a"), chk_nav_notif);
    chk_nav_bip = case_reglage(*this, "nav_bip_l", "nav_bip", true);
    champ(lay, QString(), t("nav_bip_a"), chk_nav_bip);
    page->addWidget(cadre);
}

void Fenetre::_carte_roue(QVBoxLayout* page) {
    auto [cadre, lay] = carte(QStringLiteral("cible"), t("roue_reg_t"), t("roue_reg_intro"));

    auto* alerte = new QLabel(t("roue_alerte_ecran"));
    alerte->setWordWrap(true);
    alerte->setTextFormat(Qt::RichText);
    alerte->setStyleSheet(QStringLiteral(
        "background: rgba(255, 170, 40, 0.12); border: 2px solid #ffb02e; border-radius: 12px;padding: 14px 16px; "
        "color: #ffe2b0; font-size: 15px;"));
    lay->addSpacing(6);
    lay->addWidget(alerte);
    lay->addSpacing(4);

    btn_roue = new QPushButton();
    connect(btn_roue, &QPushButton::clicked, this, [this] { garder([&] { capturer_roue(); }); });
    auto* effacer = new QPushButton(t("effacer"));
    connect(effacer, &QPushButton::clicked, this, [this] { garder([&] { effacer_roue(); }); });
    champ(lay, t("roue_touche_l"), t("roue_touche_a"),
          rangee_capture(btn_roue, effacer, _ligne_refus("roue_touche")));
    lbl_roue_absente = new QLabel();
    lbl_roue_absente->setWordWrap(true);
    lbl_roue_absente->setTextFormat(Qt::PlainText);
    lbl_roue_absente->setStyleSheet(QStringLiteral("color: #ffb02e; font-weight: 700;"));
    lbl_roue_absente->hide();
    lay->addWidget(lbl_roue_absente);
    maj_bouton_roue();

    chk_roue_fivem = case_reglage(*this, "roue_fivem_l", "roue_fivem_seulement", false);
    champ(lay, QString(), t("roue_fivem_a"), chk_roue_fivem);
    page->addWidget(cadre);
}

} // namespace tambrel
