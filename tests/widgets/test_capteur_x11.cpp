// The key capture through the real keyboard service on the Xvfb display: the combination typed
// there reaches the GUI thread, and a capture destroyed while it waits gives up its read at once.
#include "plateforme/clavier.h"
#include "tests/harness/x11_outils.h"
#include "widgets/capteur_touche.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>

using namespace tam_widgets;

namespace {

class CaptureX11 : public ::testing::Test {
protected:
    void SetUp() override {
        tam_harnais::relacher_toutes_les_touches();
        tam_harnais::disposition_clavier("us");
        clavier = tam_plateforme::ouvrir_clavier();
        ASSERT_NE(clavier, nullptr);
    }
    void TearDown() override {
        clavier.reset();
        tam_harnais::relacher_toutes_les_touches();
    }

    std::unique_ptr<tam_plateforme::Clavier> clavier;
};

} // namespace

TEST_F(CaptureX11, LaCombinaisonTapeeArriveSurLeFilDeLInterface) {
    CapteurTouche capteur(clavier.get());
    std::vector<QString> recus;
    QThread* fil = nullptr;
    QObject::connect(&capteur, &CapteurTouche::resultat, [&](const QString& t) {
        recus.push_back(t);
        fil = QThread::currentThread();
    });
    capteur.lancer();
    EXPECT_TRUE(recus.empty());
    // The read counts only keys pressed once it waits.
    QTest::qWait(200);
    tam_harnais::xdotool({"key", "ctrl+k"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recus.empty(); }, 5000));
    EXPECT_EQ(recus, std::vector<QString>{QStringLiteral("ctrl+k")});
    EXPECT_EQ(fil, QCoreApplication::instance()->thread());
}

TEST_F(CaptureX11, UneCaptureDetruitePendantSonAttenteRendLaMainAussitot) {
    const auto debut = std::chrono::steady_clock::now();
    {
        CapteurTouche capteur(clavier.get());
        capteur.lancer();
        QTest::qWait(100);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(2));
    // The service still reads for the next capture.
    CapteurTouche capteur(clavier.get());
    QString recu;
    QObject::connect(&capteur, &CapteurTouche::resultat, [&](const QString& t) { recu = t; });
    capteur.lancer();
    QTest::qWait(200);
    tam_harnais::xdotool({"key", "F5"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recu.isEmpty(); }, 5000));
    EXPECT_EQ(recu, QStringLiteral("f5"));
}
