// Global hotkeys that fire while the game has the focus and while the player holds other keys: the
// keyboard service listens to the main key of each combination, and only checks at its press that
// the combination's other keys are down. Combinations live in named groups ("sons", "navigation")
// that the caller replaces whole. Callbacks run on the keyboard service's event thread: they must
// only hand the event to the GUI thread.
#pragma once

#include "plateforme/clavier.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tam_touches {

// A held key's repeated presses within this many seconds fire nothing.
inline constexpr double _DELAI_REPETITION = 1.1;

using RappelRaccourci = std::function<void()>;
// Combination texts and their callbacks, in the caller's order; a text given twice keeps its first
// place and its last callback.
using Combinaisons = std::vector<std::pair<std::string, RappelRaccourci>>;
// The keys whose hooking failed: (main key, error).
using Echecs = std::vector<std::pair<std::string, std::string>>;
// Seconds of a monotonic clock.
using Horloge = std::function<double()>;

class Raccourcis {
public:
    // `kb` is shared with the rest of the program and must outlive this object; `horloge` (the
    // steady clock by default) dates the presses for the repeat guard.
    explicit Raccourcis(tam_plateforme::Clavier& kb, Horloge horloge = {});
    ~Raccourcis();  // tout_retirer
    Raccourcis(const Raccourcis&) = delete;
    Raccourcis& operator=(const Raccourcis&) = delete;

    // Replaces the group's combinations (empty: clears it), hooks the main keys now wanted and not
    // hooked, unhooks those that no group wants any more; keys that stay wanted keep their hooks.
    // Returns the keys whose hooking failed; the others work, and the next definir tries the failed
    // ones again.
    Echecs definir(const std::string& groupe, const Combinaisons& combos);

    // Unhooks every key and forgets every group. Once it returns, no callback of this object runs
    // any more (unless it is called from one, which then ends normally).
    void tout_retirer();

    // While false, presses are still followed but no callback fires. True at the start.
    bool actif() const;
    void definir_actif(bool actif);

    struct Etat;

private:
    std::shared_ptr<Etat> etat_;
};

} // namespace tam_touches
