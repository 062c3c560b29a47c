// Where the overlays shown over the game go: the Qt screen of a monitor that the desktop layer
// reports in physical pixels (the game's or the mouse's), and lifting an overlay window above the
// game without taking the keyboard focus from it.
#pragma once

#include "system/premier_plan.h"

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

class QScreen;
class QWidget;

namespace tam_widgets {

// What the matching needs of one Qt screen: its geometry (top-left corner in physical pixels,
// size in device-independent pixels), its pixel ratio and its name.
struct GeometrieEcran {
    QRect geometrie;
    double ratio = 1.0;
    QString nom;
};

// The index in `ecrans` of the screen for a monitor: the first whose physical rectangle holds the
// record's centre (left and top edges inside, right and bottom outside), else the first whose name
// is the record's name; none when neither matches.
std::optional<std::size_t> indice_ecran(const std::vector<GeometrieEcran>& ecrans,
                                        const std::optional<tam_systeme::InfosEcran>& info);
// The same for a screen given by its name alone (an empty name matches none).
std::optional<std::size_t> indice_ecran(const std::vector<GeometrieEcran>& ecrans, const QString& nom);

// The Qt screen of a monitor record or of a screen name; the primary screen when none matches.
// Never null while the application has a screen.
QScreen* ecran_qt(const std::optional<tam_systeme::InfosEcran>& info);
QScreen* ecran_qt(const QString& nom);

// Puts the top-level window of `widget` above the game's window without moving, resizing or
// activating it. Every failure is ignored: a caller that needs it calls again later.
void au_dessus_du_jeu(QWidget* widget);

} // namespace tam_widgets
