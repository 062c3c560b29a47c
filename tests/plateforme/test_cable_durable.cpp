// The files that make the virtual cable last, in a configuration folder of the test's own: PipeWire's
// is written once where the server reads the user's configuration, a file of that name is the
// user's and stays; PulseAudio's block joins the user's default.pa, or a new one that first takes
// the system's, keeps everything else, and comes only once.
#include "plateforme/cable_durable.h"

#include "tests/outils/dossier_temporaire.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace tam_plateforme;
using tam_tests::lire_fichier;
using testing::HasSubstr;

namespace fs = std::filesystem;

// A true result means that the file was written, false that one was already there and was left
// alone.
TEST(CableDurable, LeFichierPipeWireVaDansLaConfigurationDeLUtilisateurUneSeuleFois) {
    tam_tests::DossierTemporaire d;
    struct Cas {
        const char* nom;
        // No value means that the variable is absent, which leads to `.config` under HOME.
        std::optional<std::string> xdg;
        fs::path attendu;
    };
    for (const Cas& c : {Cas{"XDG_CONFIG_HOME", (d / "xdg").string(), d / "xdg"},
                         Cas{"sans XDG_CONFIG_HOME", std::nullopt, d / "maison" / ".config"}}) {
        tam_tests::Variable maison("HOME", (d / "maison").string());
        tam_tests::Variable xdg("XDG_CONFIG_HOME", c.xdg);
        const fs::path fichier = c.attendu / "pipewire" / "pipewire.conf.d" / "tambrel-cable.conf";
        // The path is known before the file or its folders exist.
        EXPECT_EQ(fichier_cable_pipewire(), fichier) << c.nom;
        EXPECT_TRUE(garder_cable_pipewire()) << c.nom;
        const std::string texte = lire_fichier(fichier);
        EXPECT_THAT(texte, HasSubstr("libpipewire-module-loopback")) << c.nom;
        // The closing quote is part of the searched text: without it, "tambrel_cable" would also
        // be found in "tambrel_cable_sortie".
        for (const char* attendu : {"node.name = \"tambrel_cable\"", "node.description = \"CABLE Input\"",
                                    "media.class = \"Audio/Sink\"", "node.name = \"tambrel_cable_sortie\"",
                                    "node.description = \"CABLE Output\"", "To remove the cable: delete this file"})
            EXPECT_THAT(texte, HasSubstr(attendu)) << c.nom;
        // The second call must change nothing, and the text is compared to prove it.
        EXPECT_FALSE(garder_cable_pipewire()) << c.nom;
        EXPECT_EQ(lire_fichier(fichier), texte) << c.nom;
    }

    // A file of that name that the user wrote stays theirs.
    tam_tests::Variable xdg("XDG_CONFIG_HOME", (d / "autre").string());
    // A third folder, since the two above already hold a file written by the program.
    const fs::path fichier = d / "autre" / "pipewire" / "pipewire.conf.d" / "tambrel-cable.conf";
    tam_tests::ecrire_fichier(fichier, "# mine\n");
    // The content has nothing of the cable in it, yet the file is kept: its name alone decides.
    EXPECT_FALSE(garder_cable_pipewire());
    EXPECT_EQ(lire_fichier(fichier), "# mine\n");
}

TEST(CableDurable, LeBlocPulseAudioSAjouteAuDefaultPaDeLUtilisateurSansRienEnlever) {
    // The sink has to be loaded before the source, whose master is the monitor of that sink;
    // PulseAudio runs the file from top to bottom.
    const std::string sink = "load-module module-null-sink sink_name=tambrel_cable "
                             "sink_properties='device.description=\"CABLE Input\"'\n";
    const std::string source = "load-module module-remap-source master=tambrel_cable.monitor "
                               "source_name=tambrel_cable_sortie source_properties='device.description=\"CABLE Output\"'\n";
    struct Cas {
        const char* nom;
        // No value means that no default.pa exists beforehand.
        std::optional<std::string> avant;
        std::string debut; // what the file begins with afterwards
    };
    // A user's default.pa is read instead of the system's, so a new one must include it to keep
    // the usual modules. An existing file gets no such line added. Where the last line has no line
    // break, one is added, or the block would join that command.
    for (const Cas& c : {Cas{"aucun fichier", std::nullopt, ".include /etc/pulse/default.pa\n"},
                         Cas{"fichier de l'utilisateur", ".include /etc/pulse/default.pa\nload-module module-x\n",
                             ".include /etc/pulse/default.pa\nload-module module-x\n"},
                         Cas{"sans fin de ligne", "load-module module-y", "load-module module-y\n"}}) {
        // A new folder for each case, so that none finds the block of the one before.
        tam_tests::DossierTemporaire d;
        tam_tests::Variable xdg("XDG_CONFIG_HOME", d.chemin().string());
        const fs::path fichier = d / "pulse" / "default.pa";
        if (c.avant) tam_tests::ecrire_fichier(fichier, *c.avant);
        EXPECT_EQ(fichier_cable_pulseaudio(), fichier) << c.nom;
        EXPECT_TRUE(garder_cable_pulseaudio()) << c.nom;
        const std::string texte = lire_fichier(fichier);
        EXPECT_TRUE(texte.starts_with(c.debut)) << c.nom << "\n" << texte;
        const std::size_t debut = texte.find("### Tambrel: virtual cable (begin)\n");
        const std::size_t fin = texte.find("### Tambrel: virtual cable (end)\n");
        // Both markers must be there before the text is cut: substr throws when it starts at npos.
        ASSERT_NE(debut, std::string::npos) << c.nom;
        ASSERT_NE(fin, std::string::npos) << c.nom;
        // The block comes after the user's text: with "load-module module-y" and its added line
        // break, at position 21 or later.
        EXPECT_GE(debut, c.debut.size()) << c.nom;
        const std::string bloc = texte.substr(debut, fin - debut);
        // Searched as one piece, so the two commands must follow each other directly, sink first.
        EXPECT_THAT(bloc, HasSubstr(sink + source)) << c.nom;
        EXPECT_THAT(bloc, HasSubstr("To remove the cable: delete this block")) << c.nom;
        // No second block begins after the end of the first.
        EXPECT_EQ(texte.find("(begin)", fin), std::string::npos) << c.nom;

        // The block is recognised on the second call, which reports false and leaves every byte as
        // it was.
        EXPECT_FALSE(garder_cable_pulseaudio()) << c.nom;
        EXPECT_EQ(lire_fichier(fichier), texte) << c.nom;
    }
}
