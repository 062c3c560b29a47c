// The profile button's tooltip and menu, and the three operations of that menu: a new profile
// (a copy of the active one or empty), renaming the active profile and deleting it. Every box
// here is titled with the product's name and parented to the window.
#include "app/fenetre/fenetre.h"

#include "app/unite.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "icons/dessin.h"
#include "widgets/dialogues/dialog_nouveau_profil.h"
#include "widgets/texte_litteral.h"

#include <QCursor>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>

namespace tambrel {

using tam_config::Reglages;
using tam_i18n::t;
using tam_widgets::boite_litterale;
using tam_widgets::entree_litterale;
using tam_widgets::infobulle_litterale;

namespace {

constexpr int NOM_PROFIL_MAX = tam_widgets::DialogNouveauProfil::NOM_MAX;

QString actif_affiche(const Reglages& cfg) {
    const auto it = cfg.find("profil_actif");
    return it != cfg.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

std::vector<std::string> noms_profils(const Reglages& cfg) {
    std::vector<std::string> noms;
    const auto profils = cfg.find("profils");
    if (profils == cfg.end() || !profils->is_object()) return noms;
    for (const auto& [nom, etat] : profils->items()) noms.push_back(nom);
    return noms;
}

QIcon icone_menu(const char* glyphe) {
    return tam_icons::icone_glyphe(QString::fromLatin1(glyphe), 16, tam_widgets::qcouleur(VIOLET));
}

} // namespace

QString nettoyer_nom_profil(const QString& texte) {
    std::string joint;
    for (const std::string& mot : tam_texte::split(texte.toStdString())) {
        if (!joint.empty()) joint += ' ';
        joint += mot;
    }
    // The cut may end on the blank between two words: a name never ends with one.
    return QString::fromStdString(tam_texte::rstrip(tam_texte::sous_texte(joint, 0, NOM_PROFIL_MAX)));
}

void Fenetre::remplir_combo_profil() {
    if (!btn_profil) return;
    btn_profil->setToolTip(infobulle_litterale(t("profil_titre", actif_affiche(cfg)) + QStringLiteral("\n\n") +
                                               t("profil_aide")));
}

void Fenetre::menu_profils() {
    QMenu menu(this);
    QAction* titre = menu.addAction(entree_litterale(t("profil_titre", actif_affiche(cfg))));
    titre->setEnabled(false);
    menu.addSeparator();
    const QString actif = actif_affiche(cfg);
    for (const std::string& nom : noms_profils(cfg)) {
        const QString texte = QString::fromStdString(nom);
        QAction* a = menu.addAction(entree_litterale(texte));
        a->setCheckable(true);
        a->setChecked(texte == actif);
        connect(a, &QAction::triggered, this, [this, nom] { tam_journal::garder([&] { changer_profil(nom); }); });
    }
    menu.addSeparator();
    connect(menu.addAction(icone_menu("plus"), t("profil_nouveau")), &QAction::triggered, this,
            [this] { tam_journal::garder([&] { nouveau_profil(); }); });
    connect(menu.addAction(icone_menu("crayon"), t("profil_renommer")), &QAction::triggered, this,
            [this] { tam_journal::garder([&] { renommer_profil(); }); });
    connect(menu.addAction(icone_menu("corbeille"), t("profil_supprimer")), &QAction::triggered, this,
            [this] { tam_journal::garder([&] { supprimer_profil(); }); });
    const QPoint ou = btn_profil ? btn_profil->mapToGlobal(btn_profil->rect().bottomLeft()) : QCursor::pos();
    menu.exec(ou);
    remplir_combo_profil();
}

std::optional<QString> Fenetre::_demander_nom_profil(const QString& titre, const QString& defaut) {
    bool ok = false;
    const QString saisi = QInputDialog::getText(this, titre, t("profil_nom"), QLineEdit::Normal, defaut, &ok);
    const QString nom = nettoyer_nom_profil(saisi);
    if (!ok || nom.isEmpty()) return std::nullopt;
    // Only an exact match is taken: a name that differs in case is another profile.
    const auto noms = noms_profils(cfg);
    if (nom != defaut && std::find(noms.begin(), noms.end(), nom.toStdString()) != noms.end()) {
        boite_litterale(this, QMessageBox::Warning, nom_app(), t("profil_existe", nom));
        return std::nullopt;
    }
    return nom;
}

void Fenetre::nouveau_profil() {
    tam_widgets::DialogNouveauProfil d(this, actif_affiche(cfg), noms_profils(cfg));
    if (d.exec() != QDialog::Accepted) return;
    const QString nom = nettoyer_nom_profil(d.nom_choisi());
    if (nom.isEmpty()) return;
    const bool copie = d.copier();
    capturer_profil();
    // A copy holds the sounds of the library; the entries kept for absent sounds stay behind.
    cfg["profils"][nom.toStdString()] = copie ? etat_profil() : Reglages::object();
    appliquer_profil(nom.toStdString());
    log(t("profil_cree", nom));
}

void Fenetre::renommer_profil() {
    const QString ancien = actif_affiche(cfg);
    const auto nom = _demander_nom_profil(t("profil_renommer"), ancien);
    if (!nom || *nom == ancien) return;
    capturer_profil();
    // The renamed profile keeps its place among the others and its state.
    Reglages renommes = Reglages::object();
    const std::string a = ancien.toStdString();
    for (auto& [cle, etat] : cfg["profils"].items()) renommes[cle == a ? nom->toStdString() : cle] = etat;
    cfg["profils"] = std::move(renommes);
    cfg["profil_actif"] = nom->toStdString();
    remplir_combo_profil();
    sauver();
}

void Fenetre::supprimer_profil() {
    const auto noms = noms_profils(cfg);
    const QString actif = actif_affiche(cfg);
    if (noms.size() <= 1) {
        boite_litterale(this, QMessageBox::Information, nom_app(), t("profil_dernier"));
        return;
    }
    if (boite_litterale(this, QMessageBox::Question, nom_app(), t("profil_supprimer_q", actif),
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Its hotkeys and slots go with it: nothing is captured first.
    cfg["profils"].erase(actif.toStdString());
    cfg["profil_actif"] = nullptr;
    appliquer_profil(cfg["profils"].begin().key());
}

} // namespace tambrel
