// Inputs that leave the mouse wheel to the page around them (a form inside a scroll area must
// scroll, not change the value under the pointer), the sideways strip of category tabs, and the
// for-whom list. Each is built, filled and connected exactly like its Qt base class.
#pragma once

#include <QComboBox>
#include <QPoint>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QString>

#include <optional>

namespace tam_widgets {

class ComboFixe : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* e) override;
};

class SpinFixe : public QSpinBox {
    Q_OBJECT
public:
    using QSpinBox::QSpinBox;

protected:
    void wheelEvent(QWheelEvent* e) override;
};

class CurseurFixe : public QSlider {
    Q_OBJECT
public:
    using QSlider::QSlider;

protected:
    void wheelEvent(QWheelEvent* e) override;
};

// A scroll area for one row of controls: the ordinary wheel moves the row sideways.
class DefilHorizontal : public QScrollArea {
    Q_OBJECT
public:
    using QScrollArea::QScrollArea;

    // One wheel movement (angle delta in eighths of a degree): moves the row by the vertical part,
    // else by the horizontal one, and answers whether the movement was taken. Not taken when both
    // parts are 0 or the whole row is visible, so that the page around scrolls instead.
    bool defiler(QPoint angle);

protected:
    void wheelEvent(QWheelEvent* e) override;
};

// A new list without parent (the caller places it, and its layout adopts it): everyone (data
// null), woman ("F") and man ("H"), with `actuel` selected; a null, empty or unknown code
// selects everyone. Texts in the current interface language.
ComboFixe* combo_genre(const std::optional<QString>& actuel = std::nullopt);

} // namespace tam_widgets
