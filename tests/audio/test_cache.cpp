// The decoded-sound cache: eviction in order of use within its byte limit, the last entry kept,
// file versions, failed decodings and two threads missing the same sound.
#include "audio/cache.h"
#include "audio/decodage.h"
#include "../outils/dossier_temporaire.h"
#include "son_test.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

using namespace tam_audio;
using tam_tests::DecodeurTest;
using tam_tests::son_fichier;

namespace {

// Cache(1) holds 1 048 576 bytes; these sounds take 400 000 bytes each.
class CacheLru : public testing::Test {
protected:
    // Declared before `cache`, whose initialiser calls `decodeur.fonction()`; members are built in
    // declaration order. At 4 bytes per frame, 100000 frames make 400 000 bytes, so two sounds fit
    // and a third brings the total to 1 200 000, over the limit.
    DecodeurTest decodeur{100000};
    Cache cache{1, decodeur.fonction()};
    std::shared_ptr<tam_tests::SonTest> a = son_fichier("/a.wav"), b = son_fichier("/b.wav"), c = son_fichier("/c.wav");
};

} // namespace

TEST(Cache, LaLimiteEstEnMegaOctetsBinaires) {
    // The default is 400 units of 1 048 576 bytes.
    EXPECT_EQ(Cache().limite(), 419430400u);
    EXPECT_EQ(Cache(1).limite(), 1048576u);
}

TEST_F(CacheLru, UnSonJamaisObtenuNEstPasEnCacheEtNeChangeRien) {
    cache.obtenir(*a);
    cache.obtenir(*b);
    // `get` only looks: a miss returns null without decoding, so the count stays at the two calls
    // made by `obtenir`.
    EXPECT_EQ(cache.get(*c), nullptr);
    EXPECT_EQ(decodeur.appels(), 2);
    // A still the least recent: C evicts it.
    cache.obtenir(*c);
    EXPECT_EQ(cache.get(*a), nullptr);
    EXPECT_NE(cache.get(*b), nullptr);
}

TEST_F(CacheLru, LeMoinsRecemmentUtiliseEstOublieLePremier) {
    cache.obtenir(*a);
    cache.obtenir(*b);
    cache.obtenir(*c);
    EXPECT_EQ(cache.get(*a), nullptr);
    EXPECT_NE(cache.get(*b), nullptr);
    EXPECT_NE(cache.get(*c), nullptr);
    EXPECT_EQ(cache.taille(), 800000u);
}

TEST_F(CacheLru, UneLectureRendLeSonLePlusRecent) {
    cache.obtenir(*a);
    cache.obtenir(*b);
    // A hit through `get` counts as a use: it moves A ahead of B, which makes B the one evicted
    // when C arrives.
    ASSERT_NE(cache.get(*a), nullptr);
    cache.obtenir(*c);
    EXPECT_EQ(cache.get(*b), nullptr);
    EXPECT_NE(cache.get(*a), nullptr);
    EXPECT_NE(cache.get(*c), nullptr);
}

TEST_F(CacheLru, UnSonEnCacheNEstPasDecodeUneSecondeFoisEtResteLeMeme) {
    const Decode premier = cache.obtenir(*a);
    // Compares the handles and not the samples, so a second decoding with equal content would
    // still fail here.
    EXPECT_EQ(cache.obtenir(*a), premier);
    EXPECT_EQ(decodeur.appels("/a.wav"), 1);
}

TEST_F(CacheLru, UnSonPlusGrandQueLaLimiteResteSeulPuisCedeAuSuivant) {
    // Alone it already exceeds the limit, yet it stays because the last entry is never evicted.
    // Adding A brings the total to 1 600 000 bytes, and dropping the older sound leaves 400 000.
    decodeur.longueur("/gros.wav", 300000); // 1 200 000 bytes
    auto gros = son_fichier("/gros.wav");
    const Decode d = cache.obtenir(*gros);
    EXPECT_EQ(d->octets(), 1200000u);
    EXPECT_EQ(cache.nombre(), 1u);
    EXPECT_EQ(cache.get(*gros), d);
    cache.obtenir(*a);
    EXPECT_EQ(cache.get(*gros), nullptr);
    EXPECT_EQ(cache.nombre(), 1u);
    EXPECT_EQ(cache.taille(), 400000u);
    // The evicted sound stays valid for whoever holds it.
    EXPECT_EQ(d->frames(), 300000u);
}

TEST_F(CacheLru, UnCacheExactementALaLimiteGardeTout) {
    // 131072 frames take 524 288 bytes, so two make exactly 1 048 576: eviction starts only above
    // the limit.
    decodeur.longueur("/a.wav", 131072);
    decodeur.longueur("/b.wav", 131072);
    cache.obtenir(*a);
    cache.obtenir(*b);
    EXPECT_EQ(cache.taille(), cache.limite());
    EXPECT_EQ(cache.nombre(), 2u);
}

TEST_F(CacheLru, UnFichierModifieEstDecodeDeNouveauEtLAncienneVersionVieillit) {
    cache.obtenir(*a);
    // The new version misses and gets its own entry. The old one isn't removed at once: both
    // count, 2 × 400 000 bytes, until eviction by age reaches it.
    a->changer(2);
    cache.obtenir(*a);
    EXPECT_EQ(decodeur.appels("/a.wav"), 2);
    EXPECT_EQ(cache.nombre(), 2u);
    EXPECT_EQ(cache.taille(), 800000u);
}

TEST_F(CacheLru, UnDecodageEchoueNEstJamaisMisEnCache) {
    decodeur.illisible("/a.wav");
    cache.obtenir(*b);
    EXPECT_THROW(cache.obtenir(*a), std::runtime_error);
    EXPECT_EQ(cache.nombre(), 1u);
    EXPECT_EQ(cache.taille(), 400000u);
    EXPECT_EQ(cache.get(*a), nullptr);
    // The failure isn't remembered either: asking again runs the decoder again, hence two calls
    // below.
    EXPECT_THROW(cache.obtenir(*a), std::runtime_error);
    EXPECT_EQ(decodeur.appels("/a.wav"), 2);
}

TEST_F(CacheLru, DeuxFilsQuiManquentLeMemeSonNeLeComptentQuUneFoisEtRecoiventLesMemesEchantillons) {
    // Each decoding waits here until the other has begun, so both threads have missed before
    // either can store its result. A cache that made the second thread wait for the first decoding
    // would hang this test.
    std::latch ensemble(2);
    decodeur.avant([&](const std::string&) { ensemble.arrive_and_wait(); });
    Decode d1, d2;
    std::thread t1([&] { d1 = cache.obtenir(*a); });
    std::thread t2([&] { d2 = cache.obtenir(*a); });
    t1.join();
    t2.join();
    ASSERT_NE(d1, nullptr);
    ASSERT_NE(d2, nullptr);
    EXPECT_EQ(decodeur.appels("/a.wav"), 2);
    EXPECT_EQ(cache.nombre(), 1u);
    EXPECT_EQ(cache.taille(), 400000u);
    // Both get the stored samples: the file is never held twice.
    EXPECT_EQ(d1, d2);
    EXPECT_EQ(cache.get(*a), d1);
}

// A 48 kHz stereo 16-bit WAV file of `trames` silent frames.
static void ecrire_wav(const std::filesystem::path& chemin, std::uint32_t trames) {
    // Builds the 44-byte header, then 4 bytes per frame. The integers are copied in the machine's
    // byte order, which matches WAV only on a little-endian one. For 4800 frames, the data size is
    // 19200 and the RIFF size 19236.
    std::string f = "RIFF";
    auto u32 = [&f](std::uint32_t v) { f.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&f](std::uint16_t v) { f.append(reinterpret_cast<const char*>(&v), 2); };
    u32(36 + trames * 4);
    f += "WAVEfmt ";
    u32(16), u16(1), u16(2), u32(48000), u32(192000), u16(4), u16(16);
    f += "data";
    u32(trames * 4);
    f.append(trames * 4, '\0');
    tam_tests::ecrire_fichier(chemin, f);
}

TEST(CacheFichiers, LeDecodeurParDefautLitLeFichierEtSignaleUnFichierIllisible) {
    initialiser();
    // Must come before the first `obtenir`, since a `Cache` built without a decoding function uses
    // the configured decoder.
    configurer_decodeur(TAMBREL);
    tam_tests::DossierTemporaire dossier;
    ecrire_wav(dossier / "bon.wav", 4800);
    tam_tests::ecrire_fichier(dossier / "faux.wav", "ceci n'est pas un son");
    Cache cache;
    auto bon = son_fichier((dossier / "bon.wav").string());
    auto faux = son_fichier((dossier / "faux.wav").string());
    EXPECT_EQ(cache.obtenir(*bon)->frames(), 4800u);
    EXPECT_THROW(cache.obtenir(*faux), ErreurDecodage);
    EXPECT_EQ(cache.nombre(), 1u);
    // 4800 frames of 4 bytes; the refused file adds nothing.
    EXPECT_EQ(cache.taille(), 19200u);
}
