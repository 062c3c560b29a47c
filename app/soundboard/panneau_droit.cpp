// The right-hand panel of the soundboard page: the three gains of the engine on sliders (the
// voice sent into the game, the sounds, the sounds in the headset), the microphone mute, the two
// level meters, the push-to-talk state, and below that scrolled part the list of sounds playing
// with a stop cross per row and stop-all. The meters, the label and the list are written by the
// status tick; a slider changes its gain at once and the settings are written when its handle is
// let go.
#include "app/fenetre/fenetre.h"
#include "app/soundboard/panneau_droit.h"

#include "config/garde.h"
#include "config/i18n.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace tambrel {

using tam_i18n::t;
using tam_journal::garder;

int valeur_curseur(double gain) {
    const double v = gain * 100.0;
    if (!std::isfinite(v)) return 0;
    // To the nearest: a stored 0.29 is 28.999… per cent, and cutting it would show 28 and save
    // 0.28 at the slider's next move.
    return static_cast<int>(std::lround(std::clamp(v, -1e6, 1e6)));
}

QWidget* Fenetre::panneau_droit() {
    auto panneau = std::make_unique<QFrame>();
    panneau->setObjectName(QStringLiteral("panneau"));
    panneau->setFixedWidth(270);
    auto* dehors = new QVBoxLayout(panneau.get());
    dehors->setContentsMargins(0, 0, 0, 14);
    dehors->setSpacing(6);

    // The gains, meters and push-to-talk state scroll in a short window; what plays stays in
    // view under them, whole, with the stop-all button, and takes the height left over.
    auto* defil = new QScrollArea;
    defil->setWidgetResizable(true);
    defil->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    defil->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    defil->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    dehors->addWidget(defil);
    auto* contenu = new QWidget;
    defil->setWidget(contenu);
    auto* lay = new QVBoxLayout(contenu);
    lay->setContentsMargins(16, 14, 12, 4);
    lay->setSpacing(6);

    const auto aide = [](const QString& txt) {
        auto* l = new QLabel(txt);
        l->setObjectName(QStringLiteral("aide"));
        l->setWordWrap(true);
        return l;
    };
    // A slider and its percentage at its right; `rappel` takes every new value, `fin` runs when
    // the handle is let go. The value is set before the connections: building changes no gain.
    const auto curseur = [this, lay](int maxi, int valeur, const char* couleur, std::function<void(int)> rappel) {
        auto* ligne = new QHBoxLayout;
        auto* sl = new tam_widgets::CurseurFixe(Qt::Horizontal);
        sl->setRange(0, maxi);
        sl->setValue(valeur);
        sl->setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal { background: ") + QString::fromLatin1(couleur) +
                          QStringLiteral("; border-radius: 3px; }"));
        auto* pct = new QLabel(QString::number(valeur) + u'%');
        pct->setFixedWidth(44);
        pct->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        connect(sl, &QSlider::valueChanged, pct, [pct, rappel = std::move(rappel)](int v) {
            garder([&] {
                pct->setText(QString::number(v) + u'%');
                rappel(v);
            });
        });
        connect(sl, &QSlider::sliderReleased, this, [this] { garder([&] { sauver(); }); });
        ligne->addWidget(sl);
        ligne->addWidget(pct);
        lay->addLayout(ligne);
        return sl;
    };
    tam_audio::Moteur& m = *moteur;

    lay->addWidget(entete_icone(QStringLiteral("micro"), t("pn_voix")));
    sl_voix = curseur(150, valeur_curseur(m.gain_micro.load(std::memory_order_relaxed)), "#38bdf8",
                      [&m](int v) { m.gain_micro.store(v / 100.0, std::memory_order_relaxed); });
    lay->addWidget(aide(t("pn_voix_aide")));
    const bool muet = m.mute.load(std::memory_order_relaxed);
    btn_mute = new QPushButton(t(muet ? "mute_on" : "mute"));
    btn_mute->setObjectName(QStringLiteral("mute"));
    btn_mute->setCheckable(true);
    btn_mute->setChecked(muet);
    connect(btn_mute, &QPushButton::clicked, this, [this] { garder([&] { basculer_mute(); }); });
    lay->addWidget(btn_mute);
    lay->addSpacing(8);

    lay->addWidget(entete_icone(QStringLiteral("sfx"), t("pn_sons")));
    sl_sons = curseur(100, valeur_curseur(m.gain_sons.load(std::memory_order_relaxed)), "#8b5cf6",
                      [&m](int v) { m.gain_sons.store(v / 100.0, std::memory_order_relaxed); });
    lay->addWidget(aide(t("pn_sons_aide")));
    lay->addSpacing(8);

    lay->addWidget(entete_icone(QStringLiteral("casque"), t("pn_retour")));
    sl_retour = curseur(100, valeur_curseur(m.gain_retour.load(std::memory_order_relaxed)), "#46e678",
                        [&m](int v) { m.gain_retour.store(v / 100.0, std::memory_order_relaxed); });
    lay->addWidget(aide(t("pn_retour_aide")));
    lay->addSpacing(8);

    lay->addWidget(aide(t("niv_voix")));
    jauge_voix = new tam_widgets::Jauge;
    lay->addWidget(jauge_voix);
    lay->addWidget(aide(t("niv_sons")));
    jauge_sons = new tam_widgets::Jauge;
    lay->addWidget(jauge_sons);
    lay->addSpacing(8);

    lay->addWidget(entete_icone(QStringLiteral("clavier"), t("ptt")));
    lbl_ptt = new QLabel;
    lbl_ptt->setObjectName(QStringLiteral("aide"));
    lay->addWidget(lbl_ptt);
    lay->addSpacing(8);

    // A line above it marks where the scrolled part ends.
    auto* lecture = new QFrame;
    lecture->setObjectName(QStringLiteral("lecture_droite"));
    lecture->setStyleSheet(QStringLiteral("QFrame#lecture_droite { border-top: 1px solid #2c3250; }"));
    auto* lay_lecture = new QVBoxLayout(lecture);
    lay_lecture->setContentsMargins(16, 10, 12, 0);
    lay_lecture->setSpacing(6);
    lay_lecture->addWidget(entete_icone(QStringLiteral("musique"), t("lecture_t")));
    panneau_lecture = new tam_widgets::PanneauLecture;
    connect(panneau_lecture, &tam_widgets::PanneauLecture::arreter, this,
            [this](const tam_library::PtrSon& s) { garder([&] { arreter_son(s); }); });
    lay_lecture->addWidget(panneau_lecture, 1);
    lay_lecture->addWidget(aide(t("lecture_aide")));
    dehors->addWidget(lecture, 1);

    auto* ligne_stop = new QHBoxLayout;
    ligne_stop->setContentsMargins(16, 0, 16, 0);
    auto* stop = new QPushButton(t("stop"));
    stop->setObjectName(QStringLiteral("stop"));
    stop->setCursor(Qt::PointingHandCursor);
    connect(stop, &QPushButton::clicked, this, [this] { garder([&] { tout_arreter(); }); });
    ligne_stop->addWidget(stop);
    dehors->addLayout(ligne_stop);
    return panneau.release();
}

void Fenetre::basculer_mute() {
    const bool muet = btn_mute && btn_mute->isChecked();
    moteur->mute.store(muet, std::memory_order_relaxed);
    if (btn_mute) btn_mute->setText(t(muet ? "mute_on" : "mute"));
    log(t(muet ? "mute_log_on" : "mute_log_off"));
}

} // namespace tambrel
