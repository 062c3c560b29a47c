// A bar of two groups of controls: side by side when both fit in its width at their own sizes,
// else the first group above the second, so that no control is squeezed below the size its text
// needs. The first group keeps its natural width, left-aligned; the second takes what is left.
#pragma once

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;

namespace tam_widgets {

class BarreDeuxRangs : public QWidget {
public:
    explicit BarreDeuxRangs(int espacement, QWidget* parent = nullptr);

    // The layouts the caller fills: the first group's and the second group's.
    QHBoxLayout* premier() const { return premier_; }
    QHBoxLayout* second() const { return second_; }

    // Whether `largeur` holds both groups on one row.
    bool tient_sur_un_rang(int largeur) const;
    bool sur_deux_rangs() const;

    // As tall as the rows it shows now; the row count follows each change of width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void disposer(int largeur);
    int hauteur() const;

    QBoxLayout* rangs_ = nullptr;
    QWidget* groupe1_ = nullptr;
    QWidget* groupe2_ = nullptr;
    QHBoxLayout* premier_ = nullptr;
    QHBoxLayout* second_ = nullptr;
    int espacement_ = 0;
};

} // namespace tam_widgets
