// The user's own names (a sound, a category, a profile, a device, a file path) hold what markup
// would read: tags, an entity, the "&" of a shortcut. Wherever the window shows them (tooltips,
// questions and warnings, menu entries, tabs, labels, the set-up dialogs) they show as written.
#include "tests/app/fixture_actions.h"
#include "tests/app/modaux.h"

#include "tests/outils/texte_montre.h"
#include "widgets/dialogues/dialog_son_windows.h"
#include "widgets/grille.h"

#include <QMouseEvent>

#include <functional>

using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

// SON, CAT and DOSSIER become file or folder names on disk, so they can hold no slash and their
// tags stay unclosed; PROFIL and APPAREIL are plain texts and may close theirs. Read as rich text,
// "<i>Sirène &amp; co" would lose its tag and show "Sirène & co", so a single wrong reading
// changes the compared text.
const std::string SON = "<i>Sirène &amp; co";
const std::string CAT = "<b>Police &amp; co";
const std::string PROFIL = "<b>Jour</b> &amp; nuit";
const std::string APPAREIL = "<b>Casque</b> &amp;";
const std::string DOSSIER = "<i>Sons &amp; bruits";

QString q(const std::string& s) { return QString::fromStdString(s); }

class NomsLitteraux : public FixtureActions {
protected:
    // Everything is in place before ouvrir() makes the window: the sound's file, the device that
    // "casque" names, the wheel slot 0 and the active profile. The category is chosen afterwards,
    // so that its only sound is tile 0 of the grid.
    void SetUp() override {
        son(fs::path(CAT) / (SON + ".wav"));
        couche.ajouter(APPAREIL, jack, 0, 2);
        Reglages cfg = Reglages::object();
        cfg["casque"] = APPAREIL;
        cfg["meta"][CAT + "/" + SON + ".wav"] = {{"roue", 0}};
        cfg["profils"] = {{PROFIL, Reglages::object()}, {"Autre", Reglages::object()}};
        cfg["profil_actif"] = PROFIL;
        ouvrir(cfg);
        f->choisir_vue(CAT);
        f->resize(1180, 760);
        f->show();
    }
    // Looked up again by its key at each call; null once the library no longer holds that key.
    tam_library::PtrSon le_son() const { return f->bib->sons.trouver(CAT + "/" + SON + ".wav"); }

    // What the message box opened by `action` (through the window's real boxes) showed; the box
    // is answered with Escape, which says no to a question.
    QString boite(const std::function<void()>& action) {
        // Takes the scripted dialogs away so that the action opens a real QMessageBox. They are
        // put back before returning, because a later case scripts its menu through `page`.
        tambrel::remplacer_dialogues_page({});
        // Stays as it is when no message box opens, so the comparison fails with a readable text.
        QString montre = QStringLiteral("(aucune boîte)");
        ScriptModaux modaux;
        // Queued before the action runs, since a modal box holds the action until it is answered.
        // The text is read before Escape closes the box.
        modaux.puis([&](QWidget* w) {
            if (auto* b = qobject_cast<QMessageBox*>(w)) montre = texte_montre(*b);
            echap(w);
        });
        action();
        tambrel::remplacer_dialogues_page([this] { return std::make_unique<DialoguesPageScriptes>(page); });
        return montre;
    }
};

TEST_F(NomsLitteraux, ChaqueNomSeMontreTelQuIlEstEcrit) {
    const QString son = q(SON), cat = q(CAT), profil = q(PROFIL), appareil = q(APPAREIL);
    const fs::path dossier = tmp / DOSSIER;
    const QString chemin = QString::fromStdString(dossier.string());
    fs::create_directories(dossier);
    struct Cas {
        const char* quoi;
        std::function<QString()> montre;
        QString attendu;
    };
    // The expected texts are computed here, but each `montre` runs only in the loop below, in
    // table order and on the same window. Order matters: the cases that need the sound come before
    // the one that changes the audio folder, and the settings page's case reads the folder set by
    // the case before it.
    const std::vector<Cas> cas = {
        {"sound: its tile's tooltip",
         [&] {
             const QPoint centre = f->grille->_rect(0).center().toPoint();
             QMouseEvent survol(QEvent::MouseMove, centre, f->grille->viewport()->mapToGlobal(centre), Qt::NoButton,
                                Qt::NoButton, Qt::NoModifier);
             // sendEvent delivers the move before it returns, so the tooltip can be read at once.
             QCoreApplication::sendEvent(f->grille->viewport(), &survol);
             return infobulle_montree(f->grille->viewport()->toolTip());
         },
         son + u'\n' + cat},
        {"sound: the deletion question", [&] { return boite([&] { f->supprimer_son(le_son()); }); },
         t("supprimer_q", son)},
        {"sound: its wheel slot in its menu",
         [&] {
             QString montre;
             // Called while menu_son() has its menu open. The sound sits in slot 0, hence the
             // first entry of the wheel's first page; returning null chooses nothing.
             page.menu = [&](QMenu& m) {
                 QMenu* roue = entree(m, {t("m_roue")})->menu();
                 QMenu* page1 = roue->actions().at(0)->menu();
                 montre = texte_montre(*page1, page1->actions().at(0));
                 return static_cast<QAction*>(nullptr);
             };
             f->menu_son(le_son());
             return montre;
         },
         t("case_haut") + QStringLiteral("  (") + son + u')'},
        {"category: its tab", [&] { return texte_montre(*f->boutons_onglets.at(CAT)); },
         u' ' + cat + QStringLiteral("  ·  1")},
        {"category: the deletion question", [&] { return boite([&] { f->supprimer_categorie(CAT); }); },
         t("cat_suppr_q", cat, 1)},
        {"profile: the profile button's tooltip", [&] { return infobulle_montree(f->btn_profil->toolTip()); },
         t("profil_titre", profil) + QStringLiteral("\n\n") + t("profil_aide")},
        {"profile: the deletion question", [&] { return boite([&] { f->supprimer_profil(); }); },
         t("profil_supprimer_q", profil)},
        {"device: the side summary", [&] { return texte_montre(*f->lbl_resume); },
         t("resume_appareils", QStringLiteral("Micro test"), QStringLiteral("CABLE Input"), appareil)},
        {"device: the default-devices dialog",
         [&] {
             tam_widgets::DialogSonWindows d(nullptr, APPAREIL, std::nullopt, [] { return tambrel::DefautsSurCable{}; },
                                            [] { return true; });
             // The label is found by its raw text, then judged by what it shows. With no match the
             // empty text fails the comparison.
             for (QLabel* l : d.findChildren<QLabel*>())
                 if (l->text().endsWith(appareil)) return texte_montre(*l);
             return QString();
         },
         QStringLiteral("\u2715  ") + appareil},
        {"path: the audio folder's button tooltip",
         [&] {
             f->utiliser_dossier_audio(chemin);
             return infobulle_montree(f->btn_dossier->toolTip());
         },
         t("ouvrir_audio") + u'\n' + chemin},
        {"path: the settings page's audio folder", [&] { return texte_montre(*f->lbl_dossier_audio); },
         t("lib_dossier", chemin)},
        {"path: a folder that the desktop cannot open",
         [&] { return boite([&] { f->ouvrir_dans_explorateur(dossier / "absent.wav", true); }).section(u'\n', 0, 0); },
         chemin + QStringLiteral("/absent.wav")},
    };
    for (const Cas& c : cas) EXPECT_EQ(c.montre().toStdString(), c.attendu.toStdString()) << c.quoi;
    // The questions were answered no: nothing went.
    EXPECT_TRUE(le_son() || fs::exists(audio() / CAT / (SON + ".wav")));
    EXPECT_TRUE(f->cfg["profils"].contains(PROFIL));
}

} // namespace
