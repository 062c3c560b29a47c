// PortAudio's back ends stay quiet: looking for devices without a JACK server and on a machine
// without a sound card prints nothing on standard error, which the journal would record.
#include "audio/peripheriques.h"
#include "audio/portaudio.h"
#include "audio/systeme_audio.h"
#include "../outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

using namespace tam_audio;

TEST(PortAudioMuet, ChercherLesAppareilsNEcritRienSurLaSortieDErreur) {
    tam_tests::DossierTemporaire dossier;
    tam_tests::Variable serveur("JACK_DEFAULT_SERVER", "tambrel-absent-" + std::to_string(::getpid()));
    const std::string fichier = (dossier / "stderr").string();
    std::fflush(stderr);
    const int avant = ::dup(2);
    const int capture = ::open(fichier.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(capture, 0);
    ::dup2(capture, 2);
    ::close(capture);

    initialiser_portaudio();
    const bool sans_jack = !index_principal().has_value();
    rafraichir_portaudio();
    terminer_portaudio();

    std::fflush(stderr);
    ::dup2(avant, 2);
    ::close(avant);
    EXPECT_TRUE(sans_jack);
    EXPECT_EQ(tam_tests::lire_fichier(fichier), "");
}

TEST(PortAudioMuet, UnRafraichissementNEcritPasDansLEnvironnement) {
    // Writing the environment is unsafe while other threads read it: the program sets what JACK
    // needs once, at its start, and a device refresh leaves the environment as it is.
    tam_tests::Variable serveur("JACK_DEFAULT_SERVER", "tambrel-absent-" + std::to_string(::getpid()));
    tam_tests::Variable sans("JACK_NO_START_SERVER", std::nullopt);
    rafraichir_audio();
    rafraichir_audio();
    EXPECT_EQ(std::getenv("JACK_NO_START_SERVER"), nullptr);
}
