// Qt's own French translations, so that the texts Qt itself supplies (the standard buttons of
// message boxes and dialogs) speak the program's language.
#pragma once

class QApplication;

namespace tambrel {

// Installs Qt's French translations ("qtbase", then "qt", those whose files exist) unless the
// stored language is "en". Reads the settings file afresh. Never fails: a failure is one
// diagnostic line and Qt stays in English.
void traduire_qt(QApplication& app);

} // namespace tambrel
