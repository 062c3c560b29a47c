// The thin horizontal level meter: a dark rounded track and a bar whose length is the level, from
// 0 to 1, coloured from green through yellow to red along the whole track. It keeps no history: the
// main window hands it the value to show at each interface tick.
#pragma once

#include <QWidget>

class QPainter;

namespace tam_widgets {

class Jauge : public QWidget {
    Q_OBJECT
public:
    static constexpr int HAUTEUR = 10;

    // No parent: the layout that receives the meter adopts it. Its height is fixed, its width the
    // layout's.
    Jauge();

    // Shows `v` held within 0 … 1 (NaN shows 0) and asks for a repaint, even when nothing changed.
    void definir(double v);
    double niveau() const { return niveau_; }

    // Paints the track and the bar over the widget's rectangle.
    void peindre(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double niveau_ = 0.0;
};

} // namespace tam_widgets
