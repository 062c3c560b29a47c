// The sound dialog's preview end to end on the test JACK server: a preview table over a real
// engine (opened on test devices: "CABLE Input", a microphone sending a constant, a headset), the
// trim and the power chosen in the dialog, the listen button; the headset must receive the kept
// part alone at that power, and the cable the microphone alone.
#include "outils_editeur.h"
#include "tests/audio/outils_audio.h"
#include "tests/harness/pilote_clients_jack.h"
#include "tests/outils/dossier_temporaire.h"

#include "audio/extrait.h"
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "audio/portaudio.h"
#include "widgets/editeur/dialog_son.h"
#include "widgets/editeur/editeur_coupe.h"
#include "widgets/entrees_fixes.h"

#include <QDoubleSpinBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace tam_widgets;
using tam_audio::Moteur;

namespace {

struct PortAudioOuvert {
    PortAudioOuvert() { tam_audio::initialiser_portaudio(); }
    ~PortAudioOuvert() { tam_audio::terminer_portaudio(); }
};

// The preview table as the window builds it: one source of its own, the excerpt cut with short
// fades, played on the headset only.
ApercuAudio table_sur(Moteur& m, const std::shared_ptr<tam_tests::SourceTest>& source, tam_audio::Decode donnees) {
    ApercuAudio a;
    a.obtenir = [donnees](const std::shared_ptr<tam_library::Son>&) { return donnees; };
    a.samplerate = tam_audio::SAMPLERATE;
    a.disponible = [&m] { return m.en_marche(); };
    a.ecouter = [&m, source](const std::shared_ptr<tam_library::Son>&, const tam_audio::Decode& d,
                             std::optional<double> debut, std::optional<double> fin, double volume) {
        source->definir(volume);
        m.retirer_local(source.get());
        m.jouer_local(source, tam_audio::extrait(d, debut, fin));
    };
    a.stop = [&m, source] { m.retirer_local(source.get()); };
    a.volume = [source](double v) { source->definir(v); };
    a.position = [&m, source]() -> std::optional<std::pair<std::int64_t, std::int64_t>> {
        const auto p = m.position_locale(source.get());
        if (!p) return std::nullopt;
        return std::pair{static_cast<std::int64_t>(p->first), static_cast<std::int64_t>(p->second)};
    };
    return a;
}

// Two seconds in steps of 0.1 s: frame k holds 1000 × (1 + k div 4800) on the left and its
// opposite on the right, so that each sample tells where in the sound it comes from.
constexpr std::size_t PAS = 4800;
tam_audio::Decode son_en_marches() {
    return tam_tests::decode(2 * tam_audio::SAMPLERATE, [](std::size_t k) { return 1000 * (1 + static_cast<int>(k / PAS)); });
}

bool proche(float a, double b) { return std::fabs(a - b) < 1e-5; }

} // namespace

TEST(ApercuJack, LEcouteJoueLaPartieGardeeALaPuissanceChoisieDansLeCasqueSeulement) {
    tam_tests::Variable serveur{"JACK_DEFAULT_SERVER", SERVEUR_JACK};
    const auto donnees = son_en_marches();
    std::vector<float> casque, cable;
    bool curseur_vu = false;
    bool complet = false;
    // The recordings are checked frame by frame, which a server that missed cycles (a loaded
    // machine) cannot give: such a run is played again, up to three times.
    for (int essai = 0; essai < 3 && !complet; ++essai) {
        tam_tests::ClientsJack clients(
            {"--ecoute", "CABLE Input", "2", "--micro", "Micro test", "0.25", "--ecoute", "Casque test", "2"});
        PortAudioOuvert pa;
        const auto sorties = tam_audio::lister(false);
        Moteur m;
        ASSERT_TRUE(m.demarrer(tam_audio::trouver(tam_audio::lister(true), "Micro test"),
                               tam_audio::trouver(sorties, "CABLE Input"), tam_audio::trouver(sorties, "Casque test")));
        ASSERT_EQ(m.erreur, std::nullopt);
        const auto source = tam_tests::source();
        {
            DialogSon d(nullptr, tam_tests::son_bib(), {"Police"}, table_sur(m, source, donnees));
            ASSERT_TRUE(d.b_ecouter->isEnabled());
            d.sp_debut->setValue(0.5);
            d.sp_fin->setValue(1.2);
            d.vol->setValue(150);
            QTest::qWait(300);
            d.b_ecouter->click();
            ASSERT_TRUE(d._timer_ecoute->isActive());
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    if (const auto l = d.onde->lecture()) curseur_vu |= *l > 0.5 && *l <= 1.2;
                    return !d._timer_ecoute->isActive();
                },
                10000));
            EXPECT_FALSE(d.onde->lecture());
        }
        QTest::qWait(300);
        casque = clients.enregistrement("Casque test");
        cable = clients.enregistrement("CABLE Input");
        m.arreter();
        complet = clients.trous() == 0;
    }
    if (!complet) GTEST_SKIP() << "le serveur JACK a manqué des cycles à chaque essai (machine trop chargée)";
    EXPECT_TRUE(curseur_vu);

    // The headset: from 0.5 s to 1.2 s of the sound (33 600 frames, its first and last frames
    // faded to nothing), × 1.5.
    const std::size_t n = casque.size() / 2;
    std::size_t premier = n, dernier = 0;
    for (std::size_t k = 0; k < n; ++k)
        if (casque[k * 2] != 0.0f || casque[k * 2 + 1] != 0.0f) {
            premier = std::min(premier, k);
            dernier = k;
        }
    ASSERT_LT(premier, n);
    EXPECT_EQ(dernier - premier + 1, 33598u);
    // Past the 384-frame fades every frame is one step of the kept part at 150 %: steps 6 to 12
    // of the sound, whole but for the fades, none of the steps cut away.
    std::map<int, std::size_t> marches;
    for (std::size_t k = premier - 1 + 384; k < premier - 1 + 33600 - 384; ++k) {
        int trouvee = 0;
        for (int pas = 1; pas <= 20; ++pas) {
            const double v = 1000.0 * pas * 1.5 / 32768.0;
            if (proche(casque[k * 2], v) && proche(casque[k * 2 + 1], -v)) trouvee = pas;
        }
        ++marches[trouvee];
    }
    EXPECT_EQ(marches, (std::map<int, std::size_t>{{6, 4416}, {7, 4800}, {8, 4800}, {9, 4800}, {10, 4800}, {11, 4800},
                                                   {12, 4416}}));

    // The cable: the microphone alone, never the preview.
    std::size_t micro = 0, autre = 0;
    for (std::size_t k = 0; k < cable.size() / 2; ++k) {
        const float g = cable[k * 2], d = cable[k * 2 + 1];
        if (proche(g, 0.25) && proche(d, 0.25)) ++micro;
        else if (g != 0.0f || d != 0.0f) ++autre;
    }
    EXPECT_GT(micro, 48000u);
    EXPECT_EQ(autre, 0u);
}
