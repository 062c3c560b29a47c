// The engine's lock, which the device threads take, is never held while memory is allocated or
// freed: the control operations make what they need before taking it and free what they removed
// after releasing it. This program counts every allocation and release made while the lock is
// held, through the global allocation functions.
#include "audio/moteur.h"
#include "outils_audio.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace tam_audio {

struct SondeMoteur {
    static VerrouPrioritaire& verrou(Moteur& m) { return m.verrou; }
};

} // namespace tam_audio

namespace {

// The engine whose lock is watched, and what was seen while it was held.
std::atomic<tam_audio::Moteur*> surveille{nullptr};
std::atomic<int> sous_verrou{0};
thread_local bool dans_sonde = false;

void noter() noexcept {
    tam_audio::Moteur* m = surveille.load();
    if (m == nullptr || dans_sonde) return;
    dans_sonde = true;
    // The lock is not recursive: held by this very thread, try_lock fails too.
    tam_audio::VerrouPrioritaire& v = tam_audio::SondeMoteur::verrou(*m);
    if (v.try_lock()) v.unlock();
    else sous_verrou.fetch_add(1);
    dans_sonde = false;
}

} // namespace

void* operator new(std::size_t n) {
    noter();
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    if (p != nullptr) noter();
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

using namespace tam_audio;

TEST(VerrouMoteur, AucuneOperationNAlloueNiNeLibereSousLeVerrou) {
    Moteur m;
    std::vector<float> entree(256, 0.1f), sortie(512), casque(512);
    std::vector<std::shared_ptr<tam_tests::SourceTest>> sources;
    for (int i = 0; i < 200; ++i) sources.push_back(tam_tests::source(1.0));
    // Sounds short enough that the callback finishes some, long enough that others remain.
    std::vector<Decode> sons;
    for (int i = 0; i < 200; ++i) sons.push_back(tam_tests::son_constant(100 + 300 * (i % 7), 10, 10));

    surveille.store(&m);
    // Past the lists' first capacity, so that they grow; restarts, removals and ends meet.
    for (int tour = 0; tour < 3; ++tour) {
        for (int i = 0; i < 200; ++i) {
            m.jouer(sources[i], sons[i]);
            if (i % 3 == 0) m.jouer_local(sources[i], sons[(i + 1) % 200]);
            if (i % 5 == 0) m.retirer_source(sources[i / 2].get());
            if (i % 7 == 0) m.retirer_local(sources[i / 3].get());
            if (i % 11 == 0) m.callback_principal(entree.data(), sortie.data(), 256);
            if (i % 13 == 0) m.en_cours();
            m.position_locale(sources[i].get());
            m.joue(sources[i].get());
        }
        for (int b = 0; b < 20; ++b) m.callback_principal(entree.data(), sortie.data(), 256);
        m.tout_arreter();
    }
    // Every source's last owner is the engine: dropping them frees samples on the next operation.
    sources.clear();
    sons.clear();
    m.en_cours();
    m.arreter();
    surveille.store(nullptr);
    EXPECT_EQ(sous_verrou.load(), 0);
}
