// The code-point length limit of name fields (see limite_points.h).
#include "widgets/dialogues/limite_points.h"

#include <algorithm>

namespace tam_widgets {

// Cuts text by code points, stepping two units over a surrogate pair and one over anything else,
// and applies that cut to a field through a validator that shortens the input in place.
QString couper_points(const QString& texte, int maximum) {
    qsizetype i = 0;
    for (int n = 0; n < maximum && i < texte.size(); ++n)
        i += (texte.at(i).isHighSurrogate() && i + 1 < texte.size() && texte.at(i + 1).isLowSurrogate()) ? 2 : 1;
    return texte.left(i);
}

LimitePoints::LimitePoints(int maximum, QObject* parent) : QValidator(parent), maximum_(maximum) {}

QValidator::State LimitePoints::validate(QString& texte, int& position) const {
    const QString coupe = couper_points(texte, maximum_);
    // With a maximum of 2, "a", an emoji and "b" make 4 units and are cut to 3. The cursor is then
    // brought back inside the shorter text.
    if (coupe.size() != texte.size()) {
        texte = coupe;
        position = std::min(position, static_cast<int>(texte.size()));
    }
    // Input is never refused, only shortened, so a long paste keeps its beginning.
    return Acceptable;
}

} // namespace tam_widgets
