// The way from a stream's callback to the engine, cut when a stream is abandoned: once cut, no
// callback reaches the engine, even one that was inside when the cut began.
#include "audio/passage_rappel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using tam_audio::PassageRappel;

namespace {

struct Cible {
    std::atomic<int> appels{0};
};

} // namespace

TEST(PassageRappel, ApresLaCoupureAucunRappelNAtteintPlusLaCibleQuiPeutDisparaitre) {
    auto cible = std::make_unique<Cible>();
    PassageRappel<Cible> passage(cible.get());
    std::atomic<bool> fin{false};
    std::atomic<int> apres_coupure{0};
    std::atomic<bool> coupe{false};
    // A device thread that calls back without pause, each call taking a little while inside.
    std::thread appareil([&] {
        while (!fin.load()) {
            const bool relie = passage.appeler([&](Cible& c) {
                c.appels.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                if (coupe.load()) apres_coupure.fetch_add(1);
            });
            if (!relie) std::this_thread::yield();
        }
    });
    while (cible->appels.load() < 50) std::this_thread::yield();

    ASSERT_TRUE(passage.couper(std::chrono::milliseconds(2000)));
    coupe.store(true);
    const int appels = cible->appels.load();
    // Under the sanitizers a call that still reached it would be a use after free.
    cible.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    fin.store(true);
    appareil.join();
    EXPECT_GE(appels, 50);
    EXPECT_EQ(apres_coupure.load(), 0);
}

TEST(PassageRappel, UneCoupureQuiNePeutAttendreLeRappelEnCoursLeDit) {
    Cible cible;
    PassageRappel<Cible> passage(&cible);
    std::atomic<bool> dedans{false}, liberer{false};
    std::thread appareil([&] {
        passage.appeler([&](Cible&) {
            dedans.store(true);
            while (!liberer.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    while (!dedans.load()) std::this_thread::yield();
    EXPECT_FALSE(passage.couper(std::chrono::milliseconds(50)));
    liberer.store(true);
    appareil.join();
    EXPECT_TRUE(passage.couper(std::chrono::milliseconds(50)));
    EXPECT_FALSE(passage.appeler([](Cible&) {}));
}
