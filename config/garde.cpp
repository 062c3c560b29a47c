// Failure reports (type, message, call chain) and the guards around thread bodies (see garde.h).
#include "config/garde.h"

#include "config/capture.h"
#include "config/journal.h"

#include <cxxabi.h>
#include <execinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <typeinfo>

namespace tam_journal {

namespace {

// Static initialisation runs on the main thread, before main.
const std::thread::id fil_principal = std::this_thread::get_id();
// Each thread has its own copy, so naming and reading need no lock. The optional tells a thread
// that was never named, shown as "?", from one given an empty name, which stays empty.
thread_local std::optional<std::string> nom_du_fil;

// The demangler allocates its result with malloc, hence the free in the deleter. When it refuses
// the name, the raw name comes back, so a plain C symbol such as main stays readable;
// "St13runtime_error" becomes "std::runtime_error".
std::string demeler(const char* nom) {
    int etat = 0;
    std::unique_ptr<char, decltype(&std::free)> clair(abi::__cxa_demangle(nom, nullptr, nullptr, &etat), &std::free);
    return etat == 0 && clair ? std::string(clair.get()) : std::string(nom);
}

// "module(symbole+0x12) [0x...]" with the symbol demangled.
std::string cadre_lisible(const char* brut) {
    std::string ligne(brut);
    const auto ouvre = ligne.find('(');
    // The search for the plus starts at the parenthesis because a module path can hold one too: in
    // "libstdc++.so.6(_Znwm+0x1d)" the symbol is "_Znwm", not something cut at "libstdc+".
    const auto plus = ligne.find('+', ouvre == std::string::npos ? 0 : ouvre);
    // A frame without a symbol, "module(+0x12)", has the plus right after the parenthesis and is
    // kept as it is.
    if (ouvre == std::string::npos || plus == std::string::npos || plus == ouvre + 1) return ligne;
    const std::string symbole = ligne.substr(ouvre + 1, plus - ouvre - 1);
    return ligne.substr(0, ouvre + 1) + demeler(symbole.c_str()) + ligne.substr(plus);
}

struct Description {
    std::string type;
    std::string message;
};

// Call this only while an exception is being handled: the bare throw below ends the process when
// there is none. The rethrow is caught right here and serves to reach what(); an exception not
// derived from std::exception keeps an empty message.
Description decrire_exception_courante() {
    Description d{"exception inconnue", ""};
    if (const std::type_info* type = abi::__cxa_current_exception_type()) d.type = demeler(type->name());
    try {
        throw;
    } catch (const std::exception& e) {
        d.message = e.what();
    } catch (...) {
    }
    return d;
}

// The initial texts serve a terminate with no exception behind it, such as the destruction of a
// thread still joinable. Any failure while reporting is swallowed so that abort is still reached,
// since a terminate handler must not return.
[[noreturn]] void terminer() {
    std::string contexte = "erreur";
    std::string type = "std::terminate";
    std::string message = "fin du programme sans exception";
    try {
        contexte = contexte_courant();
        if (std::current_exception()) {
            const Description d = decrire_exception_courante();
            type = d.type;
            message = d.message;
        }
        const std::string pile = pile_d_appels();
        _exception(type, message, pile, contexte);
        // The process ends here: the report also goes to the console that was there before.
        const std::string console = "!!! " + contexte + " !!!\n" + pile + type + ": " + message + "\n";
        [[maybe_unused]] const ssize_t n = ::write(capture::erreur_d_origine(), console.data(), console.size());
        arreter_capture();
    } catch (...) {
    }
    std::abort();
}

} // namespace

// The system accepts at most 15 bytes plus the final zero and refuses a longer name outright. The
// cut copy is taken before the move below empties the argument.
void nommer_fil(std::string nom) {
    ::pthread_setname_np(::pthread_self(), nom.substr(0, 15).c_str());
    nom_du_fil = std::move(nom);
}

std::string nom_fil() { return nom_du_fil.value_or("?"); }

std::string contexte_courant() {
    if (std::this_thread::get_id() == fil_principal) return "erreur";
    return "erreur dans le fil " + nom_fil();
}

// Keeps at most the 64 innermost frames. backtrace lists the innermost first, so the last loop
// runs backwards. Called through signaler_exception_courante, with the two functions at frames 0
// and 1, interieur becomes 2 and frames n - 1 down to 2 are written.
std::string pile_d_appels() {
    void* adresses[64];
    const int n = ::backtrace(adresses, 64);
    // One malloc block holds the array and its strings, so a single free releases everything; it
    // is null when memory runs out, and the title alone is then returned.
    std::unique_ptr<char*, decltype(&std::free)> symboles(::backtrace_symbols(adresses, n), &std::free);
    std::string texte = "Pile d'appels (la plus récente en dernier) :\n";
    if (!symboles) return texte;
    // The innermost frames are the report's own making (and the sanitizer's, when there is one):
    // everything up to the last of the report's functions is left out.
    int interieur = 0;
    // Mangled names contain the plain identifier, so a substring search is enough. The limit of 8
    // keeps a deeper frame with a similar name from cutting off the useful part of the chain.
    for (int i = 0; i < n && i < 8; ++i) {
        const std::string_view cadre(symboles.get()[i]);
        for (const std::string_view propre : {"pile_d_appels", "signaler_exception_courante", "terminer"}) {
            if (cadre.find(propre) != std::string_view::npos) interieur = i + 1;
        }
    }
    for (int i = n - 1; i >= interieur; --i) texte += "  " + cadre_lisible(symboles.get()[i]) + "\n";
    return texte;
}

// The chain written is that of the catch block: the frames between the throw and the catch are
// already unwound. A failure of the report itself is dropped, because letting it out of a noexcept
// function would end the process.
void signaler_exception_courante(std::string_view contexte) noexcept {
    try {
        const Description d = decrire_exception_courante();
        _exception(d.type, d.message, pile_d_appels(), contexte);
    } catch (...) {
    }
}

// The handler holds for the whole process, all threads included, from this call on.
void installer_gestionnaires() { std::set_terminate(terminer); }

} // namespace tam_journal
