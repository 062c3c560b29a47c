// The folder watch, on the machine's real inotify: what changes on disk appears without a click,
// a burst gives one rescan, new category folders are watched from then on, the view shown falls
// back when its folder goes; the folders watched and their limit; the kernel's limits met with
// the poll and one line; logo pictures that change alone; the activity lines of a rescan.
#include "tests/app/fixture_page.h"

#include "app/soundboard/surveillance_dossier.h"
#include "config/dossiers.h"
#include "icons/logos.h"
#include "library/constantes.h"

#include <QImage>

#include <set>

using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

class Veille : public FixturePage {
protected:
    void SetUp() override {
        for (const char* s : {"Alpha/a.wav", "Beta/b.wav", "Gamma/Homme/g.wav"}) son(s);
        fs::create_directories(audio() / "Alpha" / "Femme");
    }
    // The window on that folder, the category Alpha shown, the poll stopped unless asked for.
    void ouvrir_veille(bool sondage = false) {
        ouvrir();
        f->choisir_vue("Alpha");
        if (!sondage) f->timer_poll->stop();
    }
    bool montre(const std::string& cle) const {
        const auto m = montres();
        return std::find(m.begin(), m.end(), cle) != m.end();
    }
    // The activity lines that report a library update.
    std::vector<QString> mises_a_jour() const {
        std::vector<QString> l;
        const QString debut = t("lib_maj").section(u'{', 0, 0);
        for (const QString& m : messages(*f))
            if (m.startsWith(debut)) l.push_back(m);
        return l;
    }
    std::set<QString> surveilles() const {
        const QStringList d = f->watcher->directories();
        return {d.begin(), d.end()};
    }
    QString dossier(const fs::path& relatif = {}) const {
        return QString::fromStdString((relatif.empty() ? audio() : audio() / relatif).string());
    }
};

TEST_F(Veille, UnFichierCreeSurLeDisqueApparaitSansClic) {
    ouvrir_veille();
    EXPECT_EQ(f->timer_poll->interval(), 8000);
    son("Alpha/nouveau.wav");
    EXPECT_TRUE(attendre([&] { return montre("Alpha/nouveau.wav"); }));
    EXPECT_EQ(mises_a_jour(), std::vector<QString>{t("lib_maj", 1, 0)});
    EXPECT_EQ(f->boutons_onglets.at("Alpha")->text(), QStringLiteral(" Alpha  ·  2"));
}

TEST_F(Veille, UneRafaleDeFichiersNeDonneQuUnSeulNouveauScan) {
    ouvrir_veille();
    // Forty files in eight steps, the event loop running between them: the watch reports them as
    // they come, and the rescan waits for 400 ms without news.
    for (int pas = 0; pas < 8; ++pas) {
        for (int i = 0; i < 5; ++i) son("Alpha/rafale " + std::to_string(pas * 5 + i) + ".wav");
        patienter(20);
    }
    ASSERT_TRUE(attendre([&] { return !mises_a_jour().empty(); }));
    patienter(1000);
    EXPECT_EQ(mises_a_jour(), std::vector<QString>{t("lib_maj", 40, 0)});
    EXPECT_EQ(montres().size(), 41u);
}

TEST_F(Veille, LeSondageAttendLaFinDUneRafale) {
    ouvrir_veille(true);
    f->planifier_scan(QString());
    son("Alpha/pendant.wav");
    f->_sonder_dossier();
    EXPECT_TRUE(mises_a_jour().empty()) << "the rescan waiting for the burst's end comes alone";
    EXPECT_TRUE(f->timer_scan->isActive());
    ASSERT_TRUE(attendre([&] { return !mises_a_jour().empty(); }));
    f->_sonder_dossier();
    EXPECT_EQ(mises_a_jour(), std::vector<QString>{t("lib_maj", 1, 0)});
}

TEST_F(Veille, UneNouvelleCategorieApparaitEtEstSurveilleeDesLors) {
    ouvrir_veille();
    fs::create_directories(audio() / "Delta");
    ASSERT_TRUE(attendre([&] { return f->boutons_onglets.count("Delta") != 0; }));
    EXPECT_EQ(messages(*f).front(), t("lib_cat", "Delta"));
    EXPECT_TRUE(mises_a_jour().empty()) << "no sound came or went";
    EXPECT_TRUE(surveilles().count(dossier("Delta")));
    son("Delta/d.wav");
    EXPECT_TRUE(attendre([&] { return f->boutons_onglets.at("Delta")->text() == QStringLiteral(" Delta  ·  1"); }));
}

TEST_F(Veille, LaCategorieMontreeQuiDisparaitDuDisqueLaisseLaPremiereALaPlace) {
    ouvrir_veille();
    f->choisir_vue("Beta");
    fs::remove_all(audio() / "Beta");
    ASSERT_TRUE(attendre([&] { return f->vue == std::string("Alpha"); }));
    EXPECT_EQ(f->boutons_onglets.count("Beta"), 0u);
    EXPECT_TRUE(f->boutons_onglets.at("Alpha")->isChecked());
    EXPECT_EQ(montres(), std::vector<std::string>{"Alpha/a.wav"});
    const auto m = messages(*f);
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[0], t("lib_cat_sup", "Beta"));
    EXPECT_EQ(m[1], t("lib_maj", 0, 1));
    EXPECT_FALSE(surveilles().count(dossier("Beta")));
    EXPECT_TRUE(f->timer_save->isActive());
}

// A sound renamed or moved in the file manager keeps its settings, and the activity log names it
// with its old and new names, even when its file was rewritten since the last save.
TEST_F(Veille, UnSonRenommeSurLeDisqueEstNommeDansLActivite) {
    struct Cas {
        const char* de;
        const char* vers;
        bool reecrit;  // the file gets a new content first, which the rescan takes in
        QString ligne;
    };
    const std::vector<Cas> cas = {
        {"Alpha/a.wav", "Alpha/avant.wav", false, t("son_renomme", "a", "avant")},
        {"Alpha/avant.wav", "Beta/avant.wav", false, t("son_deplace", "avant", "Beta")},
        {"Beta/avant.wav", "Beta/après.wav", true, t("son_renomme", "avant", "après")},
    };
    ouvrir_veille();
    f->bib->sons.trouver("Alpha/a.wav")->definir_volume(1.5);
    f->sauver();
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.vers);
        if (c.reecrit) {
            // No save in between: the record keeps the signature of the old content.
            f->timer_save->stop();
            ecrire_fichier(audio() / c.de, "un autre son");
            f->rescanner();
            ASSERT_EQ(f->bib->sons.trouver(c.de)->taille, 12);
        }
        const std::size_t avant = f->journal.size();
        fs::rename(audio() / c.de, audio() / c.vers);
        ASSERT_TRUE(attendre([&] { return f->bib->sons.contient(c.vers); }));
        // Other lines may come meanwhile (the audio watch's own).
        const auto m = messages(*f);
        const std::vector<QString> nouvelles(m.begin(), m.end() - static_cast<std::ptrdiff_t>(avant));
        EXPECT_EQ(std::count(nouvelles.begin(), nouvelles.end(), c.ligne), 1);
        EXPECT_TRUE(mises_a_jour().empty());
        EXPECT_EQ(f->bib->sons.trouver(c.vers)->volume(), 1.5);
    }
}

TEST_F(Veille, OnSurveilleLaRacineLesCategoriesPuisLesDossiersDeSonsJusquA300) {
    // 400 folders that hold a sound, below a category whose own folder holds none.
    for (int i = 0; i < 400; ++i) son("Gros/d" + std::to_string(1000 + i) + "/s.wav");
    ouvrir_veille();
    std::vector<QString> attendus = {dossier(), dossier("Alpha"), dossier("Beta"), dossier("Gamma"), dossier("Gros"),
                                     dossier("Alpha")};
    attendus.pop_back();  // Alpha holds its sound directly: it comes once, at its first place
    attendus.push_back(dossier("Gamma/Homme"));
    for (int i = 0; attendus.size() < tambrel::LIMITE_SURVEILLANCE; ++i) attendus.push_back(dossier("Gros/d" + std::to_string(1000 + i)));
    EXPECT_EQ(tambrel::dossiers_a_surveiller(*f->bib, tambrel::LIMITE_SURVEILLANCE), attendus);
    EXPECT_EQ(surveilles(), std::set<QString>(attendus.begin(), attendus.end()));
    EXPECT_FALSE(surveilles().count(dossier("Alpha/Femme"))) << "a folder without a sound of its own";
    // A file in an unwatched folder comes with the poll.
    son("Gros/d1399/t.wav");
    son("Alpha/Femme/f.wav");
    f->timer_poll->start(20);
    EXPECT_TRUE(attendre([&] { return f->bib->sons.trouver("Gros/d1399/t.wav") && f->bib->sons.trouver("Alpha/Femme/f.wav"); }));
}

// The kernel's watch stands for a user whose inotify watches are used up after three folders.
int appels_veille = 0;
bool veille_de_trois(QFileSystemWatcher& w, const QString& d) {
    ++appels_veille;
    if (w.directories().size() >= 3) return false;
    return w.addPath(d);
}

TEST_F(Veille, AuBoutDesVeillesDuNoyauLeResteVientAuSondageAvecUneSeuleLigne) {
    tambrel::_ajouter_surveillance = &veille_de_trois;
    testing::internal::CaptureStdout();
    ouvrir_veille(true);
    EXPECT_EQ(surveilles(), (std::set<QString>{dossier(), dossier("Alpha"), dossier("Beta")}));
    const int appels = appels_veille;
    fs::create_directories(audio() / "Delta");
    f->apres_scan(f->bib->scanner());
    EXPECT_EQ(appels_veille, appels) << "no folder is offered again once the kernel said no";
    EXPECT_EQ(surveilles().size(), 3u);
    son("Gamma/Homme/g2.wav");
    f->timer_poll->start(20);
    EXPECT_TRUE(attendre([&] { return f->bib->sons.trouver("Gamma/Homme/g2.wav") != nullptr; }));
    const std::string sortie = testing::internal::GetCapturedStdout();
    std::size_t lignes = 0;
    for (std::size_t p = sortie.find("[!] Surveillance"); p != std::string::npos; p = sortie.find("[!] Surveillance", p + 1)) ++lignes;
    EXPECT_EQ(lignes, 1u) << sortie;
    EXPECT_NE(sortie.find("limitée à 3 dossiers"), std::string::npos) << sortie;
    tambrel::_ajouter_surveillance = [](QFileSystemWatcher& w, const QString& d) { return w.addPath(d); };
}

TEST_F(Veille, SansVeilleDuNoyauRienNEstSurveilleEtLeSondageSuitSeul) {
    tambrel::_veille_possible = [] { return false; };
    testing::internal::CaptureStdout();
    ouvrir_veille(true);
    EXPECT_TRUE(f->watcher->directories().isEmpty()) << "Qt would list every folder once a second";
    son("Alpha/b.wav");
    f->timer_poll->start(20);
    EXPECT_TRUE(attendre([&] { return montre("Alpha/b.wav"); }));
    EXPECT_TRUE(f->watcher->directories().isEmpty());
    const std::string sortie = testing::internal::GetCapturedStdout();
    EXPECT_NE(sortie.find("[!] Surveillance du dossier Audio impossible"), std::string::npos) << sortie;
    tambrel::_veille_possible = [] { return true; };
}

TEST_F(Veille, UnLogoQuiChangeSeulRedessineOngletsEtTuilesSansLigne) {
    ouvrir_veille();
    EXPECT_FALSE(f->logos_categories_changes()) << "the first look only takes note";
    tam_icons::_INDEX_LOGOS().t = 0.0;
    EXPECT_FALSE(f->logos_categories_changes());
    const std::size_t lignes = f->journal.size();
    const fs::path logo = tam_config::dossier_logos_utilisateur() / "Beta" / "_categorie.png";
    fs::create_directories(logo.parent_path());
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(logo.string())));
    tam_icons::_INDEX_LOGOS().t = 0.0;
    const auto liste = f->grille->items();
    f->rescanner();
    EXPECT_EQ(f->boutons_onglets.at("Beta")->iconSize(), QSize(42, 42));
    EXPECT_EQ(f->journal.size(), lignes);
    EXPECT_EQ(f->grille->items(), liste) << "the tiles are repainted, not rebuilt";
    EXPECT_FALSE(f->logos_categories_changes());
}

TEST_F(Veille, LesLignesDUnScanEtSonSilence) {
    ouvrir_veille();
    tam_library::ResumeScan r;
    r.ok = r.change = true;
    r.ajoutes = 2;
    r.cat_ajoutees = {"Un", "Deux"};
    r.cat_supprimees = {"Trois"};
    f->timer_save->stop();
    f->apres_scan(r, true);
    EXPECT_TRUE(f->timer_save->isActive());
    const std::size_t avant = f->journal.size();
    f->apres_scan(r);
    ASSERT_EQ(f->journal.size(), avant + 4);
    const auto m = messages(*f);
    EXPECT_EQ((std::vector<QString>(m.begin(), m.begin() + 4)),
              (std::vector<QString>{t("lib_cat_sup", "Trois"), t("lib_cat", "Deux"), t("lib_cat", "Un"), t("lib_maj", 2, 0)}));
    EXPECT_EQ(m[3], QStringLiteral("Bibliothèque mise à jour : +2 / −0"));
}

} // namespace
