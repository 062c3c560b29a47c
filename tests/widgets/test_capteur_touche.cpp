// The key capture on a keyboard service played by the test: an answer at once without a service,
// results handed to the GUI thread, one answer per capture, failed reads, and destruction while a
// read waits or while a result is on its way.
#include "config/erreur.h"
#include "plateforme/clavier.h"
#include "widgets/capteur_touche.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <thread>
#include <mutex>
#include <vector>

using namespace tam_widgets;
using namespace std::chrono_literals;

namespace {

// A keyboard service whose reads wait until the test hands them an answer, or are cancelled.
class ClavierJoue : public tam_plateforme::Clavier {
public:
    // What the next read gives: a text, none (the service stopped), or a failure.
    struct Reponse {
        std::optional<std::string> texte;
        bool echec = false;
    };

    void repondre(Reponse r) {
        {
            std::lock_guard<std::mutex> v(verrou_);
            reponses_.push_back(std::move(r));
        }
        cv_.notify_all();
    }
    int lectures_en_cours() {
        std::lock_guard<std::mutex> v(verrou_);
        return en_cours_;
    }
    std::size_t reponses_restantes() {
        std::lock_guard<std::mutex> v(verrou_);
        return reponses_.size();
    }
    int annulees() {
        std::lock_guard<std::mutex> v(verrou_);
        return annulees_;
    }

    std::optional<std::string> lire_combinaison(std::stop_token arret) override {
        std::unique_lock<std::mutex> v(verrou_);
        ++en_cours_;
        const bool pret = cv_.wait(v, arret, [&] { return !reponses_.empty(); });
        --en_cours_;
        if (!pret) {
            ++annulees_;
            return std::nullopt;
        }
        const Reponse r = reponses_.front();
        reponses_.pop_front();
        if (r.echec) throw tam_config::Erreur("lecture impossible");
        return r.texte;
    }

    tam_plateforme::Crochet crocheter_appui(std::string_view, tam_plateforme::RappelTouche) override { return 0; }
    tam_plateforme::Crochet crocheter_relache(std::string_view, tam_plateforme::RappelTouche) override { return 0; }
    void retirer(tam_plateforme::Crochet) override {}
    void tout_retirer() override {}
    bool enfonce(std::string_view) override { return false; }
    void appuyer(std::string_view) override {}
    void relacher(std::string_view) override {}

private:
    std::mutex verrou_;
    std::condition_variable_any cv_;
    std::deque<Reponse> reponses_;
    int en_cours_ = 0;
    int annulees_ = 0;
};

// The results a capture emitted, with the thread each arrived on.
struct Resultats {
    std::vector<QString> textes;
    std::vector<QThread*> fils;

    void suivre(CapteurTouche& c) {
        QObject::connect(&c, &CapteurTouche::resultat, [this](const QString& t) {
            textes.push_back(t);
            fils.push_back(QThread::currentThread());
        });
    }
    bool attendre(std::size_t n) {
        return QTest::qWaitFor([&] { return textes.size() >= n; }, 5000);
    }
};

bool attendre_lectures(ClavierJoue& clavier, int n) {
    return QTest::qWaitFor([&] { return clavier.lectures_en_cours() == n; }, 5000);
}

} // namespace

TEST(CapteurTouche, SansServiceLaReponseVideArriveAvantQueLancerRevienne) {
    CapteurTouche capteur(nullptr);
    Resultats r;
    r.suivre(capteur);
    capteur.lancer();
    ASSERT_EQ(r.textes.size(), 1u);
    EXPECT_EQ(r.textes[0], QString());
    capteur.lancer();
    EXPECT_EQ(r.textes.size(), 2u);
}

TEST(CapteurTouche, LaCombinaisonLueArriveSurLeFilDeLInterface) {
    ClavierJoue clavier;
    CapteurTouche capteur(&clavier);
    Resultats r;
    r.suivre(capteur);
    capteur.lancer();
    ASSERT_TRUE(attendre_lectures(clavier, 1));
    EXPECT_TRUE(r.textes.empty());

    clavier.repondre({"ctrl+k"});
    ASSERT_TRUE(r.attendre(1));
    EXPECT_EQ(r.textes[0], QStringLiteral("ctrl+k"));
    EXPECT_EQ(r.fils[0], QCoreApplication::instance()->thread());
}

TEST(CapteurTouche, DeuxCapturesDonnentDeuxReponses) {
    ClavierJoue clavier;
    CapteurTouche capteur(&clavier);
    Resultats r;
    r.suivre(capteur);
    capteur.lancer();
    capteur.lancer();
    ASSERT_TRUE(attendre_lectures(clavier, 2));
    clavier.repondre({"a"});
    clavier.repondre({"shift+é"});
    ASSERT_TRUE(r.attendre(2));
    QTest::qWait(50);
    EXPECT_EQ(r.textes.size(), 2u);
    std::sort(r.textes.begin(), r.textes.end());
    EXPECT_EQ(r.textes, (std::vector<QString>{QStringLiteral("a"), QString::fromUtf8("shift+é")}));

    // A capture started after others have answered still answers (finished threads are let go).
    capteur.lancer();
    ASSERT_TRUE(attendre_lectures(clavier, 1));
    clavier.repondre({"f5"});
    ASSERT_TRUE(r.attendre(3));
}

TEST(CapteurTouche, UneLectureRateeOuVideDonneLeTexteVide) {
    ClavierJoue clavier;
    CapteurTouche capteur(&clavier);
    Resultats r;
    r.suivre(capteur);
    for (const ClavierJoue::Reponse& reponse :
         {ClavierJoue::Reponse{std::nullopt, true}, ClavierJoue::Reponse{std::string()}, ClavierJoue::Reponse{std::nullopt}}) {
        const std::size_t avant = r.textes.size();
        capteur.lancer();
        ASSERT_TRUE(attendre_lectures(clavier, 1));
        clavier.repondre(reponse);
        ASSERT_TRUE(r.attendre(avant + 1));
        EXPECT_EQ(r.textes.back(), QString());
    }
}

TEST(CapteurTouche, DetruireLeCapteurAnnuleLesLecturesQuiAttendent) {
    ClavierJoue clavier;
    Resultats r;
    {
        CapteurTouche capteur(&clavier);
        r.suivre(capteur);
        capteur.lancer();
        capteur.lancer();
        ASSERT_TRUE(attendre_lectures(clavier, 2));
        // Destroyed here: both reads are cancelled and their threads joined.
    }
    EXPECT_EQ(clavier.lectures_en_cours(), 0);
    EXPECT_EQ(clavier.annulees(), 2);
    QTest::qWait(50);
    EXPECT_TRUE(r.textes.empty());
}

TEST(CapteurTouche, UnResultatEnRouteVersUnCapteurDetruitEstOublie) {
    ClavierJoue clavier;
    int recus = 0;
    QObject recepteur;
    {
        CapteurTouche capteur(&clavier);
        QObject::connect(&capteur, &CapteurTouche::resultat, &recepteur, [&](const QString&) { ++recus; });
        clavier.repondre({"ctrl+k"});
        capteur.lancer();
        // The read answers at once; its result waits in the event queue (or, at worst, is still
        // being posted) when the capture goes.
        // Waited for without running the event loop, which would deliver it.
        for (int i = 0; i < 500 && clavier.reponses_restantes() != 0; ++i) std::this_thread::sleep_for(10ms);
        ASSERT_EQ(clavier.reponses_restantes(), 0u);
        std::this_thread::sleep_for(50ms);
    }
    QTest::qWait(50);
    EXPECT_EQ(recus, 0);
}
