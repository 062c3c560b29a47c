// The sound dialog's trim section: the waveform, the start and end fields, the kept duration,
// listen/stop on the headset with the play cursor, keep-all, and the dialog's trim result. The
// waveform leads; the fields show its values. The preview is polled every 30 ms through the
// preview table; the engine plays it on its own thread and drops it at its end. The samples may
// come after the dialog opened (a long sound being decoded): the section waits for them, disabled.
#include "widgets/editeur/dialog_son.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "icons/dessin.h"
#include "widgets/editeur/editeur_coupe.h"
#include "widgets/entrees_fixes.h"
#include "widgets/style.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tam_widgets {

using tam_i18n::t;

namespace {

constexpr int INTERVALLE_ECOUTE_MS = 30;
// A start or end this close to the sound's own is no cut.
constexpr double TOLERANCE_BORD = 0.005;
// Two values that the fields show alike (they have 2 decimals).
constexpr double DEMI_CENTIEME = 0.005;

QString une_decimale(double x) { return QString::number(x, 'f', 1); }

// Shows `valeur` in a field without its change reaching the section.
void montrer(QDoubleSpinBox* champ, double valeur) {
    const bool avant = champ->blockSignals(true);
    champ->setValue(valeur);
    champ->blockSignals(avant);
}

} // namespace

QWidget* DialogSon::_section_coupe() {
    auto* section = new QWidget;
    auto* col = new QVBoxLayout(section);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);

    onde = new EditeurCoupe;
    connect(onde, &EditeurCoupe::change, this,
            [this](double d, double f) { tam_journal::garder([&] { _onde_changee(d, f); }); });
    connect(onde, &EditeurCoupe::gain_change, vol, [this](double g) {
        tam_journal::garder([&] { vol->setValue(static_cast<int>(tam_texte::arrondir(g * 100))); });
    });
    connect(vol, &QSlider::valueChanged, onde, [this](int v) { onde->definir_gain(v / 100.0); });
    connect(vol, &QSlider::valueChanged, this, [this](int v) { tam_journal::garder([&] { _volume_ecoute(v); }); });
    col->addWidget(onde);

    auto* rangee = new QHBoxLayout;
    rangee->setSpacing(8);
    sp_debut = new QDoubleSpinBox;
    sp_fin = new QDoubleSpinBox;
    for (auto [champ, cle] : {std::pair{sp_debut, "coupe_debut"}, std::pair{sp_fin, "coupe_fin"}}) {
        champ->setDecimals(2);
        champ->setSingleStep(0.1);
        champ->setSuffix(QStringLiteral(" s"));
        champ->setPrefix(t(cle) + QStringLiteral("  "));
        champ->setMinimumWidth(118);
        // A typed value counts once it is entered (Enter, or the focus leaving the field): the
        // section may write a corrected value back into the field, which must not happen under
        // the user's fingers while a number is still being typed.
        champ->setKeyboardTracking(false);
        connect(champ, &QDoubleSpinBox::valueChanged, this,
                [this, champ](double) { tam_journal::garder([&] { _spin_change(champ); }); });
        rangee->addWidget(champ);
    }
    lbl_duree = new QLabel;
    lbl_duree->setObjectName(QStringLiteral("aide"));
    rangee->addWidget(lbl_duree, 1);
    b_ecouter = new QPushButton(QStringLiteral(" ") + t("coupe_ecouter"));
    b_ecouter->setIcon(tam_icons::icone_glyphe(QStringLiteral("casque"), 16, QColor(255, 255, 255)));
    b_ecouter->setCursor(Qt::PointingHandCursor);
    b_ecouter->setStyleSheet(
        QStringLiteral("QPushButton { background:#5b47d6; border:1px solid #8b5cf6; font-weight:700; padding: 6px 12px; }") +
        style_desactive("QPushButton"));
    connect(b_ecouter, &QPushButton::clicked, this, [this] { tam_journal::garder([&] { _ecouter(); }); });
    auto* b_tout = new QPushButton(t("coupe_tout"));
    b_tout->setCursor(Qt::PointingHandCursor);
    b_tout->setToolTip(t("coupe_tout_aide"));
    connect(b_tout, &QPushButton::clicked, this, [this] { tam_journal::garder([&] { _tout_garder(); }); });
    rangee->addWidget(b_ecouter);
    rangee->addWidget(b_tout);
    col->addLayout(rangee);

    auto* aide = new QLabel(t("coupe_aide"));
    aide->setObjectName(QStringLiteral("aide"));
    aide->setWordWrap(true);
    col->addWidget(aide);

    _timer_ecoute = new QTimer(this);
    connect(_timer_ecoute, &QTimer::timeout, this, [this] { tam_journal::garder([&] { _suivre_ecoute(); }); });

    donnees = nullptr;
    onde->definir(nullptr, samplerate);
    for (QWidget* w : std::initializer_list<QWidget*>{sp_debut, sp_fin, b_ecouter, b_tout}) w->setEnabled(false);
    _b_tout = b_tout;
    if (audio && audio->demander) {
        // A long sound takes seconds to decode: the dialog opens at once and the section waits.
        _attente_donnees = true;
        QPointer<DialogSon> moi(this);
        audio->demander(son, this, [moi](const tam_audio::Decode& d) {
            if (moi) tam_journal::garder([&] { moi->_charger_donnees(d); });
        });
    } else if (audio && audio->obtenir) {
        tam_audio::Decode d;
        try {
            d = audio->obtenir(son);
        } catch (...) {
            // A file that cannot be read or decoded: the section works without samples.
            d = nullptr;
        }
        _charger_donnees(d);
    }
    _maj_duree();
    return section;
}

void DialogSon::_charger_donnees(const tam_audio::Decode& d) {
    _attente_donnees = false;
    // A sound of no frames has nothing to trim: saving must keep the trim it has.
    donnees = d && d->frames() > 0 ? d : nullptr;
    if (donnees) {
        samplerate = audio->samplerate.value_or(tam_audio::SAMPLERATE);
        onde->definir(donnees, samplerate, son->debut, son->fin, qcouleur(son->couleur_effective()));
        onde->definir_gain(vol->value() / 100.0);
        for (QDoubleSpinBox* champ : {sp_debut, sp_fin}) {
            const bool avant = champ->blockSignals(true);
            champ->setRange(0.0, tam_texte::arrondir(onde->duree(), 2));
            champ->setValue(champ == sp_debut ? onde->debut() : onde->fin());
            champ->blockSignals(avant);
            champ->setEnabled(true);
        }
        _b_tout->setEnabled(true);
        const bool disponible = audio->disponible ? audio->disponible() : true;
        b_ecouter->setEnabled(disponible);
        if (!disponible) b_ecouter->setToolTip(t("coupe_audio_arrete"));
    }
    _maj_duree();
}

void DialogSon::_maj_duree() {
    if (!donnees) {
        if (_attente_donnees) lbl_duree->setText(t("coupe_decodage"));
        else lbl_duree->clear();
        return;
    }
    lbl_duree->setText(t("coupe_duree", une_decimale(onde->fin() - onde->debut()), une_decimale(onde->duree())));
}

void DialogSon::_onde_changee(double debut, double fin) {
    montrer(sp_debut, debut);
    montrer(sp_fin, fin);
    _arreter_ecoute();
    _maj_duree();
}

void DialogSon::_spin_change(QDoubleSpinBox* source) {
    double d = sp_debut->value();
    double f = sp_fin->value();
    if (f - d < EditeurCoupe::ECART_MIN) {
        // The end the user did not touch stays where it is.
        if (source == sp_debut) d = std::max(0.0, f - EditeurCoupe::ECART_MIN);
        else f = std::min(onde->duree(), d + EditeurCoupe::ECART_MIN);
    }
    onde->valeurs(d, f);
    // A field whose value the waveform did not take shows the one it took, so that what the field
    // says is what plays and what is saved.
    for (auto [champ, valeur] : {std::pair{sp_debut, onde->debut()}, std::pair{sp_fin, onde->fin()}})
        if (std::abs(champ->value() - valeur) >= DEMI_CENTIEME) montrer(champ, valeur);
    _arreter_ecoute();
    _maj_duree();
}

void DialogSon::_tout_garder() {
    onde->valeurs(0.0, onde->duree());
    _onde_changee(onde->debut(), onde->fin());
}

void DialogSon::_ecouter() {
    if (!donnees || !audio) return;
    if (_timer_ecoute->isActive()) {
        _arreter_ecoute();
        return;
    }
    audio->ecouter(son, donnees, onde->debut(), onde->fin(), vol->value() / 100.0);
    b_ecouter->setText(QStringLiteral(" ") + t("coupe_stop"));
    _timer_ecoute->start(INTERVALLE_ECOUTE_MS);
}

void DialogSon::_suivre_ecoute() {
    std::optional<std::pair<std::int64_t, std::int64_t>> pos;
    if (audio) pos = audio->position();
    if (!pos) {
        _arreter_ecoute();
        return;
    }
    onde->definir_lecture(onde->debut() + static_cast<double>(pos->first) / samplerate);
}

void DialogSon::_arreter_ecoute() {
    if (!_timer_ecoute->isActive() && !onde->lecture()) return;
    _timer_ecoute->stop();
    if (audio) audio->stop();
    onde->definir_lecture(std::nullopt);
    b_ecouter->setText(QStringLiteral(" ") + t("coupe_ecouter"));
}

void DialogSon::_volume_ecoute(int v) {
    if (audio && _timer_ecoute->isActive() && audio->volume) audio->volume(v / 100.0);
}

std::pair<std::optional<double>, std::optional<double>> DialogSon::coupe() const {
    if (!donnees) return {son->debut, son->fin};
    std::optional<double> debut, fin;
    if (onde->debut() > TOLERANCE_BORD) debut = onde->debut();
    if (onde->fin() < onde->duree() - TOLERANCE_BORD) fin = onde->fin();
    return {debut, fin};
}

} // namespace tam_widgets
