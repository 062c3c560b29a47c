// The preloader: it fills the cache in the order asked, marks what cannot be decoded, replaces its
// queue on each request, and stops and joins its thread.
#include "audio/prechargeur.h"
#include "son_test.h"
#include "../outils/attente.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <thread>

using namespace tam_audio;
using tam_tests::attendre;
using tam_tests::DecodeurTest;
using tam_tests::son_fichier;
using tam_tests::SonTest;

namespace {

using Sons = std::vector<std::shared_ptr<SonFichier>>;

// Waits (at most 10 s) until `condition` holds.
// Holds the decoder on a chosen path until the test lets it go.
class Barriere {
public:
    explicit Barriere(std::string chemin) : chemin_(std::move(chemin)) {}
    void operator()(const std::string& chemin) {
        if (chemin != chemin_) return;
        std::unique_lock<std::mutex> l(m_);
        arrive_ = true;
        cv_.notify_all();
        cv_.wait(l, [this] { return libre_; });
    }
    void attendre_arrivee() {
        std::unique_lock<std::mutex> l(m_);
        cv_.wait(l, [this] { return arrive_; });
    }
    void liberer() {
        std::lock_guard<std::mutex> l(m_);
        libre_ = true;
        cv_.notify_all();
    }

private:
    std::string chemin_;
    std::mutex m_;
    std::condition_variable cv_;
    bool arrive_ = false;
    bool libre_ = false;
};

} // namespace

TEST(Prechargeur, LesSonsDemandesSontDecodesEtLesIllisiblesMarques) {
    DecodeurTest decodeur(1000);
    decodeur.illisible("/casse.mp3");
    Cache cache(400, decodeur.fonction());
    Prechargeur p(cache);
    auto casse = son_fichier("/casse.mp3"), bon = son_fichier("/bon.wav");
    p.demander(Sons{casse, bon});
    ASSERT_TRUE(attendre([&] { return cache.get(*bon) != nullptr; }));
    EXPECT_TRUE(casse->illisible());
    EXPECT_FALSE(bon->illisible());
    EXPECT_EQ(cache.get(*casse), nullptr);
}

TEST(Prechargeur, UnFichierIllisibleNEstPlusDecodeTantQuIlNeChangePas) {
    DecodeurTest decodeur(1000);
    decodeur.illisible("/casse.mp3");
    Cache cache(400, decodeur.fonction());
    Prechargeur p(cache);
    auto casse = son_fichier("/casse.mp3"), fin = son_fichier("/fin.wav");
    p.demander(Sons{casse});
    ASSERT_TRUE(attendre([&] { return casse->illisible(); }));
    // Every view change asks again: the same version of the file is not decoded again, the sounds
    // after it still are.
    for (int i = 0; i < 3; ++i) p.demander(Sons{casse, fin});
    ASSERT_TRUE(attendre([&] { return cache.get(*fin) != nullptr; }));
    EXPECT_EQ(decodeur.appels("/casse.mp3"), 1);
    // A new version of the file (rewritten, rescanned) is tried again.
    casse->changer(2);
    p.demander(Sons{casse});
    ASSERT_TRUE(attendre([&] { return decodeur.appels("/casse.mp3") == 2; }));
}

TEST(Prechargeur, UnSonDemandeDeuxFoisNEstDecodeQuUneFois) {
    DecodeurTest decodeur(1000);
    Cache cache(400, decodeur.fonction());
    Prechargeur p(cache);
    auto a = son_fichier("/a.wav"), fin = son_fichier("/fin.wav");
    p.demander(Sons{a, a, fin});
    ASSERT_TRUE(attendre([&] { return cache.get(*fin) != nullptr; }));
    EXPECT_EQ(decodeur.appels("/a.wav"), 1);
}

TEST(Prechargeur, DemanderDesSonsDejaEnCacheLesRendLesPlusRecents) {
    DecodeurTest decodeur(100000); // 400 000 bytes each, Cache(1) holds two
    Cache cache(1, decodeur.fonction());
    auto a = son_fichier("/a.wav"), b = son_fichier("/b.wav"), c = son_fichier("/c.wav");
    cache.obtenir(*a);
    cache.obtenir(*b);
    Prechargeur p(cache);
    p.demander(Sons{b, a});
    EXPECT_EQ(decodeur.appels(), 2);
    // A is now the most recent: C evicts B.
    cache.obtenir(*c);
    EXPECT_EQ(cache.get(*b), nullptr);
    EXPECT_NE(cache.get(*a), nullptr);
}

TEST(Prechargeur, UneNouvelleDemandeRemplaceLaFileEtUneListeVideLaVide) {
    DecodeurTest decodeur(1000);
    Barriere barriere("/premier.wav");
    decodeur.avant(std::ref(barriere));
    Cache cache(400, decodeur.fonction());
    Prechargeur p(cache);
    auto premier = son_fichier("/premier.wav"), oublie = son_fichier("/oublie.wav"), nouveau = son_fichier("/nouveau.wav");
    p.demander(Sons{premier, oublie});
    barriere.attendre_arrivee();
    p.demander(Sons{nouveau});
    p.demander(Sons{});
    barriere.liberer();
    // The sound being decoded is finished and stored; what was queued is dropped.
    ASSERT_TRUE(attendre([&] { return cache.get(*premier) != nullptr; }));
    p.arreter();
    EXPECT_EQ(decodeur.appels("/oublie.wav"), 0);
    EXPECT_EQ(decodeur.appels("/nouveau.wav"), 0);
}

TEST(Prechargeur, LArretAttendLeSonEnCoursPuisNeDecodePlusRien) {
    DecodeurTest decodeur(1000);
    Barriere barriere("/0.wav");
    decodeur.avant(std::ref(barriere));
    Cache cache(400, decodeur.fonction());
    auto p = std::make_unique<Prechargeur>(cache);
    Sons sons;
    for (int i = 0; i < 50; ++i) sons.push_back(son_fichier("/" + std::to_string(i) + ".wav"));
    p->demander(sons);
    barriere.attendre_arrivee();
    std::thread arret([&] { p.reset(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    barriere.liberer();
    arret.join();
    EXPECT_NE(cache.get(*sons[0]), nullptr);
    const int apres = decodeur.appels();
    EXPECT_LT(apres, 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(decodeur.appels(), apres);
}

TEST(Prechargeur, UneDemandeApresLArretEstIgnoree) {
    DecodeurTest decodeur(1000);
    Cache cache(400, decodeur.fonction());
    Prechargeur p(cache);
    p.arreter();
    p.demander(Sons{son_fichier("/a.wav")});
    p.arreter();
    EXPECT_EQ(decodeur.appels(), 0);
}

TEST(Prechargeur, UnSonAttenduPasseAvantLaFileSurvitAUneNouvelleDemandeEtDitSonEchec) {
    DecodeurTest decodeur(1000);
    decodeur.illisible("/casse.mp3");
    Barriere barriere("/0.wav");
    decodeur.avant(std::ref(barriere));
    Cache cache(400, decodeur.fonction());
    Prechargeur p(cache);
    Sons file;
    for (int i = 0; i < 5; ++i) file.push_back(son_fichier("/" + std::to_string(i) + ".wav"));
    p.demander(file);
    barriere.attendre_arrivee();
    // (sound waited for, what comes back): a sound, and one that cannot be decoded.
    std::mutex verrou;
    std::vector<std::pair<std::string, bool>> recus;
    std::vector<int> file_decodee_avant;
    auto attendu = son_fichier("/attendu.wav"), casse = son_fichier("/casse.mp3");
    for (const auto& s : {attendu, casse}) {
        p.obtenir_au_fond(s, [&, s](Decode d, const std::string& erreur) {
            std::lock_guard<std::mutex> v(verrou);
            recus.emplace_back(s->chemin(), d != nullptr && erreur.empty() && d == cache.get(*s));
            file_decodee_avant.push_back(decodeur.appels() - decodeur.appels("/attendu.wav") - decodeur.appels("/casse.mp3"));
        });
    }
    // A new list replaces the queue, never what someone waits for.
    p.demander(Sons{file.begin() + 1, file.end()});
    barriere.liberer();
    ASSERT_TRUE(attendre([&] {
        std::lock_guard<std::mutex> v(verrou);
        return recus.size() == 2;
    }));
    std::lock_guard<std::mutex> v(verrou);
    EXPECT_EQ(recus, (std::vector<std::pair<std::string, bool>>{{"/attendu.wav", true}, {"/casse.mp3", false}}));
    // Only the sound that was being decoded went first.
    EXPECT_EQ(file_decodee_avant, (std::vector<int>{1, 1}));
}
