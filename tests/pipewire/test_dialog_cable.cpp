// The cable dialog of the first-run help on a PipeWire server of the test's own that has no cable:
// its primary button creates the cable, and the check that follows, which reads the program's
// device lists again, finds it and accepts the dialog.
#include "widgets/dialogues/dialog_vbcable.h"

#include "audio/peripheriques.h"
#include "audio/systeme_audio.h"
#include "plateforme/cable_son.h"
#include "../audio/outils_audio.h"
#include "../harness/serveur_pipewire.h"

#include <QDialog>
#include <QLabel>

#include <gtest/gtest.h>

class DialogCablePipeWire : public tam_tests::SurServeurPipeWire {};

TEST_F(DialogCablePipeWire, LeBoutonPrincipalCreeLeCableEtLaVerificationLAccepte) {
    tam_tests::ServeurPipeWirePrive serveur(false);
    tam_tests::AppareilsLus lus;
    int verifications = 0;
    // As the window checks: the device lists read anew, then the cable looked for among them.
    auto verifier = [&] {
        ++verifications;
        tam_audio::rafraichir_audio();
        return tam_audio::choix_auto_sortie(tam_audio::lister(false)) == "CABLE Input";
    };
    ASSERT_FALSE(verifier());

    tam_widgets::DialogVBCable d(nullptr, verifier, tam_plateforme::creer_cable);
    d._creer();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(verifications, 2);
    EXPECT_TRUE(d.lbl_etat->isHidden());
    EXPECT_TRUE(tam_plateforme::cable_existe());
}
