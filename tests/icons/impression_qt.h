// How GoogleTest prints the Qt values of the icon tests in a failure message.
#pragma once

#include <QColor>
#include <QString>

#include <optional>
#include <ostream>

inline void PrintTo(const QString& texte, std::ostream* flux) { *flux << '"' << texte.toStdString() << '"'; }

inline void PrintTo(const QColor& couleur, std::ostream* flux) {
    *flux << couleur.name(QColor::HexArgb).toStdString();
}
