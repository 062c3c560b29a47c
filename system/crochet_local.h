// The in-process mouse block, the mouse blocker's fallback when the filter process cannot be
// started or does not confirm "on". While it blocks, no other program sees the mouse move or click;
// the movement is kept as sums since the last read and the clicks in the order in which they came.
// Less reliable than the filter process: it shares this process with the window and the audio.
#pragma once

#include "plateforme/souris.h"
#include "system/souris_commun.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace tam_systeme {

// What the hook needs of the platform's mouse block: blocking and giving back, the events going to
// the callback it was made with. The tests put a slow or failing one in its place.
class PriseSouris {
public:
    virtual ~PriseSouris() = default;
    virtual bool demarrer() = 0;
    virtual void arreter() = 0;
};

using FabriquePrise = std::function<std::unique_ptr<PriseSouris>(tam_plateforme::SaisieSouris::Rappel)>;

// The desktop's own mouse block (tam_plateforme::SaisieSouris).
std::unique_ptr<PriseSouris> prise_du_bureau(tam_plateforme::SaisieSouris::Rappel rappel);

class _CrochetLocal {
public:
    explicit _CrochetLocal(FabriquePrise fabrique = prise_du_bureau);
    ~_CrochetLocal();
    _CrochetLocal(const _CrochetLocal&) = delete;
    _CrochetLocal& operator=(const _CrochetLocal&) = delete;

    // Blocks the mouse; true when it is blocked (at once when it already is). With `centre`, the
    // cursor is put there meanwhile. The block is started on a thread of its own and waited for at
    // most 1.0 s; one that succeeds later gives the mouse back at once, and until it has, a new
    // call answers false.
    bool demarrer(std::optional<std::pair<int, int>> centre = std::nullopt);

    // Gives the mouse back and puts the cursor where it was when `demarrer` was called; any state.
    void arreter();

    // The movement in pixels since the previous call (right and down positive).
    std::pair<std::int64_t, std::int64_t> mouvement();

    // The presses and notches since the previous call, oldest first.
    std::vector<ClicSouris> clics();

    bool actif() const { return _actif; }

private:
    void _boucle();
    void _proc(const tam_plateforme::EvenementSouris& e);

    std::mutex _verrou;  // guards _dx, _dy, _clics and _molette
    std::int64_t _dx = 0;
    std::int64_t _dy = 0;
    std::vector<ClicSouris> _clics;
    int _molette = 0;  // kept for the object's life

    // The start thread's report, under _verrou_fil.
    std::mutex _verrou_fil;
    std::condition_variable _pret_signal;
    bool _pret = false;     // the thread has tried to block
    bool _hook_ok = false;  // and succeeded
    bool _abandon = false;  // demarrer stopped waiting: the thread gives the mouse back itself
    bool _fini = true;      // the thread has nothing left to do

    std::unique_ptr<PriseSouris> _prise;  // after the fields its callback reaches
    std::thread _fil;
    std::optional<std::pair<int, int>> _pos_avant;
    bool _actif = false;
};

} // namespace tam_systeme
