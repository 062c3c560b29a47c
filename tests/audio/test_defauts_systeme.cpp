// The desktop's default devices are asked once per refresh, off the GUI thread: every reader of
// one refresh gets the same answer, and a sound server that hangs delays a reader by a bounded
// time only.
#include "audio/defauts_systeme.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

using tam_audio::DefautsSysteme;
using tam_audio::DefautSysteme;

namespace {

// A sound server whose answers the test counts and may hold back.
struct Serveur {
    std::atomic<int> questions{0};
    std::mutex m;
    std::condition_variable cv;
    bool retenu = false;
    std::string suffixe = "1";

    DefautsSysteme::Question question() {
        return [this](bool entree) -> std::optional<DefautSysteme> {
            questions.fetch_add(1);
            std::unique_lock<std::mutex> l(m);
            cv.wait(l, [this] { return !retenu; });
            return DefautSysteme{entree ? "source" + suffixe : "sink" + suffixe, "Desc " + suffixe};
        };
    }
    void retenir(bool r) {
        {
            std::lock_guard<std::mutex> l(m);
            retenu = r;
        }
        cv.notify_all();
    }
};

} // namespace

TEST(DefautsSysteme, UneResolutionPoseUneQuestionParSensEtTousSesLecteursOntLaMemeReponse) {
    Serveur serveur;
    DefautsSysteme defauts(serveur.question());
    EXPECT_EQ(defauts.lire(true), std::nullopt); // nothing asked yet
    defauts.demander();
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(defauts.lire(true)->nom, "source1");
        ASSERT_EQ(defauts.lire(false)->nom, "sink1");
    }
    EXPECT_EQ(serveur.questions.load(), 2);

    // The next refresh asks again, and its readers get the new answer.
    serveur.suffixe = "2";
    defauts.demander();
    EXPECT_EQ(defauts.lire(false)->description, "Desc 2");
    EXPECT_EQ(serveur.questions.load(), 4);
}

TEST(DefautsSysteme, UnServeurQuiNeRepondPasNeRetientLaResolutionQuUneFois) {
    Serveur serveur;
    serveur.retenir(true);
    {
        DefautsSysteme defauts(serveur.question());
        defauts.demander();
        EXPECT_EQ(defauts.lire(true), std::nullopt);
        // The later readers of the same resolution no longer wait: ten of them take less than
        // one wait, where each waiting again would take ten.
        const auto debut = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) EXPECT_EQ(defauts.lire(false), std::nullopt);
        EXPECT_LT(std::chrono::steady_clock::now() - debut, DefautsSysteme::ATTENTE);

        // Once the server answers, the next resolution has its answer.
        serveur.retenir(false);
        defauts.demander();
        EXPECT_EQ(defauts.lire(true)->nom, "source1");
    }
}
