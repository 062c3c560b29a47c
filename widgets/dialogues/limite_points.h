// A length limit for the name fields of the dialogs counted in characters (code points): Qt's own
// limit counts UTF-16 units, so it could keep half of a character outside the first plane and
// hand on a broken name. Longer input (typed, pasted or set) is cut after its last whole character.
#pragma once

#include <QValidator>

namespace tam_widgets {

class LimitePoints : public QValidator {
    Q_OBJECT
public:
    LimitePoints(int maximum, QObject* parent);

    State validate(QString& texte, int& position) const override;

private:
    int maximum_;
};

// The first `maximum` code points of `texte`.
QString couper_points(const QString& texte, int maximum);

} // namespace tam_widgets
