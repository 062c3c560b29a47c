// The keyboard service: the global keyboard hook and key injection of the desktop. It sees the
// press and the release of a named key anywhere on the system without swallowing it, tells whether
// a key is down, reads one key combination as the user presses it, and presses and releases keys
// for the game (the push-to-talk key). Keys are named by the service's texts (noms_touches.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace tam_plateforme {

// One press or release that a hook sees: the plain name of the physical key.
struct EvenementTouche {
    std::string nom;
    bool appui = true;
};

using RappelTouche = std::function<void(const EvenementTouche&)>;

// The handle of one hook; 0 is never a hook.
using Crochet = std::uint64_t;

class Clavier {
public:
    virtual ~Clavier() = default;

    // Hooks every press (or release) of every physical key that `nom` stands for: a name without
    // side ("ctrl") covers both keys of that modifier. The callback runs on the service's event
    // thread, one event at a time and in the order of the events; a failure that escapes it is
    // journaled. A name that the layout does not know fails with tam_config::Erreur.
    virtual Crochet crocheter_appui(std::string_view nom, RappelTouche rappel) = 0;
    virtual Crochet crocheter_relache(std::string_view nom, RappelTouche rappel) = 0;

    // Removes one hook without waiting for its callback: a callback already started on the event
    // thread still ends (so a caller may hold a lock that its callbacks take). An unknown handle is
    // no error.
    virtual void retirer(Crochet crochet) = 0;

    // Removes every hook and the layout's follower (suivre_disposition) and, unless called from a
    // callback, waits until no callback runs any more: after it, nothing that the hooks reached is
    // called again.
    virtual void tout_retirer() = 0;

    // Calls `rappel` on the service's event thread after each change of the keyboard layout (a
    // layout applied by the desktop after the program started, another keyboard plugged in): a
    // name that could not be hooked may be known now. One follower at a time; an empty function
    // removes it. Once this returns (unless called from a callback), the previous follower is no
    // longer called. A service that never sees a layout change keeps it and never calls it.
    virtual void suivre_disposition(std::function<void()> rappel) { (void)rappel; }

    // The plain name that the layout now gives to the key left of 1 on the top row of the
    // keyboard ("²" on a French layout, "`" on a US one); empty when the keyboard has no such key
    // or it types nothing.
    virtual std::string touche_gauche_du_1() { return {}; }

    // Whether a key that `nom` stands for is down. Asked from a callback, the answer is the state
    // right after the event being delivered. An unknown name fails with tam_config::Erreur.
    virtual bool enfonce(std::string_view nom) = 0;

    // Waits for the user to press one combination anywhere on the system, without swallowing its
    // keys, and returns its text: the keys down when the first key pressed since the call is
    // released, that key included ("ctrl+k", "shift+A", "esc"). None when `arret` is requested or
    // the service stops first. Never called from a callback, which would wait for itself.
    virtual std::optional<std::string> lire_combinaison(std::stop_token arret) = 0;

    // Presses (without release) every key of a combination text, modifiers first; releases them in
    // the opposite order. An unknown name fails with tam_config::Erreur before any key moves.
    // A key held this way reaches other programs as one press and one release: the desktop's
    // auto-repeat of each key pressed is off from the press to the release, and the user's own
    // setting is back after the release and when the service ends; a key still held when the
    // service ends comes up then.
    virtual void appuyer(std::string_view combinaison) = 0;
    virtual void relacher(std::string_view combinaison) = 0;

    // Keeps beside `releve` (the user's record path; the service adds the display's name) the keys
    // that it holds down now and those whose repeat it holds off, so that a run that ended without
    // releasing them (killed, crashed) is mended: the call first mends such a record, as
    // reparer_touches_tenues does. Called once, by the copy of the program that runs; without a
    // call nothing is recorded. A record that another run which lives keeps is left to it, and
    // nothing is recorded then. Nothing to do for a service that cannot press keys.
    virtual void suivre_repetitions(const std::filesystem::path& releve) { (void)releve; }
    // Mends the record beside `releve` that a run which ended without its releases left on this
    // display: each key it names that is still down is released, then its repeat comes back, and
    // the record goes. A record that a run which lives keeps is never touched: its keys are held
    // for a sound that plays. Records nothing (a second copy that hands over to the one that runs).
    virtual void reparer_touches_tenues(const std::filesystem::path& releve) { (void)releve; }
};

// Starts the service on the desktop's display; none when it cannot start (no display, no XInput 2,
// no keyboard extension). The returned object owns the event thread and joins it when destroyed,
// so it is never destroyed from a callback; reads that still wait then end with none.
//
// When the display goes away (affichage.h) the event thread ends, reads that wait end with none,
// new hooks and presses fail with tam_config::Erreur, enfonce answers false and relacher does
// nothing: the server that held the keys is gone.
std::unique_ptr<Clavier> ouvrir_clavier();

} // namespace tam_plateforme
