// Saving (at once and debounced), the engine's error text, the activity log, the warning box of
// the first uncaught failure, opening the journal or a folder, the start-at-login box and the
// push-to-talk key setting.
#include "tests/app/fixture_fenetre.h"
#include "tests/audio/fichiers_son.h"

#include "app/application.h"
#include "config/journal.h"
#include "widgets/etat.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QTime>
#include <QTimer>
#include <QUrl>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <functional>

using tambrel::Fenetre;
using tam_i18n::t;
using namespace tam_tests;

namespace {

using Sauvegarde = FixtureFenetre;

// Closes the next message box when it opens and keeps its text.
struct BoiteFermee {
    // These three stay as they are until a box is caught, so `vue` still false after the tested
    // call means that no modal box was seen.
    QString texte;
    QString titre;
    bool vue = false;
    BoiteFermee() {
        // A modal box runs its own event loop inside the call that opened it, so the test's next
        // line cannot answer it. A timer still fires in that loop, which is why the watcher has to
        // be built before the call that opens the box.
        auto* minuteur = new QTimer(qApp);
        QObject::connect(minuteur, &QTimer::timeout, [this, minuteur] {
            // With no modal widget, or one that is not a message box, the cast gives null and the
            // timer simply tries again 10 ms later.
            if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texte = boite->text();
                titre = boite->windowTitle();
                vue = true;
                boite->done(0);
                // The timer goes with the first box it closes, so one instance answers one box. A
                // test that expects a second box declares a second instance.
                minuteur->deleteLater();
            }
        });
        minuteur->start(10);
    }
};

TEST_F(Sauvegarde, SauverEcritLEtatVivantDeLaFenetre) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    f->micro_nom = "Micro test";
    f->casque_nom.reset();
    f->moteur->gain_sons = 0.29;
    f->moteur->gain_micro = 1.25;
    f->moteur->gain_retour = 0.5;
    f->tri = "za";
    f->vue = "POLICE";
    f->genre = "F";
    son("POLICE/Sirene.ogg");
    // The file was made after the window was built, so the library must be scanned again before
    // `trouver`, whose result is dereferenced unchecked on the next line.
    f->bib->scanner();
    f->bib->sons.trouver("POLICE/Sirene.ogg")->favori = true;
    f->sauver();
    const auto r = fichier_reglages();
    EXPECT_EQ(r["micro"], "Micro test");
    // The test sets no output itself: this name was already in place once the window was built.
    EXPECT_EQ(r["sortie"], "CABLE Input");
    // A headset that was reset is written as null.
    EXPECT_TRUE(r["casque"].is_null());
    // 0.29 has no exact binary form, so this equality also catches a gain that lost digits through
    // a float. 1.25 and 0.5 are exact in both widths and would not show it.
    EXPECT_EQ(r["master"], 0.29);
    EXPECT_EQ(r["gain_voix"], 1.25);
    EXPECT_EQ(r["retour"], 0.5);
    EXPECT_EQ(r["tri"], "za");
    EXPECT_EQ(r["vue"], "POLICE");
    EXPECT_EQ(r["genre"], "F");
    EXPECT_EQ(r["meta"]["POLICE/Sirene.ogg"]["favori"], true);
}

TEST_F(Sauvegarde, TroisDemandesRapprocheesDonnentUneSeuleEcritureApresLaDerniere) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    // Building the window writes no settings. Without this, the checks in the loop could not tell
    // a debounced write from an earlier one.
    ASSERT_FALSE(fs::exists(tam_config::CONFIG()));
    QElapsedTimer chrono;
    chrono.start();
    qint64 derniere = 0;
    // The requests go out at about 0, 500 and 1000 ms, and each has to restart the wait. A delay
    // counted from the first would write at about 1500 ms, only 500 ms after the last request, and
    // fail the 1495 ms bound below.
    for (int i = 0; i < 3; ++i) {
        if (i > 0) patienter(500);
        derniere = chrono.elapsed();
        f->planifier_sauvegarde();
        EXPECT_FALSE(fs::exists(tam_config::CONFIG())) << i;
    }
    ASSERT_TRUE(attendre([] { return fs::exists(tam_config::CONFIG()); }));
    // Timers fire late on a loaded machine, never early.
    EXPECT_GE(chrono.elapsed() - derniere, 1495);
    // A save at once leaves a pending one running.
    fs::remove(tam_config::CONFIG());
    f->planifier_sauvegarde();
    // This writes the file at once. It is then removed, so only the request still pending from the
    // line before can bring it back.
    f->sauver();
    fs::remove(tam_config::CONFIG());
    ASSERT_TRUE(attendre([] { return fs::exists(tam_config::CONFIG()); }));
}

TEST_F(Sauvegarde, UneEcritureImpossibleEstDiteUneFoisDansLActiviteEtChaqueFoisAuJournal) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    // A folder where the temporary file would go: the write fails, whoever runs the test.
    fs::create_directories(tam_config::CONFIG().string() + ".tmp");
    // Two failures in a row: each must print its own line, while the activity log gets one line
    // for both. Capturing per attempt keeps the first line from being counted for the second.
    for (int essai = 0; essai < 2; ++essai) {
        testing::internal::CaptureStdout();
        f->sauver();
        const std::string sortie = testing::internal::GetCapturedStdout();
        // `rfind` with position 0 can only match at the start, so this is a "starts with" test.
        EXPECT_EQ(sortie.rfind("[!] Sauvegarde impossible : ", 0), 0u) << sortie;
        EXPECT_EQ(std::count(sortie.begin(), sortie.end(), '\n'), 1) << sortie;
    }
    const auto m = messages(*f);
    EXPECT_EQ(std::count_if(m.begin(), m.end(), [](const QString& l) { return l.startsWith(QStringLiteral("⚠ Sauvegarde impossible : ")); }),
              1);
    EXPECT_TRUE(f->_alerte_sauvegarde);
    // Memory keeps the changes: once the disk takes it, the next save writes them.
    f->tri = "recent";
    fs::remove_all(tam_config::CONFIG().string() + ".tmp");
    f->sauver();
    EXPECT_EQ(fichier_reglages()["tri"], "recent");
}

// The save boxes shown over the window now, their texts.
std::vector<QString> boites_ouvertes(const Fenetre& f) {
    std::vector<QString> textes;
    // The search goes through all descendants and also returns boxes already closed but not yet
    // deleted, hence the visibility test. A box without the window as an ancestor would not be
    // found.
    for (const QMessageBox* b : f.findChildren<QMessageBox*>())
        if (b->isVisible()) textes.push_back(b->text());
    return textes;
}

TEST_F(Sauvegarde, UneSauvegardeRateeEstDiteDansLaFenetreUneFoisPuisALaFermeture) {
    // Settings paths that no save can write: a link whose folder went (dotfiles moved), a loop of
    // links, a link to a device (a private node of what /dev/zero is), which is never written.
    struct Cas {
        const char* nom;
        std::function<bool()> preparer;
        // False for the dangling link alone: the start reports nothing there, and only the save
        // fails. The other two are reported from the start.
        bool dit_au_demarrage;  // the start already finds the file unusable
    };
    const fs::path ailleurs = tmp / "ailleurs";
    const fs::path& config = tam_config::CONFIG();
    const Cas cas[] = {
        {"lien pendant",
         [&] {
             // `parti` is never created, so the link leads into a missing folder and a save cannot
             // put a file at its target.
             fs::create_symlink(ailleurs / "parti" / "reglages.json", config);
             return true;
         },
         false},
        {"boucle de liens",
         [&] {
             // The two links name each other, so following either one never reaches a file.
             fs::create_symlink(config.string() + ".b", config);
             fs::create_symlink(config, config.string() + ".b");
             return true;
         },
         true},
        {"lien vers un périphérique",
         [&] {
             if (::mknod((ailleurs / "zero").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return false;
             fs::create_symlink(ailleurs / "zero", config);
             return true;
         },
         true},
    };
    appareils_standard();
    for (const Cas& c : cas) {
        // Removes the link left by the previous case, not what it points to, so the target folder
        // has to be emptied separately.
        fs::remove_all(config.parent_path());
        fs::remove_all(ailleurs);
        fs::create_directories(config.parent_path());
        fs::create_directories(ailleurs);
        // Making a device node needs rights that the account may lack. The preparer then returns
        // false and the test stops here instead of passing with a case untried.
        ASSERT_TRUE(c.preparer()) << c.nom;
        // The capture covers everything up to the close, because both the start and each failed
        // save may print. Only the boxes and the activity log are checked here.
        testing::internal::CaptureStdout();
        auto f = std::make_unique<Fenetre>();
        f->show();
        // Read after the construction, so it is what this window's start found, and not the
        // previous case's result.
        const auto raison = tam_config::reglages_inutilisables();
        EXPECT_EQ(raison.has_value(), c.dit_au_demarrage) << c.nom;
        if (raison) {
            EXPECT_TRUE(a_ecrit(*f, QStringLiteral("⚠ ") + t("reglages_inutilisables", *raison))) << c.nom;
        }

        f->sauver();
        QCoreApplication::processEvents();
        ASSERT_TRUE(f->_echec_sauvegarde) << c.nom;
        // Copied now because the same reason must appear in the first box and again in the closing
        // one, after another failed save.
        const QString erreur = QString::fromStdString(*f->_echec_sauvegarde);
        EXPECT_EQ(boites_ouvertes(*f), std::vector<QString>{t("err_sauvegarde_long", erreur)}) << c.nom;
        // This box does not hold up `sauver`, so the test closes it by hand. Left open, it would
        // still be listed after the second save and hide whether that save opened another.
        for (QMessageBox* b : f->findChildren<QMessageBox*>()) b->done(0);
        QCoreApplication::processEvents();
        f->tri = "za";
        // The settings changed and the write fails again, but the user has already been told: no
        // new box may appear.
        f->sauver();
        QCoreApplication::processEvents();
        EXPECT_TRUE(boites_ouvertes(*f).empty()) << c.nom;

        // The close says it before the window goes.
        BoiteFermee boite;
        // The closing box holds up `close` until it is answered, so the watcher must already be
        // running. It is created after the first box was dismissed, which leaves its single catch
        // for this one.
        f->close();
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(boite.vue) << c.nom;
        EXPECT_EQ(boite.texte, t("err_sauvegarde_fermeture", erreur)) << c.nom;
        // Writing a temporary file and renaming it over the link's target would replace the node
        // with a regular file. The node must still be a device, with no temporary file left beside
        // it.
        if (std::string(c.nom) == "lien vers un périphérique") {
            EXPECT_TRUE(fs::is_character_file(fs::symlink_status(ailleurs / "zero"))) << c.nom;
            EXPECT_FALSE(fs::exists(fs::symlink_status(ailleurs / "zero.tmp"))) << c.nom;
        }
    }
}

TEST_F(Sauvegarde, UneFermetureVoulueParLeProgrammeNeDemandeRien) {
    appareils_standard();
    fs::create_directories(tam_config::CONFIG().string() + ".tmp");
    auto f = std::make_unique<Fenetre>();
    f->show();
    testing::internal::CaptureStdout();
    BoiteFermee boite;
    // The save cannot succeed here either, as a folder takes the temporary file's place, but a
    // close asked for by the program must not wait for an answer.
    tambrel::fermer_fenetre(f.get());
    testing::internal::GetCapturedStdout();
    // Several ticks of the watcher's 10 ms timer, so that a box opened late would still be
    // noticed.
    patienter(50);
    EXPECT_FALSE(boite.vue);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(Sauvegarde, LeTexteDErreurDuMoteur) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    struct Cas {
        std::optional<tam_audio::ErreurMoteur> erreur;
        QString texte;
    };
    // The error's code picks the text, as "flux" gives `err_flux`, and its detail fills that text.
    // No error gives an empty string.
    const std::vector<Cas> cas = {
        {std::nullopt, QString()},
        {tam_audio::ErreurMoteur{"no_mic", ""}, t("err_no_mic")},
        {tam_audio::ErreurMoteur{"flux", "Invalid device"}, t("err_flux", "Invalid device")},
        {tam_audio::ErreurMoteur{"casque", "Device unavailable"}, t("err_casque", "Device unavailable")},
    };
    for (const Cas& c : cas) {
        f->moteur->erreur = c.erreur;
        EXPECT_EQ(f->texte_erreur(), c.texte);
    }
    // The table builds its expected texts with `t` too, so a translation that dropped the detail
    // would pass there. This checks that the detail really shows.
    EXPECT_TRUE(t("err_flux", "Invalid device").contains(QStringLiteral("Invalid device")));
}

TEST(Activite, UneLigneEstLHeureSurDeuxChiffresTroisBlancsPuisLeMessage) {
    // The seconds are cut, not rounded: 09:05:59 stays 09:05. The prefix is always 8 characters, 5
    // for the time and 3 blanks, and other tests skip it with `mid(8)`.
    EXPECT_EQ(tambrel::ligne_activite(QTime(9, 5, 59), QStringLiteral("Audio reconnecté")),
              QStringLiteral("09:05   Audio reconnecté"));
    EXPECT_EQ(tambrel::ligne_activite(QTime(23, 0), QStringLiteral("⚠ x")), QStringLiteral("23:00   ⚠ x"));
}

TEST(Activite, UneLigneResteUneLigneQuelsQueSoientLesCaracteresDeControleDUnNom) {
    // A run of control characters gives one blank, not one each: "\r\n" and "\n\n\t" both become a
    // single space, and a run at the end leaves a trailing one. U+2028, U+2029 and U+0085 count as
    // line breaks too. Of a terminal sequence only the escape character goes, so "[31m" stays in
    // the text.
    const std::pair<const char*, const char*> cas[] = {
        {"Son joué : ligne1\nligne2", "Son joué : ligne1 ligne2"},
        {"Son joué : a\r\nb", "Son joué : a b"},
        {"Son joué : a\n\n\tb\n", "Son joué : a b "},
        {"Son joué : a\u2028b\u2029c\u0085d", "Son joué : a b c d"},
        {"Son joué : a\x1b[31mb\x7f", "Son joué : a [31mb "},
        // Blanks, underscores and the other characters of a name are the name's own.
        {"Son joué : a  b_c\u00a0d 🚨", "Son joué : a  b_c\u00a0d 🚨"},
    };
    for (const auto& [message, montre] : cas)
        EXPECT_EQ(tambrel::ligne_activite(QTime(9, 5), QString::fromUtf8(message)),
                  QStringLiteral("09:05   ") + QString::fromUtf8(montre))
            << message;
}

TEST_F(Sauvegarde, UnSonDontLeNomPorteUnSautDeLigneDonneUneSeuleLigneDActivite) {
    appareils_standard();
    fs::create_directories(audio() / "Cat");
    // 9600 samples on two channels are 4800 frames, a tenth of a second at 48000 Hz. The file is
    // written before the window is built, so no further scan is needed to find it.
    ecrire_wav(audio() / "Cat" / "ligne1\nligne2.wav", 48000, 2, std::vector<std::int16_t>(9600, 8000));
    auto f = std::make_unique<Fenetre>();
    ASSERT_TRUE(f->liste_journal);
    // The construction may already have logged lines, so the test counts from here.
    const int lignes = f->liste_journal->count();
    const auto s = f->bib->sons.trouver("Cat/ligne1\nligne2.wav");
    ASSERT_TRUE(s);
    f->jouer(s);
    ASSERT_TRUE(attendre_echantillons(*f));
    ASSERT_EQ(f->liste_journal->count(), lignes + 1);
    // The shown list and `journal` both keep the newest line first, and must hold the same cleaned
    // text.
    EXPECT_EQ(f->liste_journal->item(0)->text(), f->journal.front());
    EXPECT_EQ(messages(*f).front(), t("joue", "ligne1 ligne2"));
}

TEST_F(Sauvegarde, LeJournalDActiviteGardeLesQuaranteLignesLesPlusRecentes) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    f->journal.clear();
    f->log(QStringLiteral("avant la liste"));
    QListWidget liste;
    // A list of the test's own takes the place of the page's, so its rows come from `log` alone.
    f->liste_journal = &liste;
    EXPECT_EQ(liste.count(), 0);  // the page fills its list from `journal` when it builds it
    // With the line logged before the list, 42 messages reach `journal` and 41 the list. Both keep
    // 40, from "41" down to "2": `journal` drops "avant la liste" and "1", the list drops "1".
    for (int i = 1; i <= 41; ++i) f->log(QString::number(i));
    ASSERT_EQ(f->journal.size(), 40u);
    ASSERT_EQ(liste.count(), 40);
    EXPECT_EQ(f->journal.front().mid(8), QStringLiteral("41"));
    EXPECT_EQ(f->journal.back().mid(8), QStringLiteral("2"));
    EXPECT_EQ(liste.item(0)->text(), f->journal.front());
    EXPECT_EQ(liste.item(39)->text().mid(8), QStringLiteral("2"));
}

TEST_F(Sauvegarde, UneErreurInattendueDonneUneLigneEtUneBoite) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    f->journal.clear();
    BoiteFermee boite;
    // The box carries the error's detail, while the activity line stays general. The call returns
    // only once the watcher has closed the box.
    f->alerte_erreur(QStringLiteral("runtime_error: oups"));
    EXPECT_TRUE(boite.vue);
    EXPECT_EQ(boite.titre, QStringLiteral("Tambrel"));
    EXPECT_EQ(boite.texte, t("err_inattendue_long", "runtime_error: oups"));
    EXPECT_EQ(messages(*f), std::vector<QString>{QStringLiteral("⚠ ") + t("err_inattendue")});
}

TEST_F(Sauvegarde, OuvrirUnDossierLeCreeEtUnFichierAbsentLeDitDansUneBoite) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    FauxProgrammes ouvreur;
    const fs::path dossier = tmp / "a" / "b";
    const QString chemin = QString::fromStdString(dossier.string());
    // Neither `a` nor `b` exists yet: the missing parents are created along with the folder.
    f->ouvrir_dans_explorateur(dossier);
    EXPECT_TRUE(fs::is_directory(dossier));
    EXPECT_EQ(chemins_ouverts(ouvreur, 1), std::vector<QString>{chemin});

    BoiteFermee boite;
    // The second argument says that the path is a file. A missing file is reported with the
    // system's reason and is not created, unlike a folder.
    f->ouvrir_dans_explorateur(tmp / "absent.txt", true);
    EXPECT_TRUE(boite.vue);
    EXPECT_EQ(boite.texte, QString::fromStdString((tmp / "absent.txt").string()) +
                               QStringLiteral("\n\nNo such file or directory"));
    // The folder opened again comes next: nothing was opened for the missing file.
    f->ouvrir_dans_explorateur(dossier);
    EXPECT_EQ(chemins_ouverts(ouvreur, 2), (std::vector<QString>{chemin, chemin}));

    // Without the desktop's opener, the box says so.
    ouvreur.retirer("xdg-open");
    // The search path is cut down to the fake programs' folder, otherwise an opener installed on
    // the machine would be found instead.
    Variable seul_chemin("PATH", ouvreur.bin().string());
    // The first watcher's timer ended with the box it closed, so this box needs a new one.
    BoiteFermee sans_ouvreur;
    f->ouvrir_dans_explorateur(dossier);
    EXPECT_TRUE(sans_ouvreur.vue);
    EXPECT_EQ(sans_ouvreur.texte, chemin + QStringLiteral("\n\n") + t("ouvrir_aucun_programme"));
}

TEST_F(Sauvegarde, LeJournalDErreursSOuvreEtSansLuiLeDossierDesDonnees) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    FauxProgrammes ouvreur;
    // With no journal installed there is no path to open, and `ouvrir_journal` falls back on the
    // data folder.
    ASSERT_FALSE(tam_journal::chemin());
    f->ouvrir_journal();
    EXPECT_EQ(chemins_ouverts(ouvreur, 1), std::vector<QString>{QString::fromStdString(tam_config::DATA().string())});

    tam_journal::installer(tam_config::DATA(), "test");
    const fs::path journal = *tam_journal::chemin();
    // The journal stays installed but its file is gone, so opening it must first write a file with
    // one line saying that no error was noted.
    fs::remove(journal);
    f->ouvrir_journal();
    const std::string contenu = lire_fichier(journal);
    EXPECT_EQ(std::count(contenu.begin(), contenu.end(), '\n'), 1);
    EXPECT_NE(contenu.find("] (journal ouvert : aucune erreur notée)\n"), std::string::npos) << contenu;
    ASSERT_EQ(chemins_ouverts(ouvreur, 2).size(), 2u);
    // The file exists this time, so it is opened as it is: a second "no error" line would change
    // its content.
    f->ouvrir_journal();
    EXPECT_EQ(lire_fichier(journal), contenu);
    // The list holds all openings since the start: index 0 is the data folder of the first call, 1
    // and 2 are the journal.
    const std::vector<QString> ouverts = chemins_ouverts(ouvreur, 3);
    ASSERT_EQ(ouverts.size(), 3u);
    EXPECT_EQ(ouverts[1], QString::fromStdString(journal.string()));
    EXPECT_EQ(ouverts[2], QString::fromStdString(journal.string()));
    // The journal belongs to the process and not to this window, so its capture is stopped here,
    // before other tests run.
    tam_journal::arreter_capture();
}

TEST_F(Sauvegarde, LeLancementALaConnexionDitSonEtatOuRemetLaCaseQuandIlEchoue) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    QCheckBox case_;
    f->chk_demarrage = &case_;
    f->journal.clear();
    f->sur_demarrage(true);
    EXPECT_EQ(messages(*f), std::vector<QString>{t("demarrage_on")});
    f->sur_demarrage(false);
    EXPECT_EQ(messages(*f).front(), t("demarrage_off"));

    // A file where the autostart folder must go: the desktop refuses the entry.
    fs::remove_all(home() / ".config" / "autostart");
    // A regular file holds the folder's name, so no entry can be created under it.
    ecrire_fichier(home() / ".config" / "autostart", "");
    f->journal.clear();
    // Ticked as a user's click would leave it, and before the counter is connected, so that this
    // change is not counted.
    case_.setChecked(true);
    int appels = 0;
    QObject::connect(&case_, &QCheckBox::toggled, [&] { ++appels; });
    BoiteFermee boite;
    testing::internal::CaptureStdout();
    f->sur_demarrage(true);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(boite.vue);
    EXPECT_EQ(boite.texte, t("demarrage_err"));
    EXPECT_FALSE(case_.isChecked());
    // The box goes back to unticked without emitting `toggled`. A signal here would look like the
    // user switching the option off.
    EXPECT_EQ(appels, 0);
    // The failure is told by the message box alone, with no line in the activity log.
    EXPECT_TRUE(f->journal.empty());
}

TEST_F(Sauvegarde, UneToucheCaptureeDevientLaToucheDuJeuEtEstEcriteAussitot) {
    appareils_standard();
    clavier_factice();
    auto f = std::make_unique<Fenetre>();
    // Only what the key settings do from here on (the construction hooks the wheel key).
    evenements.liste.clear();
    f->cfg["ptt"] = "g";
    // Stands for a key held down by the program at the moment the setting changes.
    f->ptt_enfonce = true;
    // Escape and an empty name both cancel: the capture ends, but the stored key and its held
    // state stay as they were. `capture` is set again on each pass because the previous one
    // cleared it.
    for (const char* annule : {"esc", ""}) {
        tam_widgets::ETAT.capture = true;
        f->ptt_recue(QString::fromUtf8(annule));
        EXPECT_FALSE(tam_widgets::ETAT.capture);
        EXPECT_EQ(f->cfg["ptt"], "g");
        EXPECT_TRUE(f->ptt_enfonce);
    }
    // A cancelled capture does not save, so the file read below can only come from the key
    // accepted next.
    EXPECT_FALSE(fs::exists(tam_config::CONFIG()));
    f->ptt_recue(QStringLiteral("ctrl+f"));
    // Read straight after the call with no wait, so the write cannot be the debounced one.
    EXPECT_EQ(fichier_reglages()["ptt"], "ctrl+f");
    // The held state belonged to "g". Keeping it after the change would leave the game with a key
    // that nothing releases.
    EXPECT_FALSE(f->ptt_enfonce);
    // The old key goes up before the new one is stored.
    EXPECT_EQ(evenements.lire(), std::vector<std::string>{"relacher g"});
}

} // namespace
