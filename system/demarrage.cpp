// Start at login through the freedesktop autostart entry (see demarrage.h). The program's path is
// that of the running executable: the first argument of the command line may be a bare name found
// on PATH, which the desktop could not start.
#include "system/demarrage.h"

#include "config/erreur.h"
#include "config/journal.h"
#include "plateforme/bureau.h"
#include "plateforme/dossiers_systeme.h"

#include <exception>
#include <filesystem>
#include <vector>

namespace tam_systeme {

namespace {

const std::vector<std::string> ARGUMENTS = {"--demarrage"};

std::filesystem::path programme() {
    const auto chemin = tam_plateforme::chemin_executable();
    if (!chemin) throw tam_config::Erreur("chemin du programme illisible (/proc/self/exe)");
    return *chemin;
}

} // namespace

std::string commande_lancement() {
    return tam_plateforme::ligne_exec(programme(), ARGUMENTS);
}

bool demarrage_actif() {
    return tam_plateforme::entree_demarrage_existe(_NOM_RUN);
}

bool definir_demarrage(bool actif) {
    try {
        if (actif) tam_plateforme::ecrire_entree_demarrage(_NOM_RUN, programme(), ARGUMENTS);
        else tam_plateforme::supprimer_entree_demarrage(_NOM_RUN);
        return true;
    } catch (const std::exception& e) {
        tam_journal::diagnostic(std::string("Lancement au démarrage : ") + e.what());
    }
    return false;
}

} // namespace tam_systeme
