// Importing sounds: files and folders dropped on the window (a folder with nested files and a
// file that is not audio, a web link), the add button and a category's menu; the category and
// for-whom tag of the import dialog; a category typed in another letter case; names already taken.
#include "tests/app/fixture_actions.h"

#include "library/constantes.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using tam_config::Reglages;
using tam_i18n::t;
using tambrel::ChoixImport;
using namespace tam_tests;

namespace {

// Drives the window's import paths with hand-built drag events or direct calls, then checks the
// result on disk, in the library, in the journal and in what the scripted page recorded. SetUp
// makes two categories of one sound and shows Alpha. A test writes its files under sources(), sets
// the dialog's answer with repondre when it wants one, and only then starts the import, because
// the dialog is answered during that call. The page keeps its answer and its records between
// imports, so a test that needs a clean state replaces it.
class Import : public FixtureActions {
protected:
    void SetUp() override {
        // The sounds are written before the window opens, so both categories are already in its
        // library when choisir_vue asks for Alpha.
        for (const char* s : {"Alpha/a.wav", "Musique/m.wav"}) son(s);
        ouvrir();
        f->choisir_vue("Alpha");
    }
    // Drops `urls` on the window as the file manager does; whether the drag was taken on entry.
    bool deposer(const QList<QUrl>& urls) {
        // The events keep a pointer to this object and no copy, so it has to live until both have
        // been sent.
        QMimeData donnees;
        donnees.setUrls(urls);
        QDragEnterEvent entree(QPoint(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.get(), &entree);
        QDropEvent depot(QPointF(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(f.get(), &depot);
        // This is the answer to the entry alone, not to the drop: a web link gives true here and
        // still imports nothing.
        return entree.isAccepted();
    }
    static QUrl url(const fs::path& p) { return QUrl::fromLocalFile(QString::fromStdString(p.string())); }
    // The dialog answers `categorie` and `genre`.
    void repondre(const char* categorie, std::optional<QString> genre = std::nullopt) {
        // The lambda copies the pointer, not the text, so `categorie` must outlive the page's use
        // of it; the callers pass literals. An empty `genre` answers without a for-whom tag.
        page.import = [categorie, genre](const ScriptPage::Import&) {
            return std::optional<ChoixImport>(ChoixImport{QString::fromUtf8(categorie), genre});
        };
    }
    fs::path sources() const { return tmp / "sources"; }
};

TEST_F(Import, UnDossierDeposeAvecDesSousDossiersEtUnFichierQuiNEstPasUnSon) {
    for (const char* s : {"Klaxons/k1.mp3", "Klaxons/court/k2.WAV", "Klaxons/court/tres/k3.ogg", "Klaxons/notes.txt"})
        ecrire_fichier(sources() / s, "x");
    // Leaving page 0 first gives the later check on page_courante a meaning: the import itself
    // must bring the window back to the soundboard.
    f->aller(1);
    repondre("Klaxons");
    EXPECT_TRUE(deposer({url(sources() / "Klaxons"), QUrl(QStringLiteral("https://exemple.org/son.mp3"))}));

    ASSERT_TRUE(page.import_recu);
    // k1.mp3, k2.WAV and k3.ogg make 3: nested folders are walked and the extension's case is
    // ignored, while notes.txt and the web link do not count.
    EXPECT_EQ(page.import_recu->nb, 3);
    EXPECT_EQ(page.import_recu->defaut, QStringLiteral("Klaxons")) << "a folder dropped alone names the category";
    // The list holds the categories known when the dialog was asked, so the new Klaxons is not
    // among them yet.
    EXPECT_EQ(page.import_recu->categories, (std::vector<std::string>{"Alpha", "Musique"}));
    EXPECT_EQ(page.import_recu->genre, QStringLiteral("H"));
    // Paths below the dropped folder are kept, so court/tres/k3.ogg stays two levels down and is
    // not flattened.
    EXPECT_EQ(fichiers(audio() / "Klaxons"), (std::vector<std::string>{"court/k2.WAV", "court/tres/k3.ogg", "k1.mp3"}));
    EXPECT_TRUE(fs::exists(sources() / "Klaxons" / "k1.mp3")) << "the sources stay";
    EXPECT_EQ(f->vue, std::string("Klaxons"));
    EXPECT_EQ(f->cfg["vue"], "Klaxons");
    EXPECT_TRUE(f->boutons_onglets.at("Klaxons")->isChecked());
    EXPECT_EQ(f->page_courante, 0);
    EXPECT_EQ(messages(*f)[0], t("imp_resultat", 3, "Klaxons"));
    EXPECT_EQ(lignes(t("lib_maj", 3, 0)), 0) << "the rescan's own lines are not written";
}

TEST_F(Import, RienDAudioNOuvreAucunDialogue) {
    ecrire_fichier(sources() / "notes.txt", "x");
    ecrire_fichier(sources() / "image.png", "x");
    deposer({url(sources() / "notes.txt"), url(sources() / "image.png")});
    // A web link is taken over the window, but it imports nothing.
    QMimeData lien;
    lien.setUrls({QUrl(QStringLiteral("https://exemple.org/son.mp3"))});
    QDragEnterEvent entree(QPoint(1, 1), Qt::CopyAction, &lien, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.get(), &entree);
    EXPECT_TRUE(entree.isAccepted());
    EXPECT_TRUE(deposer({QUrl(QStringLiteral("https://exemple.org/son.mp3"))}));
    // Data without any URL is refused on entry, unlike the web link above.
    QMimeData texte;
    texte.setText(QStringLiteral("du texte"));
    QDragEnterEvent refuse(QPoint(1, 1), Qt::CopyAction, &texte, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f.get(), &refuse);
    EXPECT_FALSE(refuse.isAccepted());

    EXPECT_TRUE(page.ouverts.empty());
    // One line comes from the drop of the two files and one from the drop of the link; the two
    // entries sent without a drop write nothing.
    EXPECT_EQ(lignes(t("imp_rien")), 2);
}

TEST_F(Import, UneCategorieTapeeDansUneAutreCasseEstCelleQuiExiste) {
    ecrire_fichier(sources() / "n.wav", "x");
    // The spaces around the name and its lower case must both be ignored to reach the existing
    // Musique.
    repondre(" musique ");
    deposer({url(sources() / "n.wav")});
    EXPECT_EQ(page.import_recu->defaut, QStringLiteral("Alpha")) << "the category shown";
    EXPECT_EQ(fichiers(audio() / "Musique"), (std::vector<std::string>{"m.wav", "n.wav"}));
    // This check needs a file system that tells upper from lower case; on another one "musique"
    // would find Musique.
    EXPECT_FALSE(fs::exists(audio() / "musique"));
    EXPECT_EQ(f->bib->categories, (std::vector<std::string>{"Alpha", "Musique"}));
    EXPECT_EQ(f->vue, std::string("Musique"));
}

TEST_F(Import, UnNomPrisDonneLeNomLibreSuivantSansRienEcraser) {
    ecrire_fichier(audio() / "Alpha" / "a (2).wav", "deuxième");
    ecrire_fichier(audio() / "Alpha" / "Femme" / "a.wav", "femme");
    // The two files were added behind the window's back, so the library is scanned again before
    // the import.
    f->apres_scan(f->bib->scanner(), true);
    ecrire_fichier(sources() / "a.wav", "nouveau");
    repondre("Alpha");
    // In Alpha both a.wav and a (2).wav are taken, so this copy becomes a (3).wav.
    f->importer_chemins({sources() / "a.wav"});
    repondre("Alpha", QStringLiteral("F"));
    // The tag F sends the copy to Alpha/Femme, where only a.wav is taken: the number is counted
    // per folder and gives a (2).wav.
    f->importer_chemins({sources() / "a.wav"});
    EXPECT_EQ(fichiers(audio() / "Alpha"),
              (std::vector<std::string>{"Femme/a (2).wav", "Femme/a.wav", "a (2).wav", "a (3).wav", "a.wav"}));
    // The list of names would look the same after an overwrite; the different contents show that
    // each file kept its own bytes.
    EXPECT_EQ(lire_fichier(audio() / "Alpha" / "a.wav"), "x");
    EXPECT_EQ(lire_fichier(audio() / "Alpha" / "a (2).wav"), "deuxième");
    EXPECT_EQ(lire_fichier(audio() / "Alpha" / "a (3).wav"), "nouveau");
    EXPECT_EQ(lire_fichier(audio() / "Alpha" / "Femme" / "a.wav"), "femme");
    EXPECT_EQ(f->bib->sons.trouver("Alpha/Femme/a (2).wav")->genre, std::string("F"));
}

TEST_F(Import, LeBoutonEtLeMenuDeCategorieProposentLeurCategorieEtAnnulerNeFaitRien) {
    ecrire_fichier(sources() / "un.flac", "x");
    ecrire_fichier(sources() / "A" / "deux.mp3", "x");
    ecrire_fichier(sources() / "B" / "trois.mp3", "x");
    // The file chooser cancelled: nothing.
    f->ajouter_sons("Musique");
    // The only thing opened is the file chooser: with no file chosen, the import dialog is not
    // asked.
    EXPECT_EQ(page.ouverts, std::vector<std::string>{"fichiers"});
    // From the category's menu: that category, whatever the view.
    page.fichiers = {QString::fromStdString((sources() / "un.flac").string())};
    f->ajouter_sons("Musique");
    // Alpha is still the view shown, so this value can only come from the argument of
    // ajouter_sons.
    EXPECT_EQ(page.import_recu->defaut, QStringLiteral("Musique"));
    EXPECT_TRUE(fichiers(audio() / "Musique") == std::vector<std::string>{"m.wav"}) << "the dialog was cancelled";
    // Two folders name no category: the category shown, else the first one.
    f->importer_chemins({sources() / "A", sources() / "B"});
    EXPECT_EQ(page.import_recu->nb, 2);
    EXPECT_EQ(page.import_recu->defaut, QStringLiteral("Alpha"));
    // The favourites view is not a category, so the proposal falls back to the first one, which is
    // Alpha again.
    f->choisir_vue(std::string(tam_library::FAV));
    f->importer_chemins({sources() / "A", sources() / "B"});
    EXPECT_EQ(page.import_recu->defaut, QStringLiteral("Alpha"));
    // An answer that cleans to nothing imports nothing.
    repondre("..");
    f->importer_chemins({sources() / "A"});
    EXPECT_EQ(f->bib->categories, (std::vector<std::string>{"Alpha", "Musique"}));
    EXPECT_EQ(lignes(t("imp_resultat", 1, "..")), 0);
}

// A file manager that offers a move deletes its original once the drop is taken as a move: the
// window takes every outside drop as a copy, and refuses a source that offers no copy at all.
TEST_F(Import, UnDepotOffertEnDeplacementEstPrisEnCopieEtUnDeplacementSeulEstRefuse) {
    struct Cas {
        const char* nom;
        Qt::DropActions offertes;
        bool pris;
    };
    const Cas cas[] = {
        {"copie ou déplacement, déplacement proposé", Qt::CopyAction | Qt::MoveAction, true},
        {"déplacement seul", Qt::MoveAction, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A fresh page drops the previous case's record, which would otherwise satisfy
        // has_value(). It must come before repondre, since it drops the answer too.
        page = ScriptPage{};
        ecrire_fichier(sources() / "k.wav", "x");
        repondre("Alpha");
        QMimeData donnees;
        donnees.setUrls({url(sources() / "k.wav")});
        // Shift asks for a move, as a file manager's drag does by default.
        QDragEnterEvent entree(QPoint(10, 10), c.offertes, &donnees, Qt::LeftButton, Qt::ShiftModifier);
        // If Qt proposed a copy here, the case would pass without testing how a proposed move is
        // handled.
        ASSERT_EQ(entree.proposedAction(), Qt::MoveAction);
        QCoreApplication::sendEvent(f.get(), &entree);
        QDragMoveEvent survol(QPoint(12, 12), c.offertes, &donnees, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(f.get(), &survol);
        QDropEvent depot(QPointF(12, 12), c.offertes, &donnees, Qt::LeftButton, Qt::ShiftModifier);
        QCoreApplication::sendEvent(f.get(), &depot);
        // The drop is sent even after a refused entry, so the entry, move and drop handlers each
        // have to decide by themselves.
        for (QDropEvent* e : std::initializer_list<QDropEvent*>{&entree, &survol, &depot}) {
            EXPECT_EQ(e->isAccepted(), c.pris);
            if (c.pris) {
                EXPECT_EQ(e->dropAction(), Qt::CopyAction);
            }
        }
        EXPECT_EQ(page.import_recu.has_value(), c.pris);
        EXPECT_TRUE(fs::exists(sources() / "k.wav"));
    }
    // Only the accepted case may have copied: a second import of k.wav would have added k (2).wav.
    EXPECT_EQ(fichiers(audio() / "Alpha"), (std::vector<std::string>{"a.wav", "k.wav"}));
}

TEST_F(Import, LesFichiersCachesNeSontPasComptesEtSontNommesEnUneLigne) {
    ecrire_fichier(sources() / "Klaxons" / "k1.mp3", "x");
    ecrire_fichier(sources() / "Klaxons" / ".intro.wav", "x");
    // k2.mp3 has a plain name but lies in a hidden folder, and that is enough to leave it out.
    ecrire_fichier(sources() / "Klaxons" / ".cache" / "k2.mp3", "x");
    repondre("Klaxons");
    deposer({url(sources() / "Klaxons")});
    ASSERT_TRUE(page.import_recu);
    EXPECT_EQ(page.import_recu->nb, 1);
    EXPECT_EQ(fichiers(audio() / "Klaxons"), (std::vector<std::string>{"k1.mp3"}));
    const auto m = messages(*f);
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[1], t("imp_resultat", 1, "Klaxons"));
    // The hidden files share one line, which names them from the dropped folder down and not by
    // their full path.
    EXPECT_EQ(m[0], t("imp_caches", QStringLiteral("Klaxons/.intro.wav, Klaxons/.cache/k2.mp3")));

    // Only hidden files: nothing to ask, the line says why.
    page = ScriptPage{};
    ecrire_fichier(sources() / ".seul.mp3", "x");
    deposer({url(sources() / ".seul.mp3")});
    EXPECT_TRUE(page.ouverts.empty());
    EXPECT_EQ(messages(*f)[0], t("imp_caches", QStringLiteral(".seul.mp3")));
}

TEST_F(Import, UnCheminDeposeQuiNExistePlusEstUneLigneDErreurSansDialogueNiDossier) {
    const fs::path absent = sources() / "Parti";
    // The answer is ready on purpose: if the dialog did open, the import would go on and the
    // checks below would catch it.
    repondre("Parti");
    const std::size_t avant = f->journal.size();
    deposer({url(absent), url(sources() / "parti.mp3")});
    EXPECT_TRUE(page.ouverts.empty());
    EXPECT_FALSE(fs::exists(audio() / "Parti"));
    EXPECT_EQ(lignes(t("imp_resultat", 0, "Parti")), 0);
    // Exactly one line per missing path and no result line; the size is asserted first because the
    // next checks index the messages.
    ASSERT_EQ(f->journal.size(), avant + 2);
    const auto m = messages(*f);
    // The newest line comes first, so the path dropped first is at index 1.
    EXPECT_EQ(m[1], QStringLiteral("⚠ ") + t("imp_illisible", QString::fromStdString(absent.string())));
    EXPECT_EQ(m[0], QStringLiteral("⚠ ") + t("imp_illisible", QString::fromStdString((sources() / "parti.mp3").string())));
}

} // namespace
