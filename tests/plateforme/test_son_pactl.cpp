// The sound server's default devices through pactl: a pactl of the test's own on PATH answers as
// the real one does in the C locale; no pactl, a failing one and one that hangs give none.
#include "plateforme/son_pactl.h"
#include "../outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <filesystem>

using tam_plateforme::peripherique_son_defaut;
using tam_tests::DossierTemporaire;
using tam_tests::Variable;

namespace {

// Lists as `pactl list sinks` prints them; the properties repeat the description in another form.
const char* const LISTE_SINKS = R"(Sink #47
	State: SUSPENDED
	Name: alsa_output.pci-0000_00_1f.3.analog-stereo
	Description: Audio interne Stéréo analogique
	Driver: PipeWire
	Properties:
		device.description = "Pas celle-ci"
		node.name = "alsa_output.pci-0000_00_1f.3.analog-stereo"

Sink #52
	State: RUNNING
	Name: cable
	Description: CABLE Input
	Driver: PipeWire
)";

class Pactl : public testing::Test {
protected:
    // A pactl that prints `defaut` for get-default-*, and the file "liste" for list, only when
    // it runs in the C locale (translated labels could not be read).
    void installer(const std::string& corps) {
        tam_tests::ecrire_fichier(dossier / "bin" / "pactl", "#!/bin/sh\n" + corps);
        std::filesystem::permissions(dossier / "bin" / "pactl", std::filesystem::perms::owner_all);
    }
    void installer_serveur(const std::string& sink, const std::string& source) {
        tam_tests::ecrire_fichier(dossier / "liste", LISTE_SINKS);
        installer("[ \"$LC_ALL\" = C ] || exit 3\n"
                  "case \"$1\" in\n"
                  "  get-default-sink) echo '" + sink + "' ;;\n"
                  "  get-default-source) echo '" + source + "' ;;\n"
                  "  list) [ \"$2\" = sinks ] && cat '" + (dossier / "liste").string() + "' ;;\n"
                  "esac\n");
    }
    DossierTemporaire dossier;
    Variable chemin{"PATH", (dossier / "bin").string() + ":/usr/bin:/bin"};
    Variable langue{"LC_ALL", "fr_FR.UTF-8"};
};

} // namespace

TEST_F(Pactl, LaSortieParDefautEstNommeeEtDecrite) {
    installer_serveur("cable", "cable.monitor");
    const auto sortie = peripherique_son_defaut(false);
    ASSERT_TRUE(sortie.has_value());
    EXPECT_EQ(sortie->nom, "cable");
    EXPECT_EQ(sortie->description, "CABLE Input");
}

TEST_F(Pactl, LaDescriptionEstCelleDuBlocDuPeripherique) {
    installer_serveur("alsa_output.pci-0000_00_1f.3.analog-stereo", "x");
    const auto sortie = peripherique_son_defaut(false);
    ASSERT_TRUE(sortie.has_value());
    EXPECT_EQ(sortie->description, "Audio interne Stéréo analogique");
}

TEST_F(Pactl, UnPeripheriqueAbsentDeLaListeGardeSonNomSansDescription) {
    installer_serveur("cable", "cable.monitor");
    const auto entree = peripherique_son_defaut(true);
    ASSERT_TRUE(entree.has_value());
    EXPECT_EQ(entree->nom, "cable.monitor");
    EXPECT_EQ(entree->description, "");
}

TEST_F(Pactl, SansPactlAucunDefaut) {
    Variable vide("PATH", (dossier / "vide").string());
    EXPECT_EQ(peripherique_son_defaut(false), std::nullopt);
}

TEST_F(Pactl, SansServeurQuiRepondAucunDefaut) {
    installer("echo 'Connection failure: Connection refused' >&2\nexit 1\n");
    EXPECT_EQ(peripherique_son_defaut(false), std::nullopt);
    EXPECT_EQ(peripherique_son_defaut(true), std::nullopt);
}

TEST_F(Pactl, UnServeurQuiNeRepondPasEstAbandonne) {
    installer("exec sleep 30\n");
    EXPECT_EQ(peripherique_son_defaut(false), std::nullopt);
}

TEST_F(Pactl, UnDefautVideNEstPasUnDefaut) {
    installer_serveur("", "");
    EXPECT_EQ(peripherique_son_defaut(false), std::nullopt);
}
