// The soundboard follows its audio folder on disk: the folders of the library are watched
// (inotify, through Qt's watcher), a burst of changes gives one rescan 400 ms after the last of
// them, an 8 s poll catches what the watch cannot see, and every rescan that found a change ends
// in the one refresh of the tabs, the grid and the watch. Logo pictures that change alone only
// repaint. A sound that plays or waits while its file goes stops. Runs on the GUI thread; the scan
// itself is synchronous.
#include "app/fenetre/fenetre.h"
#include "app/soundboard/surveillance_dossier.h"

#include "config/i18n.h"
#include "config/journal.h"
#include "library/constantes.h"
#include "plateforme/veille_fichiers.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <string>
#include <unordered_set>

namespace tambrel {

namespace fs = std::filesystem;
using tam_i18n::t;

namespace {

bool ajouter_dans_qt(QFileSystemWatcher& w, const QString& dossier) { return w.addPath(dossier); }

QString qchemin(const std::string& s) { return QString::fromStdString(s); }

// The folder part and the file name of a sound key.
std::string_view dossier_de(std::string_view cle) { return cle.substr(0, cle.rfind('/')); }
std::string_view fichier_de(std::string_view cle) { return cle.substr(cle.rfind('/') + 1); }

} // namespace

AjoutSurveillance _ajouter_surveillance = &ajouter_dans_qt;
SondeSurveillance _veille_possible = &tam_plateforme::veille_noyau_disponible;

std::vector<QString> dossiers_a_surveiller(const tam_library::Bibliotheque& bib, std::size_t limite) {
    std::vector<std::string> liste;
    liste.push_back(bib.racine.string());
    for (const std::string& cat : bib.categories) liste.push_back((bib.racine / cat).string());
    // Sounds of one folder mostly follow each other; std::string orders by bytes, which is the
    // code-point order of UTF-8.
    std::vector<std::string> avec_sons;
    std::string_view cle_precedente;
    for (const auto& son : bib.sons) {
        // Sounds whose keys share a folder share it on disk: one path made per run of them.
        const std::string_view cle(son->cle);
        const std::string_view dossier_cle = cle.substr(0, cle.rfind('/'));
        if (!avec_sons.empty() && dossier_cle == cle_precedente) continue;
        cle_precedente = dossier_cle;
        std::string chemin = son->chemin();
        chemin.resize(std::min(chemin.size(), chemin.rfind('/')));
        avec_sons.push_back(std::move(chemin));
    }
    std::sort(avec_sons.begin(), avec_sons.end());
    avec_sons.erase(std::unique(avec_sons.begin(), avec_sons.end()), avec_sons.end());
    liste.insert(liste.end(), std::make_move_iterator(avec_sons.begin()), std::make_move_iterator(avec_sons.end()));

    std::vector<QString> dossiers;
    std::unordered_set<std::string> vus;
    for (const std::string& d : liste) {
        if (dossiers.size() >= limite) break;
        if (!vus.insert(d).second) continue;
        std::error_code err;
        if (fs::is_directory(d, err)) dossiers.push_back(qchemin(d));
    }
    return dossiers;
}

void Fenetre::armer_surveillance() {
    if (!watcher || !_veille_active) return;
    const std::size_t limite = std::min(LIMITE_SURVEILLANCE, _plafond_surveillance.value_or(LIMITE_SURVEILLANCE));
    const std::vector<QString> voulus = dossiers_a_surveiller(*bib, limite);
    const QSet<QString> voulus_ens(voulus.begin(), voulus.end());
    // Only what changed is handed to the kernel: the folders kept stay watched without a gap.
    QStringList retires;
    QSet<QString> gardes;
    for (const QString& d : watcher->directories()) {
        if (voulus_ens.contains(d)) gardes.insert(d);
        else retires << d;
    }
    if (!retires.isEmpty()) watcher->removePaths(retires);
    for (const QString& d : voulus) {
        if (gardes.contains(d) || _ajouter_surveillance(*watcher, d)) continue;
        // A folder that the user may read but the kernel refuses to watch means the user's
        // inotify watches are used up: keep what is watched, stop asking (each refusal is one
        // more warning from Qt), and leave the rest to the poll.
        const QFileInfo info(d);
        if (!(info.isDir() && info.isReadable() && info.isExecutable())) continue;
        _plafond_surveillance = static_cast<std::size_t>(watcher->directories().size());
        if (!_veille_signalee) {
            _veille_signalee = true;
            tam_journal::diagnostic("Surveillance du dossier Audio limitée à " + std::to_string(*_plafond_surveillance) +
                                    " dossiers (plus de veille inotify pour cet utilisateur) : le reste est relu toutes les 8 s");
        }
        break;
    }
}

void Fenetre::planifier_scan(const QString&) { timer_scan->start(400); }

void Fenetre::_sonder_dossier() {
    // A burst of changes is still coming in: its own rescan follows it.
    if (timer_scan && timer_scan->isActive()) return;
    rescanner();
}

std::vector<tam_library::PtrSon> Fenetre::_sons_en_jeu() const {
    std::vector<tam_library::PtrSon> sons;
    if (!moteur->actif() && en_attente.empty()) return sons;
    const auto du_dossier = [&](const tam_library::PtrSon& s) { return s && bib->sons.trouver(s->cle) == s; };
    for (const tam_audio::EnCours& e : moteur->en_cours()) {
        auto s = std::dynamic_pointer_cast<tam_library::Son>(e.source);
        if (du_dossier(s)) sons.push_back(std::move(s));
    }
    for (const EntreeAttente& e : en_attente)
        if (du_dossier(e.son)) sons.push_back(e.son);
    return sons;
}

void Fenetre::rescanner(bool force) {
    // A sound whose file this scan finds gone stops, as when the program deletes it: what plays
    // from memory would hold the game's key for a file that is not there any more.
    const std::vector<tam_library::PtrSon> en_jeu = _sons_en_jeu();
    const tam_library::ResumeScan r = bib->scanner();
    if (r.ok) {
        for (const tam_library::PtrSon& s : en_jeu)
            if (bib->sons.trouver(s->cle) != s) retirer_du_mix(s);
    }
    if (r.ok && (r.change || force)) {
        apres_scan(r);
        return;
    }
    if (!logos_categories_changes()) return;
    rafraichir_onglets();
    if (grille) grille->viewport()->update();
    if (vue == tam_library::ROUE && editeur_roue) editeur_roue->update();
}

bool Fenetre::logos_categories_changes() {
    tam_icons::_index_logos();
    std::optional<tam_icons::SignatureLogos> signature = tam_icons::_INDEX_LOGOS().signature;
    const std::optional<tam_icons::SignatureLogos> ancienne = std::move(_signature_logos);
    _signature_logos = std::move(signature);
    return ancienne && _signature_logos != ancienne;
}

void Fenetre::apres_scan(const tam_library::ResumeScan& r, bool silencieux) {
    const auto& cats = bib->categories;
    const std::string v = vue.value_or(std::string());
    if (v != tam_library::FAV && v != tam_library::REC && v != tam_library::ROUE &&
        std::find(cats.begin(), cats.end(), v) == cats.end())
        vue = cats.empty() ? std::string(tam_library::FAV) : cats.front();
    rafraichir_onglets();
    rafraichir_grille();
    maj_raccourcis();
    armer_surveillance();
    if (!silencieux) {
        if (r.ajoutes != 0 || r.supprimes != 0) log(t("lib_maj", r.ajoutes, r.supprimes));
        // A sound found again under another key says where it went and under which name.
        for (const auto& [ancien, nouveau] : r.renommages) {
            const bool ailleurs = dossier_de(ancien->cle) != dossier_de(nouveau->cle);
            if (ailleurs) log(t("son_deplace", ancien->nom, nouveau->categorie));
            if (ancien->nom != nouveau->nom) log(t("son_renomme", ancien->nom, nouveau->nom));
            else if (!ailleurs) log(t("son_renomme", std::string(fichier_de(ancien->cle)), std::string(fichier_de(nouveau->cle))));
        }
        for (const std::string& c : r.cat_ajoutees) log(t("lib_cat", c));
        for (const std::string& c : r.cat_supprimees) log(t("lib_cat_sup", c));
    }
    planifier_sauvegarde();
}

} // namespace tambrel
