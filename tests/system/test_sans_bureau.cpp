// Without a display: every service answers "nothing found", the blocker starts no filter and
// blocks nothing, and the filter's server returns at once.
#include "system/bloqueur_souris.h"
#include "system/crochet_souris.h"
#include "system/premier_plan.h"
#include "tests/system/processus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace tam_systeme;
using namespace std::chrono_literals;

// The absence of a display is an ordinary answer, an empty optional or false, and not an
// exception.
TEST(SansBureau, LesServicesNeTrouventRien) {
    EXPECT_FALSE(bureau_disponible());
    EXPECT_EQ(programme_premier_plan(), std::nullopt);
    EXPECT_FALSE(fivem_au_premier_plan());
    EXPECT_EQ(ecran_premier_plan(), std::nullopt);
    EXPECT_EQ(ecran_souris(), std::nullopt);
    EXPECT_FALSE(forcer_premier_plan(42));
}

// Each query keeps its idle value after the refused start: no mode, zero movement, no clicks.
TEST(SansBureau, LeBloqueurNeLanceRienEtNeBloqueRien) {
    BloqueurSouris b(TAMBREL);
    b.prechauffer();
    const auto debut = std::chrono::steady_clock::now();
    EXPECT_FALSE(b.demarrer(std::pair{10, 10}));
    // The refusal has to come quickly, without waiting for a filter that cannot work.
    EXPECT_LT(std::chrono::steady_clock::now() - debut, 500ms);
    EXPECT_EQ(b.mode(), std::nullopt);
    EXPECT_EQ(b.mouvement(), (std::pair<std::int64_t, std::int64_t>{0, 0}));
    EXPECT_EQ(b.clics(), std::vector<ClicSouris>{});
    // Leaves a filter process launched in the background time to appear before the children are
    // counted.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(tam_tests::filtres_enfants().empty());
}

// Returning is the whole check: a server that waited for events would never reach the next
// statement.
TEST(SansBureau, LeServeurDuFiltreRendLaMainAussitot) {
    serveur_crochet();
    SUCCEED();
}
