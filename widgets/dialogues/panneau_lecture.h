// The list of the sounds playing now, in the right-hand column of the soundboard: one painted row
// per sound with its glyph, its name, the time left, a thin progress bar and a stop cross. A click
// on a cross asks, through `arreter`, for that one sound to stop; the panel stops nothing itself.
#pragma once

#include "library/son.h"

#include <QWidget>

#include <vector>

class QPainter;

namespace tam_widgets {

// One playing sound: its progress from 0 to 1 and the seconds left.
struct LigneLecture {
    tam_library::PtrSon son;
    double avance = 0.0;
    double reste = 0.0;
};

class PanneauLecture : public QWidget {
    Q_OBJECT
public:
    // The row pitch in pixels; row i spans y from i × LIGNE to (i + 1) × LIGNE.
    static constexpr int LIGNE = 34;
    // The width of the stop strip at the right edge (x strictly beyond width − ZONE_ARRET).
    static constexpr int ZONE_ARRET = 30;

    PanneauLecture();

    // Shows these rows (the sounds are shared, not copied) and repaints; nothing happens when the
    // list stays empty.
    void definir(std::vector<LigneLecture> items);
    const std::vector<LigneLecture>& items() const { return items_; }
    // The row whose stop strip the mouse is over, or -1.
    int survol() const { return survol_; }

    // The row under the height `y` when it lies wholly inside the widget, else -1.
    int _ligne_at(double y) const;

    // The time left as minutes and seconds on two digits, without hours ("62:05").
    static QString temps_restant(double secondes);

    // Paints the widget's content over its rectangle, on a painter the caller made antialiased.
    void peindre(QPainter& p) const;

    // The tooltip over `pos`: the whole name of a drawn row's sound when the row shows it cut,
    // else none.
    QString _bulle(QPointF pos) const;

signals:
    // The sound of the row whose cross was clicked.
    void arreter(tam_library::PtrSon son);

protected:
    bool event(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    // The name as a row shows it: cut with an ellipsis to the room the row keeps for it.
    QString nom_montre(const tam_library::Son& son) const;

    std::vector<LigneLecture> items_;
    int survol_ = -1;
};

} // namespace tam_widgets
