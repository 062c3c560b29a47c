// Opening the engine's streams through a layer of tables: the trial order and its fallbacks, the
// error pairs, the headset's own trials, the latency figure, the stall and silence watches.
#include "audio/moteur.h"
#include "couche_factice.h"
#include "outils_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>

using namespace tam_audio;
using tam_tests::CoucheFactice;
using tam_tests::Ouverture;

namespace {

// Runs the engine on a layer whose hosts, devices and failures the test sets by hand. The three
// devices sit on JACK while ALSA and OSS start empty, so a fallback trial exists only once a test
// adds devices there.
class Flux : public testing::Test {
protected:
    Flux() {
        alsa = couche.hote_("ALSA");
        oss = couche.hote_("OSS");
        jack = couche.hote_("JACK Audio Connection Kit");
        // The last two figures are the low and high latencies in seconds. They stand on either
        // side of 0.01, which is how tests refuse the low trial alone.
        micro = couche.ajouter("Micro USB", jack, 1, 0, 0.004, 0.04);
        cable = couche.ajouter("CABLE Input", jack, 0, 2, 0.006, 0.06);
        casque = couche.ajouter("Casque USB", jack, 0, 2);
    }
    // Fails every opening on the primary host API's devices (both latencies).
    void refuser_jack(std::string texte = "Device unavailable") {
        couche.refus_ouverture = [this, texte](const Ouverture& o) -> std::optional<std::string> {
            // A headset opening is told by its output device and the others by their input device;
            // returning no text lets the opening through.
            const int d = o.casque ? o.sortie.peripherique : o.entree.peripherique;
            if (couche.peripheriques[static_cast<std::size_t>(d)].hote == jack) return texte;
            return std::nullopt;
        };
    }
    CoucheFactice couche;
    int alsa = -1, oss = -1, jack = -1, micro = -1, cable = -1, casque = -1;
    Moteur m; // after the layer: it closes its streams through it when destroyed
};

} // namespace

TEST_F(Flux, LesEssaisVontDeLaLatenceBasseALaHauteSansSecoursQuandRienNEstEquivalent) {
    EXPECT_EQ(m._essais_flux(micro, cable), (std::vector<EssaiFlux>{{micro, cable, Latence::basse, std::nullopt},
                                                                   {micro, cable, Latence::haute, std::nullopt}}));
}

TEST_F(Flux, LaLatenceBasseRefuseeEtLaHauteAccepteeDonnentLeFluxSansModeDeSecours) {
    couche.refus_ouverture = [](const Ouverture& o) -> std::optional<std::string> {
        if (o.entree.latence < 0.01) return "Invalid latency";
        return std::nullopt;
    };
    ASSERT_TRUE(m.demarrer(micro, cable, std::nullopt));
    // The fallback mode names another host API, not a higher latency, so it stays unset here, and
    // the refusal of the first trial leaves no error behind.
    EXPECT_EQ(m.mode_secours, std::nullopt);
    EXPECT_EQ(m.erreur, std::nullopt);
    ASSERT_EQ(couche.ouvertures.size(), 2u);
    // The low trial asked each device's low latency, the high one its high latency.
    EXPECT_DOUBLE_EQ(couche.ouvertures[0].entree.latence, 0.004);
    EXPECT_DOUBLE_EQ(couche.ouvertures[0].sortie.latence, 0.006);
    EXPECT_DOUBLE_EQ(couche.ouvertures[1].entree.latence, 0.04);
    EXPECT_DOUBLE_EQ(couche.ouvertures[1].sortie.latence, 0.06);
    const Ouverture& o = couche.ouvertures[1];
    EXPECT_EQ(o.entree.peripherique, micro);
    EXPECT_EQ(o.entree.canaux, 1);
    EXPECT_EQ(o.sortie.peripherique, cable);
    EXPECT_EQ(o.sortie.canaux, 2);
    EXPECT_EQ(o.blocksize, 256);
    EXPECT_TRUE(m.en_marche());
}

TEST_F(Flux, UnSecoursOuUnSeulCoteEstTrouveNeDonneAucunEssai) {
    // The microphone has an ALSA equivalent but the cable has none; both have OSS equivalents.
    const int micro_alsa = couche.ajouter("Micro USB: Audio (hw:1,0)", alsa, 1, 0);
    const int micro_oss = couche.ajouter("Micro USB", oss, 1, 0);
    const int cable_oss = couche.ajouter("CABLE Input", oss, 0, 2);
    static_cast<void>(micro_alsa);
    EXPECT_EQ(m._essais_flux(micro, cable).back(), (EssaiFlux{micro_oss, cable_oss, Latence::basse, "OSS"}));
    // Two JACK trials and a single OSS one: a fallback is tried at low latency only, and ALSA,
    // with the microphone alone, adds nothing.
    ASSERT_EQ(m._essais_flux(micro, cable).size(), 3u);

    refuser_jack();
    ASSERT_TRUE(m.demarrer(micro, cable, std::nullopt));
    EXPECT_EQ(m.mode_secours, "OSS");
    ASSERT_EQ(couche.ouvertures.size(), 3u);
    EXPECT_EQ(couche.ouvertures[2].entree.peripherique, micro_oss);
    EXPECT_EQ(couche.ouvertures[2].sortie.peripherique, cable_oss);
}

TEST_F(Flux, ToutEchoueDonneLErreurFluxDuDernierEssai) {
    couche.ajouter("Micro USB", alsa, 1, 0);
    couche.ajouter("CABLE Input", alsa, 0, 2);
    int n = 0;
    // Each refusal carries its rank: JACK low is 1, JACK high 2 and ALSA low 3. The kept text is
    // therefore the last trial's, and a headset opening after these would have been number 4.
    couche.refus_ouverture = [&n](const Ouverture&) -> std::optional<std::string> { return "échec " + std::to_string(++n); };
    EXPECT_FALSE(m.demarrer(micro, cable, casque));
    EXPECT_EQ(m.erreur, (ErreurMoteur{"flux", "échec 3"}));
    EXPECT_EQ(m.flux, nullptr);
    EXPECT_EQ(m.flux_casque, nullptr);
}

TEST_F(Flux, UnDemarrageRefuseFermeLeFluxEtPasseAuSuivant) {
    // Here the layer opens the stream and refuses only to start it, so the engine is left holding
    // an open stream that it must close itself.
    couche.refus_demarrage = [](const Ouverture& o) -> std::optional<std::string> {
        if (o.entree.latence < 0.01) return "Stream start failed";
        return std::nullopt;
    };
    ASSERT_TRUE(m.demarrer(micro, cable, std::nullopt));
    ASSERT_EQ(couche.flux.size(), 2u);
    EXPECT_TRUE(couche.flux[0]->ferme);
    EXPECT_TRUE(couche.flux[1]->demarre);
    EXPECT_FALSE(couche.flux[1]->ferme);
}

TEST_F(Flux, UnEchecEnDressantLaListeDesEssaisDevientUneErreurFlux) {
    // The failure comes while the trials are being listed, before any opening; the start turns it
    // into the usual error pair instead of letting an exception out.
    couche.liste_illisible = true;
    EXPECT_FALSE(m.demarrer(micro, cable, std::nullopt));
    EXPECT_EQ(m.erreur, (ErreurMoteur{"flux", "PortAudio not initialized"}));
    EXPECT_EQ(m.flux, nullptr);
}

TEST_F(Flux, SansMicroOuSansCableLesFluxSontFermesEtLesListesVidees) {
    struct Cas {
        std::optional<int> micro, sortie, casque;
        std::string code;
    };
    for (const Cas& c : {Cas{std::nullopt, std::nullopt, std::nullopt, "no_mic"}, Cas{std::nullopt, cable, casque, "no_mic"},
                         Cas{micro, std::nullopt, casque, "no_cable"}}) {
        // Each row starts from a running engine with one sound in the main list and one in the
        // headset's, so the failed start has streams to close and lists to empty.
        ASSERT_TRUE(m.demarrer(micro, cable, casque));
        auto s = tam_tests::source();
        m.jouer(s, tam_tests::son_constant(10, 1, 1));
        m.jouer_local(s, tam_tests::son_constant(10, 1, 1));
        EXPECT_FALSE(m.demarrer(c.micro, c.sortie, c.casque));
        EXPECT_EQ(m.erreur, (ErreurMoteur{c.code, ""}));
        EXPECT_EQ(couche.ouverts(), 0u);
        EXPECT_EQ(m.flux, nullptr);
        EXPECT_EQ(m.flux_casque, nullptr);
        EXPECT_FALSE(m.joue(s.get()));
        EXPECT_EQ(m.position_locale(s.get()), std::nullopt);
    }
}

TEST_F(Flux, SansCasqueAucunFluxCasque) {
    ASSERT_TRUE(m.demarrer(micro, cable, std::nullopt));
    EXPECT_EQ(m.flux_casque, nullptr);
    EXPECT_EQ(m.erreur, std::nullopt);
    EXPECT_EQ(couche.ouverts(), 1u);
}

TEST_F(Flux, UnCasqueQuiNeDemarrePasLaisseLeFluxPrincipalTourner) {
    couche.refus_demarrage = [](const Ouverture& o) -> std::optional<std::string> {
        if (o.casque) return "Device unavailable";
        return std::nullopt;
    };
    // The start returns true with an error set: a headset failure is reported but does not fail
    // the start, so a caller has to look at the error even after success.
    EXPECT_TRUE(m.demarrer(micro, cable, casque));
    EXPECT_EQ(m.erreur, (ErreurMoteur{"casque", "Device unavailable"}));
    EXPECT_EQ(m.flux_casque, nullptr);
    EXPECT_NE(m.flux, nullptr);
    EXPECT_EQ(couche.ouverts(), 1u);
    EXPECT_TRUE(couche.flux.back()->ferme);
}

TEST_F(Flux, UnCasqueQuiRefuseDeuxCanauxOuvreAvecTousSesCanaux) {
    const int quatre = couche.ajouter("Casque 7.1", jack, 0, 4);
    couche.refus_ouverture = [](const Ouverture& o) -> std::optional<std::string> {
        if (o.casque && o.sortie.canaux == 2) return "Invalid number of channels";
        return std::nullopt;
    };
    EXPECT_TRUE(m.demarrer(micro, cable, quatre));
    EXPECT_EQ(m.erreur, std::nullopt);
    ASSERT_NE(m.flux_casque, nullptr);
    EXPECT_EQ(static_cast<tam_tests::FluxFactice*>(m.flux_casque)->ouverture.sortie.canaux, 4);
}

TEST_F(Flux, LeCasqueEssaieEnsuiteSesEquivalentsEnSecoursDansLOrdreDesIndex) {
    const int nom_long = couche.ajouter("Casque USB Logitech G Pro X", jack, 0, 2);
    // The first 20 characters, up to the space after "logitech", match without regard to case,
    // although the names differ further on.
    const int a1 = couche.ajouter("casque usb logitech g pro: USB Audio (hw:2,0)", alsa, 0, 2);
    couche.ajouter("Casque USB Logitech G Pro X", alsa, 2, 0);      // no output channel
    couche.ajouter("Casque USB Logitech G Pro X", jack, 0, 2);      // not a fallback host API
    const int o1 = couche.ajouter("Casque USB Logitech G Pro X", oss, 0, 2);
    couche.ajouter("Casque USB", alsa, 0, 2);                       // shorter than the 20 first characters
    couche.refus_ouverture = [](const Ouverture& o) -> std::optional<std::string> {
        if (o.casque) return "échec " + std::to_string(o.sortie.peripherique);
        return std::nullopt;
    };
    EXPECT_TRUE(m.demarrer(micro, cable, nom_long));
    std::vector<int> essais;
    for (const Ouverture& o : couche.ouvertures)
        if (o.casque) essais.push_back(o.sortie.peripherique);
    // Each device appears once: it has just two channels, so there is no larger count to ask for
    // after the refusal.
    EXPECT_EQ(essais, (std::vector<int>{nom_long, a1, o1}));
    EXPECT_EQ(m.erreur, (ErreurMoteur{"casque", "échec " + std::to_string(o1)}));
}

TEST_F(Flux, UnCasqueIllisibleEstUneErreurCasque) {
    EXPECT_TRUE(m.demarrer(micro, cable, 99));
    EXPECT_EQ(m.erreur, (ErreurMoteur{"casque", "Invalid device"}));
}

TEST_F(Flux, LEquivalentSeTrouveParLesDebutsDesNoms) {
    // A back end that cuts names to 31 characters.
    const int long_jack = couche.ajouter("Microphone (Realtek High Definition Audio)", jack, 2, 0);
    const int coupe = couche.ajouter(std::string("Microphone (Realtek High Definition Audio)").substr(0, 31), oss, 2, 0);
    // The second argument picks the side whose channels are required: true for inputs, false for
    // outputs.
    EXPECT_EQ(Moteur::_equivalent(long_jack, true, "OSS"), coupe);
    // The other way round: the given name is the shorter one.
    const int court = couche.ajouter("Micro", jack, 1, 0);
    const int plus_long = couche.ajouter("MICRO (hw:3,0)", alsa, 1, 0);
    EXPECT_EQ(Moteur::_equivalent(court, true, "ALSA"), plus_long);
    // The host API's name is compared exactly, and the tested side needs channels.
    EXPECT_EQ(Moteur::_equivalent(court, true, "alsa"), std::nullopt);
    EXPECT_EQ(Moteur::_equivalent(court, false, "ALSA"), std::nullopt);
}

TEST_F(Flux, LEquivalentIgnoreLesAppareilsIllisibles) {
    couche.ajouter("Micro USB", alsa, 1, 0);
    const int bon = couche.ajouter("Micro USB", alsa, 1, 0);
    // Indexes follow the order of adding, so bon - 1 is the twin added just before. It would match
    // first if it could be read; the search has to step over it, not stop.
    couche.peripheriques_illisibles.insert(bon - 1);
    EXPECT_EQ(Moteur::_equivalent(micro, true, "ALSA"), bon);
    // Without a readable host API there is no name to compare with "ALSA", so its devices drop
    // out; an unreadable starting device, 99, gives no match either.
    couche.hotes_illisibles.insert(alsa);
    EXPECT_EQ(Moteur::_equivalent(micro, true, "ALSA"), std::nullopt);
    EXPECT_EQ(Moteur::_equivalent(99, true, "ALSA"), std::nullopt);
}

TEST_F(Flux, LaLatenceEstLaSommeEnMillisecondesTronquee) {
    // 10.6 + 21.3 = 31.9 ms, so truncation gives 31 where rounding would give 32.
    couche.latence = {0.0106, 0.0213};
    ASSERT_TRUE(m.demarrer(micro, cable, std::nullopt));
    EXPECT_EQ(m.latence_ms, 31);
}

TEST_F(Flux, UneLatenceImpossibleCompteUnBloc) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Each side is judged on its own: an impossible figure is replaced by 256 / 48000 = 5.33 ms
    // and the other side is kept. A NaN compares false with any number, so a check for "too small
    // or too large" alone would let it through.
    const std::pair<std::pair<double, double>, int> cas[] = {
        {{89478.48533333333, 89478.48533333333}, 10}, // 2^32 - 256 frames at 48 kHz: 2 blocks of 5.33 ms
        {{-0.001, 0.0213}, 26},                       // 5.33 + 21.3
        {{0.0106, nan}, 15},                          // 10.6 + 5.33
        {{5.0, 0.0}, 5000},                           // the longest latency still believed
    };
    for (const auto& [latences, attendu] : cas) {
        couche.latence = latences;
        ASSERT_TRUE(m.demarrer(micro, cable, std::nullopt));
        EXPECT_EQ(m.latence_ms, attendu) << latences.first << " " << latences.second;
    }
}

TEST_F(Flux, UnEchecLaisseLaLatencePrecedente) {
    couche.latence = {0.0106, 0.0213};
    ASSERT_TRUE(m.demarrer(micro, cable, std::nullopt));
    couche.refus_ouverture = [](const Ouverture&) -> std::optional<std::string> { return "non"; };
    EXPECT_FALSE(m.demarrer(micro, cable, std::nullopt));
    EXPECT_EQ(m.latence_ms, 31);
}

TEST_F(Flux, LaLatenceSuitCeQueLaCoucheRapporteTantQueLeFluxEstOuvert) {
    // A layer that cannot tell at the start: one block of 256 frames each way.
    couche.latence_illisible = true;
    ASSERT_TRUE(m.demarrer(micro, cable, std::nullopt));
    EXPECT_EQ(m.latence_ms, 10);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Pas {
        bool illisible;
        std::pair<double, double> latence;
        bool change;
        int attendu;
    };
    // The rows run in order on one open stream, each starting from the figure the row before left.
    // Row two gives 31 again and so reports no change; row three is 21.3 + 21.3 = 42.6, cut to 42.
    const Pas pas[] = {
        {false, {0.0106, 0.0213}, true, 31},
        {false, {0.0106, 0.0213}, false, 31},
        {false, {0.0213, 0.0213}, true, 42},  // the server's period grew
        {true, {0.05, 0.05}, false, 42},      // unreadable: the figure stays
        {false, {0.0106, nan}, true, 15},     // impossible: one block
    };
    for (std::size_t i = 0; i < std::size(pas); ++i) {
        couche.latence_illisible = pas[i].illisible;
        couche.latence = pas[i].latence;
        EXPECT_EQ(m.suivre_latence(), pas[i].change) << i;
        EXPECT_EQ(m.latence_ms, pas[i].attendu) << i;
    }
    // Closed, the stream has no latency to follow.
    m.arreter();
    // Readable and worth 100 ms, so only the closed stream can explain that the figure stays at
    // 15.
    couche.latence = {0.05, 0.05};
    EXPECT_FALSE(m.suivre_latence());
    EXPECT_EQ(m.latence_ms, 15);
}

TEST_F(Flux, LArretNeLaissePlusDeFluxNiDeSons) {
    ASSERT_TRUE(m.demarrer(micro, cable, casque));
    // Set by hand, since this start needed no fallback; stopping clears streams and sounds but
    // leaves the mode as it was.
    m.mode_secours = "ALSA";
    auto s = tam_tests::source();
    m.jouer(s, tam_tests::son_constant(10, 1, 1));
    m.arreter();
    EXPECT_EQ(couche.ouverts(), 0u);
    EXPECT_EQ(m.flux, nullptr);
    EXPECT_EQ(m.flux_casque, nullptr);
    EXPECT_FALSE(m.actif());
    EXPECT_EQ(m.mode_secours, "ALSA");
}

TEST_F(Flux, UnMoteurDetruitFermeSesFlux) {
    {
        // A second engine on the same layer; m is never started here, so the two open streams
        // counted are this one's. The inner scope destroys it before the last check.
        Moteur autre;
        ASSERT_TRUE(autre.demarrer(micro, cable, casque));
        EXPECT_EQ(couche.ouverts(), 2u);
    }
    EXPECT_EQ(couche.ouverts(), 0u);
}

TEST_F(Flux, SansFluxRienNEstBloque) { EXPECT_FALSE(m.flux_bloque()); }

TEST_F(Flux, UnFluxEstBloqueQuandSonDernierBlocADepasseLeDelai) {
    ASSERT_TRUE(m.demarrer(micro, cable, casque));
    // The headset's stamp is made fresh so that only the main stream's age decides. 1.9 and 2.1
    // stand on either side of the default limit, with a margin for the time the lines take to run.
    m.dernier_rappel_casque = horloge();
    m.dernier_rappel = horloge() - 1.9;
    EXPECT_FALSE(m.flux_bloque());
    m.dernier_rappel = horloge() - 2.1;
    EXPECT_TRUE(m.flux_bloque());
    m.dernier_rappel = horloge() - 2.1;
    EXPECT_FALSE(m.flux_bloque(3.0));
}

TEST_F(Flux, UnCasqueBloqueACoteDUnFluxPrincipalSainSuffit) {
    ASSERT_TRUE(m.demarrer(micro, cable, casque));
    m.dernier_rappel = horloge();
    m.dernier_rappel_casque = horloge() - 2.1;
    EXPECT_TRUE(m.flux_bloque());
}

TEST_F(Flux, UnFluxInactifOuQuiNeRepondPasEstBloqueAussitot) {
    ASSERT_TRUE(m.demarrer(micro, cable, casque));
    // Both stamps are fresh, so the age check alone would find nothing; the result comes from the
    // stream's own state.
    m.dernier_rappel = m.dernier_rappel_casque = horloge();
    auto* principal = static_cast<tam_tests::FluxFactice*>(m.flux);
    principal->actif = false;
    EXPECT_TRUE(m.flux_bloque());
    // The main stream is put right again, so the second check rests only on the headset, whose
    // state cannot be read: that counts as blocked, not as unknown.
    principal->actif = true;
    static_cast<tam_tests::FluxFactice*>(m.flux_casque)->actif_illisible = true;
    EXPECT_TRUE(m.flux_bloque());
}

TEST_F(Flux, LeMicroEstSilencieuxAuDelaDeCinqSecondesDeZerosEtSeulementFluxOuvert) {
    // Far over the limit, but no stream is open, so it does not count; the start below sets it
    // back to 0.
    m.frames_silence = 1000000;
    EXPECT_FALSE(m.micro_silencieux());
    ASSERT_TRUE(m.demarrer(micro, cable, std::nullopt));
    EXPECT_EQ(m.frames_silence.load(), 0);
    // 5 s * 48000 = 240000 frames, and the limit itself is not yet silence: it takes one more.
    m.frames_silence = 240000;
    EXPECT_FALSE(m.micro_silencieux());
    m.frames_silence = 240001;
    EXPECT_TRUE(m.micro_silencieux());
}

TEST_F(Flux, UneTailleDeBlocQueLesRappelsNePrennentPasEstUneErreurFlux) {
    // 8192 is the largest size taken and 8193 the first refused; 0 is allowed, a negative size is
    // not. The refused rows come first, so the engine has never run when en_marche() is checked.
    const struct {
        int blocksize;
        bool accepte;
    } cas[] = {{8193, false}, {1 << 20, false}, {-256, false}, {8192, true}, {1024, true}, {0, true}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.blocksize);
        couche.ouvertures.clear();
        m.blocksize = c.blocksize;
        EXPECT_EQ(m.demarrer(micro, cable, casque), c.accepte);
        if (c.accepte) {
            EXPECT_EQ(m.erreur, std::nullopt);
            continue;
        }
        ASSERT_TRUE(m.erreur.has_value());
        EXPECT_EQ(m.erreur->code, "flux");
        EXPECT_NE(m.erreur->detail.find(std::to_string(c.blocksize)), std::string::npos) << m.erreur->detail;
        // Nothing was asked of the layer: no stream that would only play silence.
        EXPECT_TRUE(couche.ouvertures.empty());
        EXPECT_FALSE(m.en_marche());
    }
}
