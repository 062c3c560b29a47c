// The preloader: a thread that decodes into the cache, one after the other, the sounds the
// soundboard shows, so that the first click on a tile finds its sound decoded. A new request
// replaces the queue. It also decodes, before those, the sounds that someone waits for now (the
// sound editor, a play), so that no decoding ever runs on the GUI thread. A file that could not be
// decoded is not tried again by the queue while it keeps its path and version. The thread is
// stopped and joined by arreter or the destructor.
#pragma once

#include "audio/cache.h"
#include "audio/son_fichier.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace tam_audio {

class Prechargeur {
public:
    // Starts the thread, which waits for the first request. `cache` must outlive the preloader.
    explicit Prechargeur(Cache& cache);
    ~Prechargeur();
    Prechargeur(const Prechargeur&) = delete;
    Prechargeur& operator=(const Prechargeur&) = delete;

    // Replaces the queue with those of `sons` that the cache does not hold now and that did not fail
    // to decode in their present version, in their order (a sound listed twice is queued twice);
    // the cached ones become the most recently used, the last of the list the most recent. Returns
    // at once; nothing is decoded on the caller's thread.
    void demander(const std::vector<std::shared_ptr<SonFichier>>& sons);

    // What an urgent request gets on the preloader's thread: the decoded sound, or null and the
    // decoding failure's message.
    using Rappel = std::function<void(Decode, const std::string& erreur)>;

    // Decodes `son` into the cache ahead of the queue (at once when cached) and hands the result
    // to `rappel` on the preloader's thread; `demander` never drops it. A request still waiting
    // when the preloader stops is dropped without a call. Returns at once.
    void obtenir_au_fond(std::shared_ptr<SonFichier> son, Rappel rappel);

    // Stops the thread once the sound it is decoding (if any) is stored, and joins it. The queue is
    // dropped; later requests are ignored. Safe to call more than once.
    void arreter();

private:
    void run();

    Cache& cache;
    // Lock order: this lock before the cache's, never the other way round.
    std::mutex verrou;
    std::condition_variable reveil;
    std::deque<std::shared_ptr<SonFichier>> file;
    // The files (path and version) whose decoding failed here: every view change would otherwise
    // decode them again. Forgotten whole past ECHECS_MAX.
    static constexpr std::size_t ECHECS_MAX = 65536;
    std::set<Cache::Cle> echecs;
    std::deque<std::pair<std::shared_ptr<SonFichier>, Rappel>> urgents;
    // Set when sounds may be waiting in `file`; cleared, under `verrou`, only once `file` was
    // found empty, so that no request is lost.
    bool evt = false;
    bool arret = false;
    std::thread fil;
};

} // namespace tam_audio
