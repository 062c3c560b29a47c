// The two-row bar (see barre_deux_rangs.h). The choice follows the width alone, so a given width
// always gives the same layout; a change of rows asks the page for the new height.
#include "widgets/barre_deux_rangs.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include <algorithm>

namespace tam_widgets {

BarreDeuxRangs::BarreDeuxRangs(int espacement, QWidget* parent) : QWidget(parent), espacement_(espacement) {
    rangs_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    rangs_->setContentsMargins(0, 0, 0, 0);
    rangs_->setSpacing(espacement);
    groupe1_ = new QWidget;
    premier_ = new QHBoxLayout(groupe1_);
    premier_->setContentsMargins(0, 0, 0, 0);
    premier_->setSpacing(espacement);
    groupe2_ = new QWidget;
    second_ = new QHBoxLayout(groupe2_);
    second_->setContentsMargins(0, 0, 0, 0);
    second_->setSpacing(espacement);
    rangs_->addWidget(groupe1_, 0, Qt::AlignLeft);
    rangs_->addWidget(groupe2_, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool BarreDeuxRangs::tient_sur_un_rang(int largeur) const {
    return largeur >= groupe1_->sizeHint().width() + espacement_ + groupe2_->minimumSizeHint().width();
}

bool BarreDeuxRangs::sur_deux_rangs() const { return rangs_->direction() == QBoxLayout::TopToBottom; }

int BarreDeuxRangs::hauteur() const {
    const int h1 = groupe1_->sizeHint().height();
    const int h2 = groupe2_->sizeHint().height();
    return sur_deux_rangs() ? h1 + espacement_ + h2 : std::max(h1, h2);
}

QSize BarreDeuxRangs::sizeHint() const {
    return {groupe1_->sizeHint().width() + espacement_ + groupe2_->sizeHint().width(), hauteur()};
}

QSize BarreDeuxRangs::minimumSizeHint() const {
    // On two rows, the wider of the two groups at their own sizes.
    return {std::max(groupe1_->sizeHint().width(), groupe2_->minimumSizeHint().width()), hauteur()};
}

void BarreDeuxRangs::resizeEvent(QResizeEvent* e) {
    disposer(e->size().width());
    QWidget::resizeEvent(e);
}

void BarreDeuxRangs::disposer(int largeur) {
    const QBoxLayout::Direction voulue = tient_sur_un_rang(largeur) ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (rangs_->direction() == voulue) return;
    rangs_->setDirection(voulue);
    // On two rows the second group spans the width; on one it takes what the first leaves.
    rangs_->setStretchFactor(groupe2_, voulue == QBoxLayout::LeftToRight ? 1 : 0);
    updateGeometry();
}

} // namespace tam_widgets
