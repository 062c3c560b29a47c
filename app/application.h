// The application role of the executable: the program's units initialised in their order, the
// keyboard service, then `main`, which builds the one window and runs the event loop.
#pragma once

#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>

class QApplication;
class QWidget;

namespace tambrel {

class Fenetre;

// Initialises the program's units in their order. The audio unit comes first: it sets the decoding
// library to its silent driver at 48 000 Hz, signed 16-bit, stereo, before any other code can
// touch it. `dossier_programme` stands for the executable's folder (programs other than the
// executable that build the window). Raises when a unit cannot start.
void initialiser_unites(const std::optional<std::filesystem::path>& dossier_programme = std::nullopt);

// The application-wide look, once the guard let this copy start: Qt's translations, the style
// sheet, the font, the application icon, and the accessible interface of the scroll areas.
void preparer_application(QApplication& app);

// Shows the window, minimised when the exact argument "--demarrage" is on the command line (the
// start-at-login entry passes it).
void montrer(QWidget& fenetre, const QStringList& arguments);

// Closes the window as its close box does (Ctrl+C, the display gone), after dismissing the dialogs
// and menus open over it, whose own event loops would otherwise keep the program waiting.
void fermer_fenetre(QWidget* f, int essais = 0);

// The window process after its units: the journal, the taskbar identity, the application, the
// single-instance guard, the look, the window and its wiring, the event loop. Returns the exit
// status: 0 for a second copy, else the event loop's. `observateur` sees the window once it is
// shown, before the event loop (measuring and picture programs).
int main(int argc, char** argv, const std::function<void(Fenetre&)>& observateur = {});

// The whole application role: units, keyboard service, main. A unit that cannot start ends the
// process with status 1 before any window exists. `observateur` and `dossier_programme` as for
// main and initialiser_unites.
int role_application(int argc, char** argv, const std::function<void(Fenetre&)>& observateur = {},
                     const std::optional<std::filesystem::path>& dossier_programme = std::nullopt);

} // namespace tambrel
