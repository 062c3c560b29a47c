// The failures of the lower layers that the window shows after its own lead-in (a file operation,
// the game's key, an audio device) are worded in the interface's language.
#include "audio/couche_jack.h"
#include "config/fichier_atomique.h"
#include "config/i18n.h"
#include "library/fichiers.h"
#include "library/noms.h"
#include "plateforme/clavier.h"
#include "tests/outils/dossier_temporaire.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

// The text of the exception `echec` raises, or "" when it raises none.
std::string message(const std::function<void()>& echec) {
    // The text is copied into the result before the exception is destroyed. An action that raises
    // nothing gives "", which fails the comparison because no expected text is empty.
    try {
        echec();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST(LangueErreurs, LesEchecsDesCouchesBassesSuiventLaLangueDeLInterface) {
    tam_tests::DossierTemporaire tmp;
    const auto fichier = tmp / "pas_un_dossier";
    tam_tests::ecrire_fichier(fichier, "x");
    // Only the folder failure shows its path through nom_lisible, so the expected text is built
    // with the same function; the others quote the raw path.
    const std::string lisible = tam_library::nom_lisible((fichier / "Police").string());
    const auto source = tmp / "un_dossier";
    const auto cible = tmp / "Police";
    std::filesystem::create_directories(source);
    // This folder serves twice: as the destination of the copy, and as a save target that is not a
    // regular file.
    std::filesystem::create_directories(cible);
    auto clavier = tam_plateforme::ouvrir_clavier();
    ASSERT_NE(clavier, nullptr);

    struct Cas {
        const char* quoi;
        // Called once per language, so a failure must leave nothing behind that would change the
        // next one.
        std::function<void()> echec;
        std::string francais;
        std::string anglais;
    };
    // The system's own reason, such as "Not a directory", stays in English in both columns; only
    // the words around it follow the language.
    const Cas cas[] = {
        {"dossier sous un fichier", [&] { tam_library::creer_dossiers(fichier / "Police"); },
         "Impossible de créer le dossier « " + lisible + " » : Not a directory",
         "Cannot create the folder \"" + lisible + "\": Not a directory"},
        {"import d'un dossier", [&] { tam_library::copier_vers(source, cible, "un_dossier"); },
         "Copie impossible de « " + source.string() + " » : Is a directory",
         "Cannot copy \"" + source.string() + "\": Is a directory"},
        {"touche du jeu vide", [&] { clavier->appuyer(""); }, "aucune touche à presser", "no key to press"},
        {"sauvegarde dans un dossier", [&] { tam_config::ecrire_atomique(cible, "{}"); },
         "« " + cible.string() + " » n'est pas un fichier ordinaire : rien n'y est écrit",
         "\"" + cible.string() + "\" is not a regular file: nothing is written there"},
        {"périphérique audio inconnu", [] { tam_audio::CoucheJack().peripherique(0); }, "Périphérique audio inconnu",
         "Unknown audio device"},
    };
    for (const Cas& c : cas) {
        // The language is set before the action runs because the text is made when the exception
        // is raised. The keyboard was opened earlier and must still follow the change.
        tam_i18n::set_langue("fr");
        EXPECT_EQ(message(c.echec), c.francais) << c.quoi;
        tam_i18n::set_langue("en");
        EXPECT_EQ(message(c.echec), c.anglais) << c.quoi;
    }
}

} // namespace
