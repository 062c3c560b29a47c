// The mouse blocker of the sound wheel: while the wheel is open, no program (the game included)
// sees the mouse move or click, and the wheel reads from here how far the mouse moved and which
// clicks came since its previous poll. It prefers the mouse filter process (the program's own
// executable started with "--crochet-souris", see crochet_souris.h), started ahead of time, and
// falls back to the in-process block (crochet_local.h) when the filter cannot be started or does
// not confirm "on" within 1.5 s. Every public operation is for the GUI thread.
#pragma once

#include "system/crochet_local.h"
#include "system/souris_commun.h"

#include <array>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace tam_systeme {

class BloqueurSouris {
public:
    // `programme`: the executable of the filter process (the running program's own by default);
    // `fabrique`: the in-process block of the fallback. Starts no process and no thread. Makes a
    // write to a pipe whose reader has gone fail instead of ending the program (SIGPIPE ignored).
    explicit BloqueurSouris(std::filesystem::path programme = {}, FabriquePrise fabrique = prise_du_bureau);
    ~BloqueurSouris();  // fermer
    BloqueurSouris(const BloqueurSouris&) = delete;
    BloqueurSouris& operator=(const BloqueurSouris&) = delete;

    // Starts the filter process on a background thread and returns at once, so that the first
    // opening of the wheel does not wait for it.
    void prechauffer();

    // Blocks the mouse; true when it is blocked (at once, changing nothing, when it already is).
    // `centre` (physical pixels, as in InfosEcran) is where the cursor waits meanwhile. Waits at most
    // 1.5 s for the filter, plus 1.0 s for the fallback. False without a display, or when neither
    // way can block: the cursor is then back where it was.
    bool demarrer(std::optional<std::pair<int, int>> centre = std::nullopt);

    // Gives the mouse back and puts the cursor where it was when demarrer began; any state.
    void arreter();

    // The movement in pixels since the previous call (right and down positive).
    std::pair<std::int64_t, std::int64_t> mouvement();

    // The clicks since the previous call. Through the filter the order of the events is not known:
    // every left press, then the right presses, the notches up and the notches down.
    std::vector<ClicSouris> clics();

    // "separe" while the filter process blocks, "local" while the fallback does, else none.
    std::optional<std::string> mode() const;
    bool actif() const { return _actif; }

    // arreter, then ends the filter process: "quit", then killed when it has not ended within 1.0 s.
    void fermer();

private:
    struct Filtre;
    using Totaux = std::array<std::int64_t, 6>;

    std::vector<std::string> _commande_filtre() const;
    bool _lancer();
    void _lire(Filtre& filtre);
    bool _traiter_ligne(const Filtre& filtre, std::string_view ligne);
    bool _envoyer(std::string_view commande);
    void _remettre_curseur();

    const std::filesystem::path _programme;

    // Starting the filter, and the filters themselves, under _verrou_lancement: the early start and
    // the first opening of the wheel must not both start one.
    std::mutex _verrou_lancement;
    std::shared_ptr<Filtre> _proc;                // the filter started last
    std::vector<std::shared_ptr<Filtre>> _anciens;  // ended filters whose reader may still run

    // What the current filter's reader reports, under _verrou. Each new filter starts from zero,
    // and the reader of an older one changes nothing any more.
    mutable std::mutex _verrou;
    std::condition_variable _reponse;
    std::uint64_t _numero = 0;  // the current filter's number
    Totaux _totaux{};
    Totaux _base{};         // the part of _totaux already handed out
    int _ons = 0;           // "on" sent to the current filter
    int _reponses = 0;      // "ok" or "err" received from it
    bool _reponse_ok = false;

    _CrochetLocal _local;
    std::optional<std::string> _mode;
    std::optional<std::pair<int, int>> _pos_avant;
    bool _actif = false;
    std::thread _fil_prechauffage;
};

} // namespace tam_systeme
