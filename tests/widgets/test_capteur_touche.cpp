// The key capture on a keyboard service played by the test: an answer at once without a service,
// results handed to the GUI thread, one answer per capture, failed reads, and destruction while a
// read waits or while a result is on its way.
#include "clavier_joue.h"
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
using tam_tests::ClavierJoue;

namespace {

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
