// The preloading thread: it takes the next sound under its lock (an urgent one first), decodes it
// through the cache without any lock held, marks a sound that fails as unreadable and remembers its
// file's version, and pauses 4 ms between sounds so that the GUI thread's own decodings are not
// starved of the decoder.
#include "audio/prechargeur.h"

#include "config/garde.h"

#include <chrono>

namespace tam_audio {

Prechargeur::Prechargeur(Cache& c) : cache(c) {
    fil = std::thread([this] { tam_journal::garder_fil("Prechargeur", [this] { run(); }); });
}

Prechargeur::~Prechargeur() { arreter(); }

void Prechargeur::arreter() {
    {
        std::lock_guard<std::mutex> garde(verrou);
        arret = true;
        file.clear();
        urgents.clear();
    }
    reveil.notify_all();
    if (fil.joinable()) fil.join();
}

void Prechargeur::demander(const std::vector<std::shared_ptr<SonFichier>>& sons) {
    std::deque<std::shared_ptr<SonFichier>> anciens;
    {
        std::lock_guard<std::mutex> garde(verrou);
        if (arret) return;
        std::deque<std::shared_ptr<SonFichier>> nouvelle;
        for (const auto& son : sons)
            if (son && echecs.count(Cache::_cle(*son)) == 0 && !cache.get(*son)) nouvelle.push_back(son);
        anciens.swap(file);
        file.swap(nouvelle);
        evt = true;
    }
    reveil.notify_one();
    // The dropped requests may hold the last reference to a sound record: freed off the lock.
}

void Prechargeur::obtenir_au_fond(std::shared_ptr<SonFichier> son, Rappel rappel) {
    {
        std::lock_guard<std::mutex> garde(verrou);
        if (arret || !son) return;
        urgents.emplace_back(std::move(son), std::move(rappel));
        evt = true;
    }
    reveil.notify_one();
}

void Prechargeur::run() {
    std::unique_lock<std::mutex> garde(verrou);
    for (;;) {
        reveil.wait(garde, [this] { return evt || arret; });
        if (arret) return;
        if (!urgents.empty()) {
            auto [son, rappel] = std::move(urgents.front());
            urgents.pop_front();
            garde.unlock();
            Decode donnees;
            std::string erreur;
            try {
                donnees = cache.obtenir(*son);
            } catch (const std::exception& e) {
                erreur = e.what();
            } catch (...) {
                erreur = "?";
            }
            if (rappel) tam_journal::garder([&] { rappel(donnees, erreur); });
            son.reset();
            rappel = nullptr;
            garde.lock();
            continue;
        }
        if (file.empty()) {
            evt = false;
            continue;
        }
        std::shared_ptr<SonFichier> son = std::move(file.front());
        file.pop_front();
        garde.unlock();
        // The version tried: a file rewritten meanwhile is a new version, to be tried again.
        Cache::Cle cle = Cache::_cle(*son);
        bool echec = false;
        try {
            cache.obtenir(*son);
        } catch (...) {
            echec = true;
        }
        if (echec) {
            // Remembered before the mark shows, so that a request made on seeing the mark skips it.
            garde.lock();
            if (echecs.size() >= ECHECS_MAX) echecs.clear();
            echecs.insert(std::move(cle));
            son->marquer_illisible();
            garde.unlock();
        }
        // The last reference to the record may go here: freed off the lock.
        son.reset();
        garde.lock();
        if (reveil.wait_for(garde, std::chrono::milliseconds(4), [this] { return arret; })) return;
    }
}

} // namespace tam_audio
