// The first-run wheel: eight sounds of the base pack on the first wheel page, once in the life of
// the settings file and never when the user already put a sound on the wheel, so that a new user
// can try the wheel at once.
#include "app/fenetre/fenetre.h"

#include "config/texte.h"

#include <map>

namespace tambrel {

using tam_config::lire;

void Fenetre::preremplir_roue() {
    if (lire<bool>(cfg, "roue_preremplie", false)) return;
    // Decided now, whatever is placed: an emptied wheel is never filled again.
    cfg["roue_preremplie"] = true;
    const std::vector<tam_library::PtrSon>& sons = bib->sons.liste();
    for (const tam_library::PtrSon& s : sons)
        if (s->roue) return;

    // (folder that holds the file, sound name), both case-folded; a later sound wins. The name is
    // compared exactly: a sound of a gender sub-folder, or without the accent, is another sound.
    std::map<std::pair<std::string, std::string>, tam_library::PtrSon> index;
    for (const tam_library::PtrSon& s : sons) {
        const std::string dossier = std::filesystem::path(s->chemin()).parent_path().filename().string();
        index[{tam_texte::plier(dossier), tam_texte::plier(s->nom)}] = s;
    }
    int case_ = 0;
    for (const auto& [dossier, nom] : ROUE_DEPART) {
        const auto it = index.find({tam_texte::plier(dossier), tam_texte::plier(nom)});
        if (it != index.end()) bib->placer_roue(it->second, case_++);
    }
    if (case_ > 0) bib->sauver_meta();
}

} // namespace tambrel
