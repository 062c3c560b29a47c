// Helpers of the tests that run on the Xvfb display of the "x11" fixture: waiting for a condition,
// running the X tools (xdotool, setxkbmap, xrandr) with an argument list, and putting the display
// back in a known state (US layout, no key down, no extra monitor).
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tam_harnais {

// Polls `condition` every 10 ms until it holds or `delai` has passed; its last answer.
bool attendre(const std::function<bool()>& condition, std::chrono::milliseconds delai = std::chrono::seconds(5));

// Runs a program found on PATH with an argument list and waits for it: its exit status, or -1 when
// it could not start or did not end normally.
int executer(const std::string& programme, const std::vector<std::string>& arguments);

// xdotool, setxkbmap and xrandr; a failure throws std::runtime_error.
void xdotool(const std::vector<std::string>& arguments);
void disposition_clavier(const std::string& disposition);
// A left-button drag as a hand makes it, through xdotool: the pointer to `depart`, the button
// pressed, then through each point of `chemin` at a hand's pace, the last one held a moment before
// the button is released.
void glisser(std::pair<int, int> depart, const std::vector<std::pair<int, int>>& chemin);
void xrandr(const std::vector<std::string>& arguments);

// Presses or releases exactly the key that types `keysym` (an X keysym name such as "Control_R"),
// through XTEST: xdotool also presses the modifier that it thinks the keysym needs.
void presser(const std::string& keysym);
void lacher(const std::string& keysym);
void taper(const std::string& keysym);

// Releases every key that the display reports down (through XTEST), so that a test that stopped
// half-way leaves no key held for the next one.
void relacher_toutes_les_touches();

// Whether the display reports down the key that types `keysym` (XQueryKeymap), asked on a
// connection that stays open, so that a test can ask it every millisecond.
class EtatClavier {
public:
    EtatClavier();  // std::runtime_error without a display
    ~EtatClavier();
    EtatClavier(const EtatClavier&) = delete;
    EtatClavier& operator=(const EtatClavier&) = delete;

    bool enfoncee(const std::string& keysym);

private:
    void* affichage_;
};

} // namespace tam_harnais
