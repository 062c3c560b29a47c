// The tab button of the soundboard's row of categories: on hover a soft glow in the tab's colour
// spreads out from its edges; once drops are switched on, a sound tile dragged from the grid over
// it shows the tab pressed with a larger glow, and releasing it there hands over the sound's key.
#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

#include <optional>

class QGraphicsDropShadowEffect;
class QPropertyAnimation;

namespace tam_widgets {

class BoutonOnglet : public QPushButton {
    Q_OBJECT
public:
    // Blur radius of the glow while the pointer is over the tab.
    static constexpr int HALO = 18;
    // The glow's colour when none is given.
    static constexpr QRgb COULEUR_HALO = qRgb(167, 139, 250);

    // `couleur`: the glow colour (its alpha becomes 210), none for the default violet.
    explicit BoutonOnglet(const QString& texte = {}, const std::optional<QColor>& couleur = std::nullopt,
                          QWidget* parent = nullptr);

    // Switches on (or off) the acceptance of dropped sounds; a tab on which it was never called
    // receives no drag at all.
    void accepter_sons(bool oui = true);

    // The glow (a drop shadow without offset) and the animation of its blur radius; both children
    // of the button.
    QGraphicsDropShadowEffect* const _halo;
    QPropertyAnimation* const _anim;

    // Starts the glow's animation from its current radius towards `fin`.
    void _animer(double fin);
    // End of an animation: the glow is switched off once it has shrunk to 0.5 or less.
    void _fin_anim();
    // A sound is held over the tab (or no longer): pressed look and the larger glow.
    void _survol_depot(bool oui);

signals:
    // A sound dragged from this program was dropped on the tab; its key.
    void son_depose(const QString& cle);

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

} // namespace tam_widgets
