// Importing sounds: files and folders dropped from the file manager anywhere on the window, or
// chosen with the add button or a category's menu. The import dialog asks for the category (one
// of the library's, or a new one) and for whom; the audio files are copied (folders with their
// sub-tree, never over an existing file, the sources left in place), and the page shows where they
// went.
#include "app/fenetre/fenetre.h"
#include "app/soundboard/dialogues_page.h"

#include "config/erreur.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "library/noms.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

namespace tambrel {

namespace fs = std::filesystem;
using tam_i18n::t;

namespace {

fs::path chemin_local(const QString& chemin) { return fs::path(QFile::encodeName(chemin).toStdString()); }

// The import copies: a drop taken as a move would tell the source (a file manager) that it may
// delete its original once the drop ends, whether the copy worked or not. A source that offers
// no copy is refused.
bool accepter_en_copie(QDropEvent* e) {
    if (!e->mimeData()->hasUrls() || !(e->possibleActions() & Qt::CopyAction)) {
        e->ignore();
        return false;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    return true;
}

} // namespace

void Fenetre::dragEnterEvent(QDragEnterEvent* e) { accepter_en_copie(e); }

void Fenetre::dragMoveEvent(QDragMoveEvent* e) { accepter_en_copie(e); }

void Fenetre::dropEvent(QDropEvent* e) {
    if (!accepter_en_copie(e)) return;
    std::vector<fs::path> chemins;
    for (const QUrl& u : e->mimeData()->urls())
        if (u.isLocalFile()) chemins.push_back(chemin_local(u.toLocalFile()));
    tam_journal::garder([&] { importer_chemins(chemins); });
}

void Fenetre::ajouter_sons(const std::optional<std::string>& categorie) {
    const QStringList choisis = dialogues_page()->choisir_fichiers(this, t("btn_ajouter_sons"), t("fichiers_audio"));
    if (choisis.isEmpty()) return;
    std::vector<fs::path> chemins;
    for (const QString& c : choisis) chemins.push_back(chemin_local(c));
    importer_chemins(chemins, categorie);
}

void Fenetre::importer_chemins(const std::vector<fs::path>& chemins, const std::optional<std::string>& categorie) {
    const tam_library::BilanImport bilan = tam_library::Bibliotheque::examiner_import(chemins);
    for (const fs::path& p : bilan.illisibles)
        log(QStringLiteral("⚠ ") + t("imp_illisible", QString::fromStdString(tam_library::nom_lisible(p.string()))));
    QStringList caches;
    for (const std::string& nom : bilan.caches) caches << QString::fromStdString(nom);
    const int n = bilan.nb;
    if (n == 0) {
        // Nothing to copy: no dialog, no new folder, no count of nothing.
        if (!caches.isEmpty()) log(t("imp_caches", caches.join(QStringLiteral(", "))));
        else if (bilan.illisibles.empty()) log(t("imp_rien"));
        return;
    }
    const auto& cats = bib->categories;
    const bool donnee = categorie && !categorie->empty();
    std::string defaut;
    if (donnee) defaut = *categorie;
    else if (vue && std::find(cats.begin(), cats.end(), *vue) != cats.end()) defaut = *vue;
    else if (!cats.empty()) defaut = cats.front();
    std::error_code err;
    // A folder dropped alone proposes a category of its own name.
    if (!donnee && chemins.size() == 1 && fs::is_directory(chemins.front(), err))
        defaut = tam_library::nettoyer_nom(chemins.front().filename().string());

    std::optional<QString> genre_courant;
    if (genre) genre_courant = QString::fromStdString(*genre);
    const std::optional<ChoixImport> choix =
        dialogues_page()->importer(this, n, cats, QString::fromStdString(defaut), genre_courant);
    if (!choix) return;
    const std::string cat = tam_library::Bibliotheque::nom_categorie_valide(
        choix->categorie ? choix->categorie->toStdString() : std::string());
    tam_library::Genre genre_import;
    if (choix->genre) genre_import = choix->genre->toStdString();
    if (cat.empty()) return;

    int copies = 0;
    try {
        copies = bib->importer(chemins, cat, genre_import);
    } catch (const tam_config::Erreur& e) {
        dialogues_page()->avertir(this, t("err_operation", e.what()));
        return;
    }
    const tam_library::ResumeScan r = bib->scanner();
    const std::string plie = tam_texte::plier(cat);
    const auto trouvee = std::find_if(bib->categories.begin(), bib->categories.end(),
                                      [&](const std::string& c) { return tam_texte::plier(c) == plie; });
    if (trouvee != bib->categories.end()) vue = *trouvee;
    if (vue) cfg["vue"] = *vue;
    apres_scan(r, true);
    log(t("imp_resultat", copies, cat));
    if (!caches.isEmpty()) log(t("imp_caches", caches.join(QStringLiteral(", "))));
    aller(0);
}

} // namespace tambrel
