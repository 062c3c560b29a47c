// Decoding sound files through the unit's set-up: WAV, FLAC, OGG and MP3 fixtures made by the
// test itself (sox, lame) come back as 48 kHz stereo; failures leave the decoder usable.
#include "audio/decodage.h"
#include "../outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

using namespace tam_audio;
using tam_tests::DossierTemporaire;

namespace {

// A 16-bit PCM WAV file of `canaux` interleaved channels.
void ecrire_wav(const std::filesystem::path& chemin, int frequence, int canaux, const std::vector<std::int16_t>& s) {
    std::ofstream f(chemin, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t octets = static_cast<std::uint32_t>(s.size() * 2);
    f.write("RIFF", 4);
    u32(36 + octets);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(canaux));
    u32(static_cast<std::uint32_t>(frequence));
    u32(static_cast<std::uint32_t>(frequence * canaux * 2));
    u16(static_cast<std::uint16_t>(canaux * 2));
    u16(16);
    f.write("data", 4);
    u32(octets);
    f.write(reinterpret_cast<const char*>(s.data()), static_cast<std::streamsize>(octets));
}

// Runs a fixture tool; the paths are the test's own, quoted.
void outil(const std::string& commande) { ASSERT_EQ(std::system(commande.c_str()), 0) << commande; }
std::string q(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

// One second of stereo: a 440 Hz sine at half scale on the left, its opposite on the right.
std::vector<std::int16_t> sinus(std::size_t trames = 48000, int frequence = 48000) {
    std::vector<std::int16_t> s(trames * 2);
    for (std::size_t k = 0; k < trames; ++k) {
        const auto v = static_cast<std::int16_t>(16000 * std::sin(2 * 3.141592653589793 * 440 * static_cast<double>(k) / frequence));
        s[k * 2] = v;
        s[k * 2 + 1] = static_cast<std::int16_t>(-v);
    }
    return s;
}

int crete(const Decode& d, int canal) {
    int m = 0;
    for (std::size_t k = 0; k < d->frames(); ++k) m = std::max(m, std::abs(static_cast<int>(d->echantillon(k, canal))));
    return m;
}

double hauteur(const Decode& d) {
    int changements = 0;
    for (std::size_t k = 1; k < d->frames(); ++k)
        if ((d->echantillon(k - 1, 0) < 0) != (d->echantillon(k, 0) < 0)) ++changements;
    return changements / 2.0 / (static_cast<double>(d->frames()) / SAMPLERATE);
}

class Decodage : public testing::Test {
protected:
    void SetUp() override { initialiser(); }
    DossierTemporaire dossier;
};

} // namespace

TEST(DecodageDemarrage, LeMixeurSOuvreSurLePiloteMuetMemeSiUnAutreEtaitDemande) {
    ::setenv("SDL_AUDIODRIVER", "alsa", 1);
    initialiser();
    EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
    initialiser(); // a second call does nothing
}

TEST(DecodageDemarrage, UnFormatInattenduArreteLeDemarrageAvecSonMessage) {
    // SDL's codes: 0x8010 signed 16-bit little-endian, 0x9010 big-endian, 0x8120 float, 0x0008 unsigned 8-bit
    const unsigned s16 = std::endian::native == std::endian::little ? 0x8010 : 0x9010;
    EXPECT_NO_THROW(verifier_format(48000, s16, 2));
    struct Cas {
        int frequence;
        unsigned format;
        int canaux;
        const char* message;
    };
    const Cas cas[] = {
        {44100, s16, 2, "Décodeur audio inattendu : (44100, -16, 2)"},
        {48000, s16, 1, "Décodeur audio inattendu : (48000, -16, 1)"},
        {48000, 0x8120, 2, "Décodeur audio inattendu : (48000, -32, 2)"},
        {48000, 0x0008, 2, "Décodeur audio inattendu : (48000, 8, 2)"},
    };
    for (const Cas& c : cas) {
        try {
            verifier_format(c.frequence, c.format, c.canaux);
            ADD_FAILURE() << c.message;
        } catch (const tam_config::Erreur& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST_F(Decodage, UnWavStereoA48kHzRevientTelQuel) {
    const auto s = sinus();
    ecrire_wav(dossier / "son.wav", 48000, 2, s);
    const Decode d = decoder(dossier / "son.wav");
    ASSERT_EQ(d->frames(), 48000u);
    EXPECT_EQ(d->echantillons(), s);
}

TEST_F(Decodage, UnFlacRevientSansPerte) {
    const auto s = sinus();
    ecrire_wav(dossier / "son.wav", 48000, 2, s);
    outil("sox " + q(dossier / "son.wav") + " " + q(dossier / "son.flac"));
    const Decode d = decoder(dossier / "son.flac");
    ASSERT_EQ(d->frames(), 48000u);
    EXPECT_EQ(d->echantillons(), s);
}

TEST_F(Decodage, UnOggEtUnMp3DonnentLeMemeSonA48kHz) {
    ecrire_wav(dossier / "son.wav", 48000, 2, sinus());
    outil("sox " + q(dossier / "son.wav") + " " + q(dossier / "son.ogg"));
    outil("lame --quiet -b 192 " + q(dossier / "son.wav") + " " + q(dossier / "son.mp3"));
    for (const char* nom : {"son.ogg", "son.mp3"}) {
        SCOPED_TRACE(nom);
        const Decode d = decoder(dossier / nom);
        // lossy codecs: the length within an encoder's padding, the level and the pitch kept
        EXPECT_NEAR(static_cast<double>(d->frames()), 48000.0, 2400.0);
        EXPECT_NEAR(crete(d, 0), 16000, 1600);
        EXPECT_NEAR(crete(d, 1), 16000, 1600);
        EXPECT_NEAR(hauteur(d), 440.0, 25.0);
        // the right channel is still the left one's opposite
        long long produit = 0;
        for (std::size_t k = 0; k < d->frames(); ++k) produit += d->echantillon(k, 0) * d->echantillon(k, 1);
        EXPECT_LT(produit, 0);
    }
}

TEST_F(Decodage, UnMonoA44100HzDevientUnStereoA48kHz) {
    outil("sox -n -r 44100 -c 1 -b 16 " + q(dossier / "mono.wav") + " synth 1 sine 440 vol 0.5");
    const Decode d = decoder(dossier / "mono.wav");
    EXPECT_NEAR(static_cast<double>(d->frames()), 44100.0 * 48000 / 44100, 48.0);
    for (std::size_t k = 0; k < d->frames(); ++k) ASSERT_EQ(d->echantillon(k, 0), d->echantillon(k, 1)) << k;
    EXPECT_NEAR(hauteur(d), 440.0, 5.0);
}

TEST_F(Decodage, UnFichierIllisibleLeveLErreurEtLeDecodeurResteUtilisable) {
    const auto s = sinus(4800);
    ecrire_wav(dossier / "bon.wav", 48000, 2, s);
    tam_tests::ecrire_fichier(dossier / "texte.mp3", "ceci n'est pas un son\n");
    tam_tests::ecrire_fichier(dossier / "vide.wav", "");
    for (const char* nom : {"absent.wav", "texte.mp3", "vide.wav"}) {
        EXPECT_THROW(decoder(dossier / nom), ErreurDecodage) << nom;
        EXPECT_EQ(decoder(dossier / "bon.wav")->echantillons(), s) << nom;
    }
}

TEST_F(Decodage, UnCheminEnUnicodeSeDecode) {
    const auto s = sinus(480);
    const auto chemin = dossier / "Catégorie ß" / "sirène 警報.wav";
    std::filesystem::create_directories(chemin.parent_path());
    ecrire_wav(chemin, 48000, 2, s);
    EXPECT_EQ(decoder(chemin)->echantillons(), s);
}

TEST_F(Decodage, DeuxFilsQuiDecodentEnMemeTempsObtiennentChacunLeurSon) {
    const auto a = sinus(9600), b = sinus(4800, 24000);
    ecrire_wav(dossier / "a.wav", 48000, 2, a);
    ecrire_wav(dossier / "b.wav", 48000, 2, b);
    bool ok_a = true, ok_b = true;
    std::thread fil([&] {
        for (int i = 0; i < 20; ++i) ok_a = ok_a && decoder(dossier / "a.wav")->echantillons() == a;
    });
    for (int i = 0; i < 20; ++i) ok_b = ok_b && decoder(dossier / "b.wav")->echantillons() == b;
    fil.join();
    EXPECT_TRUE(ok_a);
    EXPECT_TRUE(ok_b);
}
