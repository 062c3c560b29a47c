// End to end on the PipeWire test server: the engine, through PipeWire's JACK layer, mixes a test
// microphone and a played sound into the cable and sends the sound to the headset; what reaches
// them is recorded through the PulseAudio layer, as the game records: from the cable's source
// "CABLE Output", from the cable's monitor and from the headset's monitor.
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "../audio/enregistrement.h"
#include "../audio/outils_audio.h"
#include "../harness/pilote_clients_jack.h"
#include "../harness/serveur_pipewire.h"
#include "../outils/attente.h"

#include <gtest/gtest.h>

using namespace tam_audio;
using tam_tests::attendre;
using tam_tests::EnregistreurPulse;
using tam_tests::Trame;

namespace {

// What a recording shows of a played second: the frames at the mixed level, the first and last of
// them, and whether only `avant_apres` frames lie right before and after.
struct Fenetre {
    std::size_t au_niveau = 0;
    std::size_t debut = 0;
    std::size_t fin = 0;
    bool bords = false;
};

Fenetre fenetre(const std::vector<float>& r, Trame niveau, Trame avant_apres) {
    Fenetre f;
    const std::size_t n = r.size() / 2;
    bool vu = false;
    for (std::size_t k = 0; k < n; ++k) {
        if (!tam_tests::egale(r, k, niveau)) continue;
        ++f.au_niveau;
        if (!vu) f.debut = k;
        vu = true;
        f.fin = k + 1;
    }
    f.bords = vu && f.debut > 0 && f.fin < n && tam_tests::egale(r, f.debut - 1, avant_apres) &&
              tam_tests::egale(r, f.fin, avant_apres);
    return f;
}

} // namespace

class SurPipeWire : public tam_tests::SurServeurPipeWire {};

TEST_F(SurPipeWire, UnSonJoueArriveAuJeuEtAuCasqueAuBonNiveau) {
    tam_tests::ClientsJack clients({"--micro", "Micro test", "0.25"});
    tam_tests::AppareilsLus lus;
    const ListeAppareils entrees = lister(true);
    const ListeAppareils sorties = lister(false);
    const auto micro = trouver(entrees, "Micro test");
    const auto cable = trouver(sorties, choix_auto_sortie(sorties));
    const auto casque = trouver(sorties, "Casque PipeWire");
    ASSERT_TRUE(micro && cable && casque);

    EnregistreurPulse jeu("tambrel_cable_sortie");
    EnregistreurPulse moniteur("tambrel_cable.monitor");
    EnregistreurPulse retour("tambrel_test_casque.monitor");
    Moteur m;
    m.gain_micro = 0.5;
    ASSERT_TRUE(m.demarrer(micro, cable, casque)) << testing::PrintToString(m.erreur);
    EXPECT_EQ(m.erreur, std::nullopt);
    ASSERT_TRUE(attendre([&] { return clients.connexions("Micro test") == 1; }));
    // Every recording runs, and a few cycles pass on the connected graph, before the sound starts.
    EnregistreurPulse* const enregistreurs[] = {&jeu, &moniteur, &retour};
    auto tous_apres = [&](std::size_t plus) {
        for (const EnregistreurPulse* e : enregistreurs)
            if (!tam_tests::attendre_encore([e] { return e->trames(); }, plus)) return false;
        return true;
    };
    ASSERT_TRUE(tous_apres(9600));

    // One second: 8192 / 32768 = 0.25 on the left, -0.125 on the right.
    m.jouer(tam_tests::source(1.0), tam_tests::son_constant(48000, 8192, -4096));
    ASSERT_TRUE(attendre([&] { return !m.actif(); }));
    // Until what the engine sent has reached every recording, with some more after it.
    ASSERT_TRUE(tous_apres(24000));
    m.arreter();

    // The game's microphone and the cable's monitor: microphone × gain_micro plus the sound ×
    // gain_sons (0.8). The headset: the sound × gain_sons × gain_retour (0.7) and nothing else.
    const Trame micro_seul{0.125f, 0.125f};
    const Trame melange{0.125f + 0.25f * 0.8f, 0.125f - 0.125f * 0.8f};
    const Trame dans_le_casque{0.25f * 0.8f * 0.7f, -0.125f * 0.8f * 0.7f};
    struct Cas {
        const char* nom;
        EnregistreurPulse& enregistreur;
        Trame niveau, avant_apres;
    };
    for (const Cas& c : {Cas{"CABLE Output", jeu, melange, micro_seul}, Cas{"moniteur du câble", moniteur, melange, micro_seul},
                         Cas{"casque", retour, dans_le_casque, Trame{0.0f, 0.0f}}}) {
        const Fenetre f = fenetre(c.enregistreur.arreter(), c.niveau, c.avant_apres);
        // The second is there whole, at its level, between frames of the level around it. A
        // server that keeps time may drop a cycle that a loaded machine made late: a few frames
        // may be missing, never more than the sound's.
        EXPECT_LE(f.fin - f.debut, 48000u + 2048u) << c.nom;
        EXPECT_GE(f.au_niveau, 48000u - 2048u) << c.nom;
        EXPECT_LE(f.au_niveau, 48000u) << c.nom;
        EXPECT_TRUE(f.bords) << c.nom;
    }
}
