// What the soundboard page shows for a view, a sort, a gender filter and a search text: the
// view's own list (hotkeys and navigation play from it), the list the tile grid receives, the
// message of an empty grid and the grid's two flags. A plain computation on the library, so that
// the window, its tests and the page's benchmark share it.
#pragma once

#include "config/dossiers.h"
#include "library/bibliotheque.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tambrel {

struct Affichage {
    bool roue = false;                             // the wheel view's layout
    std::vector<tam_library::PtrSon> liste_vue;    // the view's own sounds
    std::vector<tam_library::PtrSon> montres;      // what the grid shows
    QString message;                               // drawn while `montres` is empty
    bool montrer_cat = false;                      // each tile draws its category
    bool reordonnable = false;                     // tiles may be dropped at a new place
};

// `recherche` is taken without its surrounding white space; blanks only are no search.
// `filtre_cat`: the wheel view's category filter (none or empty: every category).
// `ecarte`: the user's audio folder that the library stands in for; an empty library then says
// so, rather than ask the user to fill a folder that is not theirs.
Affichage calculer_affichage(const tam_library::Bibliotheque& bib, std::string_view vue, std::string_view tri,
                             const tam_library::Genre& genre, const QString& recherche,
                             const std::optional<std::string>& filtre_cat = std::nullopt,
                             const std::optional<tam_config::DossierEcarte>& ecarte = std::nullopt);

} // namespace tambrel
