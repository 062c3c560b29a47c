// The window in front and the screens (see premier_plan.h), in the terms of the platform layer.
#include "system/premier_plan.h"

#include "config/texte.h"

namespace tam_systeme {

namespace {

std::optional<InfosEcran> _infos_moniteur(const std::optional<tam_plateforme::Moniteur>& m) {
    if (!m) return std::nullopt;
    return InfosEcran{m->nom, m->centre(), {m->gauche, m->haut, m->droite, m->bas}};
}

} // namespace

// The cursor position serves as the probe: a display that gives one is taken as answering, and the
// coordinates themselves are dropped.
bool bureau_disponible() {
    return tam_plateforme::position_curseur().has_value();
}

std::optional<std::string> programme_premier_plan() {
    const std::optional<IdFenetre> fenetre = tam_plateforme::fenetre_premier_plan();
    if (!fenetre) return std::nullopt;
    const std::optional<std::string> image = tam_plateforme::programme_fenetre(*fenetre);
    // An empty path counts as no program, so a caller that gets a name never gets an empty one.
    if (!image || image->empty()) return std::nullopt;
    // A Windows path as much as a Linux one: only the file name counts.
    const std::size_t coupe = image->find_last_of("/\\");
    // In "C:\Jeux\FiveM.exe" the last separator is at 7, so the name starts at 8: "FiveM.exe".
    // Without a separator the whole text is the name.
    const std::string nom = coupe == std::string::npos ? *image : image->substr(coupe + 1);
    // A path that ends in a separator leaves nothing after the cut.
    if (nom.empty()) return std::nullopt;
    return tam_texte::minuscules(nom);
}

bool est_fivem(const std::optional<std::string>& nom_exe) {
    if (!nom_exe || nom_exe->empty()) return false;
    const std::string n = tam_texte::minuscules(*nom_exe);
    // The prefix alone is not enough: "fivem_b3095_gtaprocess.exe" passes by its second part,
    // "fivem.exe" by equality, while "fivem_autre.exe" fails.
    return n.starts_with("fivem") && (n.find("gtaprocess") != std::string::npos || n == "fivem.exe");
}

bool fivem_au_premier_plan() {
    return est_fivem(programme_premier_plan());
}

std::optional<InfosEcran> ecran_premier_plan() {
    const std::optional<IdFenetre> fenetre = tam_plateforme::fenetre_premier_plan();
    if (!fenetre) return std::nullopt;
    // A window may still have no monitor; that empty answer passes through as none.
    return _infos_moniteur(tam_plateforme::moniteur_fenetre(*fenetre));
}

std::optional<InfosEcran> ecran_souris() {
    const auto [x, y] = tam_plateforme::position_curseur().value_or(std::pair{0, 0});
    return _infos_moniteur(tam_plateforme::moniteur_point(x, y));
}

bool forcer_premier_plan(IdFenetre hwnd) {
    if (hwnd == 0) return false;
    return tam_plateforme::garder_au_dessus(hwnd);
}

} // namespace tam_systeme
