// The headset ring buffer: it keeps the newest frames when the writer runs ahead and reads
// silence for what is missing when the reader runs ahead.
#include "audio/anneau.h"

#include <gtest/gtest.h>

#include <vector>

using tam_audio::Anneau;

namespace {

// Frames numbered from `premier`: frame i holds (i, -i).
std::vector<float> trames(std::size_t n, std::size_t premier = 1) {
    std::vector<float> b(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        b[i * 2] = static_cast<float>(premier + i);
        b[i * 2 + 1] = -static_cast<float>(premier + i);
    }
    return b;
}

std::vector<float> lire(Anneau& a, std::size_t n) {
    std::vector<float> b(n * 2, 99.0f);
    a.lire(b);
    return b;
}

// Frame i of `b` is frame number `premier + i` as trames() writes it.
void attendre_numeros(const std::vector<float>& b, std::size_t debut, std::size_t fin, std::size_t premier) {
    for (std::size_t i = debut; i < fin; ++i) {
        ASSERT_EQ(b[i * 2], static_cast<float>(premier + i - debut)) << "trame " << i;
        ASSERT_EQ(b[i * 2 + 1], -static_cast<float>(premier + i - debut)) << "trame " << i;
    }
}

void attendre_silence(const std::vector<float>& b, std::size_t debut, std::size_t fin) {
    for (std::size_t i = debut * 2; i < fin * 2; ++i) ASSERT_EQ(b[i], 0.0f) << "échantillon " << i;
}

} // namespace

TEST(Anneau, UnBlocPlusLongQueLaCapaciteGardeSesDernieresTrames) {
    Anneau a;
    EXPECT_EQ(a.cap(), 2048u);
    a.ecrire(trames(3000));
    const auto e = a.etat();
    EXPECT_EQ(e.n, 2048u);
    EXPECT_EQ(e.r, e.w);
    const auto b = lire(a, 2048);
    attendre_numeros(b, 0, 2048, 3000 - 2048 + 1);
    EXPECT_EQ(a.etat().n, 0u);
}

TEST(Anneau, UnEcrivainEnAvancePerdLesPlusAnciennesTrames) {
    Anneau a;
    for (std::size_t premier = 1; premier <= 2048 + 256; premier += 256) a.ecrire(trames(256, premier));
    // 2304 frames written without a read: frames 257 to 2304 are left, in order
    std::vector<float> tout;
    for (int i = 0; i < 8; ++i) {
        const auto b = lire(a, 256);
        tout.insert(tout.end(), b.begin(), b.end());
    }
    attendre_numeros(tout, 0, 2048, 257);
    attendre_silence(lire(a, 256), 0, 256);
}

TEST(Anneau, UnLecteurEnAvanceRecoitLeResteEnSilence) {
    Anneau a;
    a.ecrire(trames(100));
    const auto b = lire(a, 256);
    attendre_numeros(b, 0, 100, 1);
    attendre_silence(b, 100, 256);
    EXPECT_EQ(a.etat().n, 0u);
}

TEST(Anneau, DeuxEcrituresEtTroisLecturesRendentTout) {
    Anneau a;
    a.ecrire(trames(256, 1));
    a.ecrire(trames(256, 257));
    attendre_numeros(lire(a, 256), 0, 256, 1);
    attendre_numeros(lire(a, 256), 0, 256, 257);
    attendre_silence(lire(a, 256), 0, 256);
}

TEST(Anneau, LireUnAnneauVideOuEcrireUnBlocVideNeChangeRien) {
    Anneau a(8);
    a.ecrire(trames(5));
    lire(a, 3);
    const auto avant = a.etat();
    a.ecrire({});
    auto e = a.etat();
    EXPECT_EQ(e.r, avant.r);
    EXPECT_EQ(e.w, avant.w);
    EXPECT_EQ(e.n, avant.n);
    lire(a, 2);
    const auto vide = a.etat();
    attendre_silence(lire(a, 4), 0, 4);
    e = a.etat();
    EXPECT_EQ(e.r, vide.r);
    EXPECT_EQ(e.w, vide.w);
    EXPECT_EQ(e.n, 0u);
}

TEST(Anneau, LesCopiesPassentLeBoutDuTamponDansLOrdre) {
    // a small ring so that writes and reads wrap around its end several times
    Anneau a(7);
    std::size_t ecrit = 1, lu = 1;
    for (int tour = 0; tour < 20; ++tour) {
        const std::size_t n = 1 + static_cast<std::size_t>(tour % 5);
        a.ecrire(trames(n, ecrit));
        ecrit += n;
        const auto b = lire(a, n);
        attendre_numeros(b, 0, n, lu);
        lu += n;
        const auto e = a.etat();
        EXPECT_EQ(e.w, (e.r + e.n) % 7);
    }
}
