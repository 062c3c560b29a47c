// The large clickable card of an exclusive choice: a checkable button holding a glyph, a title and
// a description. Its frame comes from the style sheet of the dialog that holds it (object name
// "carte_choix"); whether it is chosen is the button's checked state.
#pragma once

#include "icons/table.h"
#include "widgets/etat.h"

#include <QPushButton>
#include <QString>

namespace tam_widgets {

class CarteChoix : public QPushButton {
    Q_OBJECT
public:
    // The title and the description are shown as plain text (a title may quote a typed name).
    CarteChoix(const tam_icons::NomIcone& glyphe, const Rgb& couleur, const QString& titre, const QString& texte,
               QWidget* parent = nullptr);
};

} // namespace tam_widgets
