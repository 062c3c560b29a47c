// Guards that send a failure escaping a thread body, a Qt slot, a timer tick or an event handler to
// the journal, so that it is recorded and the program goes on; and the handler of failures that
// nothing caught at all (std::terminate).
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace tam_journal {

// Gives the calling thread its name for the journal (and, cut to 15 bytes, for the system).
void nommer_fil(std::string nom);
// The calling thread's name, "?" when it was never named.
std::string nom_fil();
// "erreur" on the main thread, "erreur dans le fil " + the thread's name elsewhere.
std::string contexte_courant();

// The calling point's chain of calls, innermost last, one frame a line.
std::string pile_d_appels();

// Inside a catch block: journals the failure being handled under `contexte`.
void signaler_exception_courante(std::string_view contexte) noexcept;

// Makes an exception that nothing catches reach the journal before the process ends.
void installer_gestionnaires();

// Runs `f`; a failure that escapes it is journaled and swallowed. True when `f` ended normally.
template <class F>
bool garder(F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        signaler_exception_courante(contexte_courant());
        return false;
    }
}

// The body of a thread named `nom`: a failure that escapes `f` is journaled as
// "erreur dans le fil " + nom and ends the thread only.
template <class F>
void garder_fil(std::string nom, F&& f) noexcept {
    try {
        nommer_fil(std::move(nom));
    } catch (...) {
    }
    garder(std::forward<F>(f));
}

} // namespace tam_journal
