// Device lists and automatic choices over tables of device names, with the desktop's defaults
// given by the test: the listing rule, exact look-up, what counts as virtual, and the three choices.
#include "audio/peripheriques.h"
#include "couche_factice.h"

#include <gtest/gtest.h>

using namespace tam_audio;
using tam_tests::CoucheFactice;

namespace {

// ALSA and OSS first, as PortAudio lists them, then the primary host API.
class Peripheriques : public testing::Test {
protected:
    // Registration order gives the host indices the tests rely on: ALSA is 0 and OSS is 1, written
    // as literals below, and the primary API comes last so that picking the first host would fail.
    Peripheriques() {
        couche.hote_("ALSA");
        couche.hote_("OSS");
        jack = couche.hote_("JACK Audio Connection Kit");
    }
    // Each name becomes a device with no input and two output channels on the primary API. Devices
    // accumulate in the layer, so the returned list also holds whatever the test added earlier.
    ListeAppareils sorties(const std::vector<std::string>& noms) {
        for (const auto& n : noms) couche.ajouter(n, jack, 0, 2);
        return lister(false);
    }
    // Mirror of the output helper: one input channel and no output, so these devices appear only
    // in the input list.
    ListeAppareils entrees(const std::vector<std::string>& noms) {
        for (const auto& n : noms) couche.ajouter(n, jack, 1, 0);
        return lister(true);
    }
    // GoogleTest builds a new fixture for each test, so devices and defaults set here never carry
    // over to the next one.
    CoucheFactice couche;
    int jack = -1;
};

} // namespace

TEST_F(Peripheriques, SeulsLesAppareilsDeLApiPrincipaleSontListesDansChaqueSensOuIlsOntDesCanaux) {
    couche.ajouter("HDA Intel PCH: ALC892 Analog (hw:0,0)", 0, 2, 2);
    const int duplex = couche.ajouter("system", jack, 2, 2);
    const int micro = couche.ajouter("Micro USB", jack, 1, 0);
    // Same name as the microphone above but on OSS: only the host API tells them apart, and a
    // second "Micro USB" in the list would reveal a missing filter.
    couche.ajouter("Micro USB", 1, 1, 0);
    const int cable = couche.ajouter("CABLE Input", jack, 0, 2);
    EXPECT_EQ(index_principal(), jack);
    EXPECT_EQ(lister(true), (ListeAppareils{{duplex, "system"}, {micro, "Micro USB"}}));
    EXPECT_EQ(lister(false), (ListeAppareils{{duplex, "system"}, {cable, "CABLE Input"}}));
}

TEST_F(Peripheriques, SansApiPrincipaleLesListesSontVidesEtAucunDefautNEstConnu) {
    // The fixture's layer, which does have a primary API, is still alive here; the empty results
    // show that the functions under test consult this later one.
    CoucheFactice seule;
    seule.hote_("ALSA");
    seule.ajouter("pulse", 0, 2, 2);
    // This default names a device that exists, but on ALSA, so it must still not be reported.
    seule.defaut_sortie = DefautSysteme{"pulse", "pulse"};
    EXPECT_EQ(index_principal(), std::nullopt);
    EXPECT_TRUE(lister(true).empty());
    EXPECT_TRUE(lister(false).empty());
    EXPECT_EQ(defaut_principal(false), std::nullopt);
    EXPECT_EQ(son_windows_sur_cable(), std::make_pair(std::optional<std::string>{}, std::optional<std::string>{}));
}

// Names are not unique keys: looking one up gives the index of the earliest entry, and the second
// "Casque" cannot be reached by name.
TEST_F(Peripheriques, DeuxAppareilsDeMemeNomSontListesEtTrouverDonneLePremier) {
    const ListeAppareils l = sorties({"Casque", "Casque"});
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(trouver(l, "Casque"), l[0].index);
}

TEST_F(Peripheriques, TrouverCompareExactement) {
    const ListeAppareils l = sorties({"CABLE Input"});
    EXPECT_EQ(trouver(l, "CABLE Input"), l[0].index);
    EXPECT_EQ(trouver(l, "cable input"), std::nullopt);
    EXPECT_EQ(trouver(l, ""), std::nullopt);
    EXPECT_EQ(trouver(l, std::nullopt), std::nullopt);
}

// Matching ignores case and accepts "cable" inside an unrelated name such as "Cable TV Audio",
// while the accented "Câble" does not match. A missing or empty name is not virtual.
TEST(EstVirtuel, LesNomsVirtuels) {
    const std::pair<std::optional<std::string>, bool> cas[] = {
        {"CABLE Output (virtual cable)", true}, {"VoiceMeeter Aux Input", true}, {"Cable TV Audio", true},
        {"CABLE-A Input", true},               {std::nullopt, false},            {"", false},
        {"Câble", false},                       {"Casque (USB)", false},
    };
    for (const auto& [nom, attendu] : cas) EXPECT_EQ(est_virtuel(nom), attendu) << nom.value_or("(none)");
}

// The first device contains the words and is listed earlier, yet the second wins because its name
// starts with them: the kind of match outranks list order.
TEST_F(Peripheriques, LaSortieAutomatiquePrefereUnNomQuiCommenceParCableInput) {
    const ListeAppareils l = sorties({"Haut-parleurs (cable input ready)", "CABLE Input (VB-Audio)"});
    EXPECT_EQ(choix_auto_sortie(l), "CABLE Input (VB-Audio)");
}

TEST_F(Peripheriques, LaSortieAutomatiquePrendSinonUnNomQuiContientCableInput) {
    const ListeAppareils l = sorties({"Casque", "Mon CABLE INPUT"});
    EXPECT_EQ(choix_auto_sortie(l), "Mon CABLE INPUT");
}

// The "-B" splits the words "cable input", so neither rule matches, and the choice stays empty
// instead of falling back to "Casque".
TEST_F(Peripheriques, UnCableLettreSeulNEstJamaisChoisiAutomatiquement) {
    EXPECT_EQ(choix_auto_sortie(sorties({"CABLE-B Input", "Casque"})), std::nullopt);
}

// The default is listed but virtual, so the choice falls to the first non-virtual entry in list
// order: two names are passed over and "Micro USB" comes before "Webcam".
TEST_F(Peripheriques, LeMicroParDefautQuiEstVirtuelEstSaute) {
    const ListeAppareils l = entrees({"CABLE Output", "VoiceMeeter Out", "Micro USB", "Webcam"});
    couche.defaut_entree = DefautSysteme{"cable_output", "CABLE Output"};
    EXPECT_EQ(choix_auto_micro(l), "Micro USB");
}

TEST_F(Peripheriques, LeMicroParDefautEstPrisQuandIlEstListeEtNonVirtuel) {
    const ListeAppareils l = entrees({"Micro USB", "Webcam"});
    // "Webcam" is second in the list, so getting it proves the default was followed rather than
    // the first usable microphone.
    couche.defaut_entree = DefautSysteme{"alsa_input.usb-webcam", "Webcam"};
    EXPECT_EQ(choix_auto_micro(l), "Webcam");
    // Known by the server's own name when no device carries its description.
    couche.defaut_entree = DefautSysteme{"Webcam", "Caméra intégrée"};
    EXPECT_EQ(choix_auto_micro(l), "Webcam");
    // A default that is not among the devices counts as none.
    couche.defaut_entree = DefautSysteme{"alsa_input.autre", "Autre"};
    EXPECT_EQ(choix_auto_micro(l), "Micro USB");
}

TEST_F(Peripheriques, SansMicroNonVirtuelAucunChoix) {
    EXPECT_EQ(choix_auto_micro(entrees({"CABLE Output", "VoiceMeeter Out"})), std::nullopt);
}

// A digital output is refused only as a fallback; when it is the desktop's default it wins, even
// over an ordinary device listed first.
TEST_F(Peripheriques, LeCasqueParDefautEstPrisMemeNumerique) {
    const ListeAppareils l = sorties({"Casque (USB)", "Digital Audio (S/PDIF)"});
    couche.defaut_sortie = DefautSysteme{"alsa_output.spdif", "Digital Audio (S/PDIF)"};
    EXPECT_EQ(choix_auto_casque(l), "Digital Audio (S/PDIF)");
}

TEST_F(Peripheriques, LeCasqueEviteLeCableEtLesSortiesNumeriques) {
    const ListeAppareils l = sorties({"CABLE Input", "SORTIE NUMÉRIQUE (S/PDIF)", "Casque (USB)"});
    couche.defaut_sortie = DefautSysteme{"cable", "CABLE Input"};
    EXPECT_EQ(choix_auto_casque(l), "Casque (USB)");
}

TEST_F(Peripheriques, SansSortieOrdinaireAucunCasque) {
    EXPECT_EQ(choix_auto_casque(sorties({"CABLE Input", "Digital Output", "Sortie numérique"})), std::nullopt);
}

// The pair holds the output first, then the input. A lettered cable counts here although the
// automatic output choice refuses it, whereas VoiceMeeter, virtual but not a cable, is not
// reported.
TEST_F(Peripheriques, LesDefautsPrisParLeCableSontSignales) {
    couche.ajouter("CABLE-C Input", jack, 0, 2);
    couche.ajouter("cable output", jack, 2, 0);
    couche.ajouter("VoiceMeeter Input", jack, 0, 2);
    couche.defaut_sortie = DefautSysteme{"cable_c", "CABLE-C Input"};
    couche.defaut_entree = DefautSysteme{"cable_out", "cable output"};
    EXPECT_EQ(son_windows_sur_cable(), std::make_pair(std::optional<std::string>("CABLE-C Input"),
                                                      std::optional<std::string>("cable output")));
    couche.defaut_sortie = DefautSysteme{"vm", "VoiceMeeter Input"};
    couche.defaut_entree.reset();
    EXPECT_EQ(son_windows_sur_cable(), std::make_pair(std::optional<std::string>{}, std::optional<std::string>{}));
}

// The first call succeeds, which shows the set-up is sound; once the device becomes unreadable,
// the same call must throw rather than pass the failure off as "no default on the cable".
TEST_F(Peripheriques, UnEchecDeLaListePendantLaRechercheDuDefautParvientALAppelant) {
    const int cable = couche.ajouter("CABLE Input", jack, 0, 2);
    couche.defaut_sortie = DefautSysteme{"cable", "CABLE Input"};
    EXPECT_EQ(son_windows_sur_cable().first, "CABLE Input");
    couche.peripheriques_illisibles.insert(cable);
    EXPECT_THROW(son_windows_sur_cable(), ErreurFlux);
}
