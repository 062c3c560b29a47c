// Global hotkeys through the real keyboard service on the test display: keys pressed through XTEST
// fire their combinations while other keys are held, as a player holds Z to run.
#include "plateforme/clavier.h"
#include "system/raccourcis.h"
#include "tests/harness/x11_outils.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using namespace tam_touches;
using tam_harnais::attendre;
using tam_harnais::lacher;
using tam_harnais::presser;
using tam_harnais::taper;
using namespace std::chrono_literals;

namespace {

// The callbacks run on the keyboard service's thread while the test reads the list, hence the
// lock.
struct Appels {
    std::mutex verrou;
    std::vector<std::string> liste;

    RappelRaccourci rappel(std::string nom) {
        return [this, nom] {
            std::lock_guard<std::mutex> v(verrou);
            liste.push_back(nom);
        };
    }
    // The calls once `n` have come and nothing more came for a moment.
    std::vector<std::string> prendre(std::size_t n) {
        // The lock is taken anew for each check, so calls can still be added between two checks.
        attendre([&] {
            std::lock_guard<std::mutex> v(verrou);
            return liste.size() >= n;
        });
        // Sleeping without the lock lets a surplus call arrive and spoil the comparison. With n =
        // 0 this pause is the whole wait, and it is how a test shows that nothing fired.
        std::this_thread::sleep_for(150ms);
        std::lock_guard<std::mutex> v(verrou);
        return std::exchange(liste, {});
    }
};

class RaccourcisX11 : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout is set and leftover keys are released before the service opens, so it starts
        // from a known keyboard.
        tam_harnais::disposition_clavier("us");
        tam_harnais::relacher_toutes_les_touches();
        kb = tam_plateforme::ouvrir_clavier();
        ASSERT_NE(kb, nullptr);
    }
    // Also runs after a failed assertion, when a test may have left keys down on the display.
    void TearDown() override { tam_harnais::relacher_toutes_les_touches(); }

    // Each test's Raccourcis is a local built on this service, so it is destroyed before the
    // service and the call list.
    std::unique_ptr<tam_plateforme::Clavier> kb;
    Appels appels;
};

using Liste = std::vector<std::string>;

} // namespace

// z stays down throughout and blocks nothing. The right Control key counts as "ctrl", so "ctrl+f6"
// beats plain "f6" until it is released. With Shift held, F5 still fires "f5" because no shift
// combination exists for it, whereas F7 needs Shift and stays silent without it.
TEST_F(RaccourcisX11, LesRaccourcisSeDeclenchentPendantQuUneAutreToucheEstTenue) {
    Raccourcis raccourcis(*kb);
    EXPECT_TRUE(raccourcis.definir("sons", {{"f5", appels.rappel("f5")}, {"f6", appels.rappel("f6")}, {"ctrl+f6", appels.rappel("ctrl+f6")}}).empty());
    EXPECT_TRUE(raccourcis.definir("navigation", {{"shift+F7", appels.rappel("shift+F7")}}).empty());

    presser("z");
    taper("F5");
    EXPECT_EQ(appels.prendre(1), Liste{"f5"});
    presser("Control_R");
    taper("F6");
    EXPECT_EQ(appels.prendre(1), Liste{"ctrl+f6"});
    lacher("Control_R");
    taper("F6");
    EXPECT_EQ(appels.prendre(1), Liste{"f6"});
    presser("Shift_L");
    taper("F7");
    taper("F5");
    EXPECT_EQ(appels.prendre(2), (Liste{"shift+F7", "f5"}));
    lacher("Shift_L");
    taper("F7");
    EXPECT_EQ(appels.prendre(0), Liste{});
    lacher("z");
}

TEST_F(RaccourcisX11, UneToucheInconnueDeLaDispositionEstRendueEtLesAutresMarchent) {
    Raccourcis raccourcis(*kb);
    const Echecs echecs = raccourcis.definir("sons", {{"ctrl+pas une touche", appels.rappel("?")}, {"f8", appels.rappel("f8")}});
    ASSERT_EQ(echecs.size(), 1u);
    // The reported name is all that follows "ctrl+", inner spaces included.
    EXPECT_EQ(echecs[0].first, "pas une touche");
    taper("F8");
    EXPECT_EQ(appels.prendre(1), Liste{"f8"});

    raccourcis.tout_retirer();
    taper("F8");
    EXPECT_EQ(appels.prendre(0), Liste{});
}
