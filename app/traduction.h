// Qt's own translations, so that the texts Qt itself supplies (the standard buttons of message
// boxes and input dialogs, the whole file dialog) speak the interface's language, at start and
// at every language switch.
#pragma once

#include <string_view>

class QApplication;
class QCoreApplication;

namespace tambrel {

// Installs Qt's translations for the stored language (see below). Reads the settings file afresh.
// Never fails: a failure is one diagnostic line and Qt stays in English.
void traduire_qt(QApplication& app);

// Puts Qt's translations of `langue` in place of those this function installed before: none for
// "en"; for any other code French ("qtbase", then "qt", those whose files exist; a missing file is
// no failure). Never fails: a failure is one diagnostic line.
void traduire_qt(QCoreApplication& app, std::string_view langue);

} // namespace tambrel
