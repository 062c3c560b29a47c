// Screens of the overlays (see ecrans.h).
#include "widgets/roue/ecrans.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <exception>

namespace tam_widgets {

namespace {

std::vector<GeometrieEcran> ecrans_qt(QList<QScreen*>& liste) {
    liste = QGuiApplication::screens();
    std::vector<GeometrieEcran> ecrans;
    ecrans.reserve(static_cast<std::size_t>(liste.size()));
    for (QScreen* s : liste) ecrans.push_back({s->geometry(), s->devicePixelRatio(), s->name()});
    return ecrans;
}

QScreen* choisir(const QList<QScreen*>& liste, std::optional<std::size_t> i) {
    if (i && *i < static_cast<std::size_t>(liste.size())) return liste[static_cast<qsizetype>(*i)];
    return QGuiApplication::primaryScreen();
}

} // namespace

std::optional<std::size_t> indice_ecran(const std::vector<GeometrieEcran>& ecrans,
                                        const std::optional<tam_systeme::InfosEcran>& info) {
    if (!info) return std::nullopt;
    // Qt gives a screen's corner in physical pixels but its size in device-independent ones, so
    // the physical extent is the size times the ratio, unrounded.
    const double cx = info->centre.first;
    const double cy = info->centre.second;
    for (std::size_t i = 0; i < ecrans.size(); ++i) {
        const QRect& g = ecrans[i].geometrie;
        const double k = ecrans[i].ratio;
        if (g.x() <= cx && cx < g.x() + g.width() * k && g.y() <= cy && cy < g.y() + g.height() * k) return i;
    }
    return indice_ecran(ecrans, QString::fromStdString(info->nom));
}

std::optional<std::size_t> indice_ecran(const std::vector<GeometrieEcran>& ecrans, const QString& nom) {
    if (nom.isEmpty()) return std::nullopt;
    for (std::size_t i = 0; i < ecrans.size(); ++i)
        if (ecrans[i].nom == nom) return i;
    return std::nullopt;
}

QScreen* ecran_qt(const std::optional<tam_systeme::InfosEcran>& info) {
    QList<QScreen*> liste;
    const auto ecrans = ecrans_qt(liste);
    return choisir(liste, indice_ecran(ecrans, info));
}

QScreen* ecran_qt(const QString& nom) {
    QList<QScreen*> liste;
    const auto ecrans = ecrans_qt(liste);
    return choisir(liste, indice_ecran(ecrans, nom));
}

void au_dessus_du_jeu(QWidget* widget) {
    // Nothing is reported: the wheel repeats the call while it is open, the notice at each show.
    try {
        if (!widget) return;
        QWidget* fenetre = widget->window();
        if (!fenetre || !fenetre->windowHandle()) return;
        tam_systeme::forcer_premier_plan(static_cast<tam_systeme::IdFenetre>(fenetre->winId()));
    } catch (const std::exception&) {
    }
}

} // namespace tam_widgets
