// The window on the shared JACK test server and on a display of the test's own (the shared
// display's fixture cannot go with the JACK server's): a temporary home, the program's folders,
// the executable's decoder role, French texts, no PulseAudio server; the display started with a
// keyboard layout by `demarrer_affichage` and stopped, keys released, at the end.
#pragma once

#include "tests/app/fixture_fenetre.h"
#include "tests/harness/x11_outils.h"

#include <optional>

namespace tam_tests {

class FenetreJackX11 : public testing::Test {
protected:
    FenetreJackX11() {
        fs::create_directories(tmp / "programme");
        tam_config::initialiser(tmp / "programme");
        tambrel::programme_filtre = TAMBREL;
        tam_audio::configurer_decodeur(TAMBREL);
        tam_i18n::set_langue("fr");
    }
    // Starts the test's display and sets its keyboard layout ("fr", "us").
    void demarrer_affichage(const std::string& disposition) {
        ASSERT_EQ(tam_harnais::executer("bash", {SCRIPT_X11, "demarrer", (tmp / "x11").string()}), 0);
        affichage.emplace("DISPLAY", ":" + lire_fichier(tmp / "x11" / "display"));
        tam_harnais::disposition_clavier(disposition);
    }
    void TearDown() override {
        tam_harnais::relacher_toutes_les_touches();
        tambrel::keyboard = nullptr;
        tam_harnais::executer("bash", {SCRIPT_X11, "arreter", (tmp / "x11").string()});
    }
    fs::path audio() const { return tmp / "Documents" / "Tambrel" / "Audio"; }

    DossierTemporaire tmp;
    Variable home{"HOME", tmp.chemin().string()};
    Variable xdg{"XDG_CONFIG_HOME", (tmp / "config").string()};
    Variable serveur{"JACK_DEFAULT_SERVER", SERVEUR_JACK};
    Variable pulse{"PULSE_SERVER", "unix:" + (tmp / "aucun").string()};
    std::optional<Variable> affichage;
};

} // namespace tam_tests
