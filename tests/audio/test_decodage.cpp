// Decoding sound files through the unit's set-up and the decoder process: WAV, FLAC, OGG and MP3
// fixtures made by the test itself (sox, lame) come back as 48 kHz stereo, the same as when decoded
// in this process; failures, files without sound and files past the length bound are refused and
// leave the decoder usable.
#include "audio/decodage.h"
#include "fichiers_son.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

using namespace tam_audio;
using tam_tests::DossierTemporaire;

namespace {

using tam_tests::ecrire_wav;
using tam_tests::outil;
using tam_tests::q;
using tam_tests::sinus;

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
    void SetUp() override {
        initialiser();
        // The decoding in this process needs the library opened for good, as its process does.
        initialiser_mixeur();
        configurer_decodeur(TAMBREL);
    }
    DossierTemporaire dossier;
};

// The two ways of decoding a file: the program's, through the decoder process, and the library
// call in this process that the decoder process runs.
struct Maniere {
    const char* nom;
    std::function<Decode(const std::filesystem::path&)> decoder;
};
const Maniere MANIERES[] = {
    {"processus", [](const std::filesystem::path& p) { return decoder(p); }},
    {"sur place", [](const std::filesystem::path& p) { return decoder_sur_place(p); }},
};

// The message of the failure that decoding `chemin` raises; none when it does not raise.
std::optional<std::string> echec(const Maniere& m, const std::filesystem::path& chemin) {
    try {
        m.decoder(chemin);
    } catch (const ErreurDecodage& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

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

TEST_F(Decodage, LeDecodeurSepareRendLesEchantillonsDuDecodageSurPlace) {
    outil("sox -n -r 44100 -c 1 -b 16 " + q(dossier / "son.wav") + " synth 0.5 sine 300 vol 0.5");
    outil("sox " + q(dossier / "son.wav") + " " + q(dossier / "son.flac"));
    outil("sox " + q(dossier / "son.wav") + " " + q(dossier / "son.ogg"));
    outil("lame --quiet " + q(dossier / "son.wav") + " " + q(dossier / "son.mp3"));
    for (const char* nom : {"son.wav", "son.flac", "son.ogg", "son.mp3"}) {
        const Decode separe = decoder(dossier / nom);
        EXPECT_GT(separe->frames(), 20000u) << nom;
        EXPECT_EQ(separe->echantillons(), decoder_sur_place(dossier / nom)->echantillons()) << nom;
    }
}

TEST_F(Decodage, UnFichierQuiNeContientAucunSonEstUneErreurDeDecodage) {
    // Headers that a player accepts, and not one frame behind them.
    ecrire_wav(dossier / "vide.wav", 48000, 2, {});
    ecrire_wav(dossier / "taille_nulle.wav", 48000, 2, sinus(4800), 0u);
    outil("sox -n -r 48000 -c 2 -b 16 " + q(dossier / "vide.flac") + " trim 0 0");
    outil("sox -n -r 48000 -c 2 " + q(dossier / "vide.ogg") + " trim 0 0");
    outil("lame --quiet " + q(dossier / "vide.wav") + " " + q(dossier / "vide.mp3"));
    for (const Maniere& m : MANIERES) {
        for (const char* nom : {"vide.wav", "taille_nulle.wav", "vide.flac", "vide.ogg", "vide.mp3"}) {
            EXPECT_EQ(echec(m, dossier / nom), "Le fichier ne contient aucun son") << m.nom << " " << nom;
        }
    }
}

TEST_F(Decodage, UnFichierCoupeAuMilieuDUneTrameGardeSesTramesEntieres) {
    const auto s = sinus(1001);
    struct Cas {
        std::uintmax_t octets;  // of samples left in the file
        std::size_t trames;
    };
    for (const Cas c : {Cas{6, 1}, Cas{4003, 1000}}) {
        ecrire_wav(dossier / "coupe.wav", 48000, 2, s);
        std::filesystem::resize_file(dossier / "coupe.wav", 44 + c.octets);
        for (const Maniere& m : MANIERES) {
            const Decode d = m.decoder(dossier / "coupe.wav");
            ASSERT_EQ(d->frames(), c.trames) << m.nom << " " << c.octets;
            EXPECT_TRUE(std::equal(d->echantillons().begin(), d->echantillons().end(), s.begin())) << m.nom;
        }
    }
}

TEST_F(Decodage, UnWavDontLaTailleNEstPasConnueSeDecodeEnEntier) {
    // A recorder that cannot seek back leaves the largest size in the header. The library then
    // reserves that size: the decoder process's limits must leave room for it.
    const auto s = sinus(96000);
    ecrire_wav(dossier / "flux.wav", 48000, 2, s, 0xFFFFFFFFu);
    EXPECT_EQ(decoder(dossier / "flux.wav")->echantillons(), s);
}

TEST_F(Decodage, UnSonPlusLongQueLaBorneEstRefuseAvantDEtreDecode) {
    // Two seconds of FLAC whose header claims 1 Hz: 96 000 s to resample to 48 kHz, which would
    // take gigabytes and minutes.
    ecrire_wav(dossier / "son.wav", 48000, 2, sinus(96000));
    outil("sox " + q(dossier / "son.wav") + " " + q(dossier / "un_hertz.flac"));
    tam_tests::changer_flac(dossier / "un_hertz.flac", 1, std::nullopt);
    for (const Maniere& m : MANIERES)
        EXPECT_EQ(echec(m, dossier / "un_hertz.flac"), "Son trop long : 1600 min (au plus 30 min)") << m.nom;

    // With a bound of one second: the length a compressed file announces is refused first, the
    // length a WAV really holds after decoding.
    outil("sox " + q(dossier / "son.wav") + " " + q(dossier / "son.flac"));
    outil("sox " + q(dossier / "son.wav") + " " + q(dossier / "son.ogg"));
    outil("lame --quiet " + q(dossier / "son.wav") + " " + q(dossier / "son.mp3"));
    ecrire_wav(dossier / "juste.wav", 48000, 2, sinus(48000));
    const std::uint64_t une_seconde = SAMPLERATE * 4;
    configurer_decodeur(TAMBREL, LimitesDecodage{.octets = une_seconde});
    for (const Maniere& m : {MANIERES[0], Maniere{"sur place", [&](const std::filesystem::path& p) {
                                                    return decoder_sur_place(p, une_seconde);
                                                }}}) {
        for (const char* nom : {"son.wav", "son.flac", "son.ogg", "son.mp3"})
            EXPECT_EQ(echec(m, dossier / nom), "Son trop long : 2 s (au plus 1 s)") << m.nom << " " << nom;
        // a sound of exactly the bound is kept
        EXPECT_EQ(m.decoder(dossier / "juste.wav")->frames(), 48000u) << m.nom;
    }
}
