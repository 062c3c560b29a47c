// The window options of the settings page: keeping the window above the others, and another
// audio folder for the library, rescanned at once and taken again at the next start.
#include "app/fenetre/fenetre.h"

#include "config/i18n.h"
#include "widgets/texte_litteral.h"

#include <QFileDialog>

#include <algorithm>

namespace tambrel {

using tam_i18n::t;

void Fenetre::sur_dessus(bool actif) {
    cfg["dessus"] = actif;
    setWindowFlag(Qt::WindowStaysOnTopHint, actif);
    // Changing a window flag hides the window: it is shown again.
    show();
    sauver();
}

void Fenetre::changer_dossier_audio() {
    const QString chemin =
        QFileDialog::getExistingDirectory(this, t("lib_choisir"), QString::fromStdString(bib->racine.string()));
    if (chemin.isEmpty()) return;
    utiliser_dossier_audio(chemin);
}

void Fenetre::utiliser_dossier_audio(const QString& chemin) {
    // Not checked here: the next start takes the folder only when it is usable.
    cfg["dossier_audio"] = chemin.toStdString();
    cfg["dossier_audio_perso"] = true;
    dossier_audio_ecarte.reset();

    // The records in "meta" stay: sounds found again in the new folder keep their settings.
    bib->racine = chemin.toStdString();
    bib->sons = {};
    bib->categories.clear();
    bib->par_cat.clear();
    // The old folder's sounds stop, those waiting for the push-to-talk delay too, and the game's
    // key comes up at the next tick.
    vider_lecture();
    const tam_library::ResumeScan r = bib->scanner();

    // The wheel view is not spared: the new folder's first category is shown instead.
    const auto& cats = bib->categories;
    const bool garder_vue = vue && (*vue == tam_library::FAV || *vue == tam_library::REC ||
                                    std::find(cats.begin(), cats.end(), *vue) != cats.end());
    if (!garder_vue) vue = cats.empty() ? std::string(tam_library::FAV) : cats.front();

    const QString texte = t("lib_dossier", chemin);
    if (lbl_dossier_audio) lbl_dossier_audio->setText(texte);
    if (btn_dossier) btn_dossier->setToolTip(tam_widgets::infobulle_litterale(t("ouvrir_audio") + u'\n' + chemin));
    // Tabs, grid, hotkeys and the folder watch follow; its debounced save writes the two keys.
    apres_scan(r);
}

} // namespace tambrel
