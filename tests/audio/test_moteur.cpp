// The engine's play lists: restarts, removals, entries leaving their list in the block that plays
// their last frame, the polls of the GUI thread, and the lifetime of what an entry holds.
#include "audio/moteur.h"
#include "outils_audio.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tam_audio;
using tam_tests::son_constant;
using tam_tests::source;

namespace {

// Follows entries through the engine's two separate lists, the mix and the headset-only sounds, by
// running the main callback on silent microphone blocks. Each block moves the entries forward by
// its frame count and drops those that reach their end, while the control calls add, restart,
// remove or look up entries by source pointer. The mix is seen through en_cours, joue and actif,
// the other list through position_locale. Ended entries are released by a later control call, so
// the lifetime tests make one before they look at their weak pointers.
void bloc(Moteur& m, std::size_t n = 256) {
    const std::vector<float> micro(n, 0.0f);
    std::vector<float> cable(n * 2);
    m.callback_principal(micro.data(), cable.data(), n);
}

// Gives the mix in play order as bare addresses, meant for comparison only: they own nothing, so
// the caller must hold the sources.
std::vector<const SourceAudio*> sources(Moteur& m) {
    std::vector<const SourceAudio*> v;
    for (const EnCours& e : m.en_cours()) v.push_back(e.source.get());
    return v;
}

} // namespace

// Other tests lean on these defaults, such as the 0.7 headset gain. The two callback times stay at
// 0.0 until a callback has run.
TEST(Moteur, UnMoteurNeufEstAuReposAvecSesValeursInitiales) {
    Moteur m;
    EXPECT_EQ(m.gain_micro, 1.0);
    EXPECT_EQ(m.gain_sons, 0.8);
    EXPECT_EQ(m.gain_retour, 0.7);
    EXPECT_FALSE(m.mute);
    EXPECT_EQ(m.blocksize, 256);
    EXPECT_EQ(m.niveau_micro, 0.0f);
    EXPECT_EQ(m.niveau_sons, 0.0f);
    EXPECT_EQ(m.frames_silence, 0);
    EXPECT_EQ(m.dernier_rappel, 0.0);
    EXPECT_EQ(m.dernier_rappel_casque, 0.0);
    EXPECT_FALSE(m.erreur);
    EXPECT_FALSE(m.mode_secours);
    EXPECT_EQ(m.latence_ms, 0);
    EXPECT_FALSE(m.en_marche());
    EXPECT_FALSE(m.actif());
    EXPECT_TRUE(m.en_cours().empty());
}

// A source has at most one entry in the mix. Playing it again drops the old one and appends a new
// one, so the order a, b becomes b, a; the length of 777 shows that the new samples replaced the
// old.
TEST(Moteur, RejouerUneSourceLaRelanceAuDebutEnFinDeListeAvecSesNouveauxEchantillons) {
    Moteur m;
    auto a = source(), b = source();
    m.jouer(a, son_constant(10000, 1, 1));
    m.jouer(b, son_constant(10000, 1, 1));
    bloc(m);
    const Decode nouveau = son_constant(777, 2, 2);
    m.jouer(a, nouveau);
    const auto liste = m.en_cours();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].source, b);
    EXPECT_EQ(liste[0].position, 256u);
    EXPECT_EQ(liste[1].source, a);
    EXPECT_EQ(liste[1].position, 0u);
    EXPECT_EQ(liste[1].longueur, 777u);
}

// Entries are told apart by source, not by samples, so shared samples add up: 2 × 4096 / 32768 =
// 0.25.
TEST(Moteur, LesMemesEchantillonsDeDeuxSourcesJouentDeuxFois) {
    Moteur m;
    m.gain_sons = 1.0;
    const Decode d = son_constant(100, 4096, 4096);
    m.jouer(source(), d);
    m.jouer(source(), d);
    EXPECT_EQ(m.en_cours().size(), 2u);
    const std::vector<float> micro(16, 0.0f);
    std::vector<float> cable(32);
    m.callback_principal(micro.data(), cable.data(), 16);
    EXPECT_FLOAT_EQ(cable[0], 0.25f);
}

TEST(Moteur, UneEntreeQuitteSaListeDansLeBlocQuiJoueSaDerniereTrame) {
    struct Cas {
        std::size_t longueur;
        int blocs_joues; // blocks of 256 frames after which the entry is gone
    };
    // An entry lasts its length divided by 256, rounded up: 256 frames end within the first block,
    // 257 need a second. A sound of length 0 still takes one block to leave its list.
    const Cas cas[] = {{1, 1}, {100, 1}, {256, 1}, {257, 2}, {512, 2}, {768, 3}, {0, 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.longueur);
        Moteur m;
        auto mix = source(), local = source();
        m.jouer(mix, son_constant(c.longueur, 100, 100));
        m.jouer_local(local, son_constant(c.longueur, 100, 100));
        // Checks every block before the last: both entries are still listed, and the position is a
        // whole number of blocks, such as 256 of 257.
        for (int i = 1; i < c.blocs_joues; ++i) {
            bloc(m);
            EXPECT_TRUE(m.joue(mix.get()));
            EXPECT_TRUE(m.actif());
            EXPECT_EQ(m.position_locale(local.get()), (std::pair<std::size_t, std::size_t>{256u * i, c.longueur}));
        }
        bloc(m);
        EXPECT_FALSE(m.joue(mix.get()));
        EXPECT_FALSE(m.actif());
        EXPECT_TRUE(m.en_cours().empty());
        EXPECT_FALSE(m.position_locale(local.get()));
    }
}

// Frames 0 to 99 hold 0.125 of voice plus 8192 / 32768 = 0.25 of sound. From frame 100 the voice
// goes on alone, so a sound that ends must not cut the rest of the block.
TEST(Moteur, UnSonPlusCourtQuUnBlocEstCompleteParDuSilence) {
    Moteur m;
    m.gain_sons = 1.0;
    m.jouer(source(), son_constant(100, 8192, 8192));
    const std::vector<float> micro(256, 0.125f);
    std::vector<float> cable(512);
    m.callback_principal(micro.data(), cable.data(), 256);
    EXPECT_FLOAT_EQ(cable[99 * 2], 0.375f);
    EXPECT_FLOAT_EQ(cable[100 * 2], 0.125f);
    EXPECT_FLOAT_EQ(cable[255 * 2 + 1], 0.125f);
    EXPECT_FALSE(m.actif());
}

TEST(Moteur, RetirerEtToutArreterNeTouchentQueCeQuIlsVisent) {
    Moteur m;
    auto a = source(), b = source(), local = source(), absent = source();
    m.jouer(a, son_constant(5000, 1, 1));
    m.jouer(b, son_constant(5000, 1, 1));
    m.jouer_local(local, son_constant(5000, 1, 1));
    // the headset-only sound is not part of the mix
    EXPECT_EQ(sources(m), (std::vector<const SourceAudio*>{a.get(), b.get()}));
    EXPECT_FALSE(m.joue(local.get()));

    // None of these three calls may change anything: the first two name a source that is in
    // neither list, and the third looks for a headset-only source in the mix.
    m.retirer_source(absent.get());
    m.retirer_local(absent.get());
    m.retirer_source(local.get());
    EXPECT_EQ(sources(m).size(), 2u);
    EXPECT_TRUE(m.position_locale(local.get()));

    m.retirer_source(a.get());
    EXPECT_EQ(sources(m), (std::vector<const SourceAudio*>{b.get()}));

    // Stops the mix only; the headset-only sound stays until retirer_local names it.
    m.tout_arreter();
    EXPECT_FALSE(m.actif());
    EXPECT_TRUE(m.en_cours().empty());
    EXPECT_TRUE(m.position_locale(local.get()));
    m.retirer_local(local.get());
    EXPECT_FALSE(m.position_locale(local.get()));
}

// The headset-only list follows the same restart rule: after two blocks the position is 512 of
// 5000, and playing the source again gives 0 of 300.
TEST(Moteur, LesSonsLocauxDeLaMemeSourceSeRelancentAussi) {
    Moteur m;
    auto apercu = source();
    m.jouer_local(apercu, son_constant(5000, 1, 1));
    bloc(m);
    bloc(m);
    EXPECT_EQ(m.position_locale(apercu.get()), (std::pair<std::size_t, std::size_t>{512u, 5000u}));
    m.jouer_local(apercu, son_constant(300, 1, 1));
    EXPECT_EQ(m.position_locale(apercu.get()), (std::pair<std::size_t, std::size_t>{0u, 300u}));
}

// The entry shares ownership of both the source and its samples, so they outlive the caller's own
// pointers. With 300 frames, the first block leaves 44 to play and the second ends the entry.
TEST(Moteur, UnSonAbandonneParSonProprietaireVitJusquALaFinDeSonEntree) {
    Moteur m;
    std::weak_ptr<SourceAudio> temoin_source;
    std::weak_ptr<const SonDecode> temoin_son;
    {
        auto s = source();
        const Decode d = son_constant(300, 1, 1);
        temoin_source = s;
        temoin_son = d;
        m.jouer(s, d);
    }
    EXPECT_FALSE(temoin_source.expired());
    EXPECT_FALSE(temoin_son.expired());
    bloc(m);
    EXPECT_FALSE(temoin_source.expired());
    bloc(m);
    // the callback leaves the freeing to the next control operation, off the device thread
    EXPECT_FALSE(m.actif());
    // Called for its side effect, the release of ended entries; the returned list is not needed.
    m.en_cours();
    EXPECT_TRUE(temoin_source.expired());
    EXPECT_TRUE(temoin_son.expired());
}

// Removal keeps no reference for later: once the local pointer is gone too, the source is freed
// without another block or control call.
TEST(Moteur, UnSonRetireEstLibereHorsDuVerrou) {
    Moteur m;
    std::weak_ptr<SourceAudio> temoin;
    {
        auto s = source();
        temoin = s;
        m.jouer(s, son_constant(300, 1, 1));
        m.retirer_source(s.get());
    }
    EXPECT_TRUE(temoin.expired());
}

TEST(Moteur, DeNombreuxSonsQuiFinissentEnsembleNeFontRienPerdre) {
    // more entries end in one block than ever ended before: every one of them leaves cleanly
    Moteur m;
    std::vector<std::weak_ptr<SourceAudio>> temoins;
    for (int i = 0; i < 200; ++i) {
        auto s = source();
        temoins.push_back(s);
        // Alternates between the lists, giving 100 entries in each; at 50 frames apiece they all
        // end in the single block below.
        if (i % 2) m.jouer(s, son_constant(50, 1, 1));
        else m.jouer_local(s, son_constant(50, 1, 1));
    }
    bloc(m);
    EXPECT_FALSE(m.actif());
    // A lookup that matches nothing, made because any ended entries still held are released by a
    // control call.
    m.joue(nullptr);
    for (const auto& t : temoins) EXPECT_TRUE(t.expired());
}

// A null source is refused when it is played, on both lists: no block runs here, yet nothing is
// listed or active.
TEST(Moteur, UneSourceNulleNeJoueRienEtNeRetientPasLeMelange) {
    // Its silence would keep the game's push-to-talk key down for the whole sound.
    Moteur m;
    m.jouer(nullptr, son_constant(48000, 100, 100));
    m.jouer_local(nullptr, son_constant(48000, 100, 100));
    EXPECT_FALSE(m.actif());
    EXPECT_TRUE(m.en_cours().empty());
    EXPECT_EQ(m.position_locale(nullptr), std::nullopt);
}
