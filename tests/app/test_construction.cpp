// The construction of the main window on a stream layer of the test's own: its first state, the
// window size rules, settings of the wrong kind, an audio folder that cannot be made, the
// settings page on an engine error and the first-run help 600 ms later.
#include "tests/app/fixture_fenetre.h"

#include "config/reglages.h"
#include "library/constantes.h"
#include "tests/outils/droits_ordinaires.h"
#include "tests/outils/processus_termine.h"

#include <QElapsedTimer>

using tambrel::Fenetre;
using tam_i18n::t;
using namespace tam_tests;

namespace {

using Construction = FixtureFenetre;

TEST_F(Construction, AvecUnCableEtUnMicroLAudioDemarreSurLaPageSoundboardEtLaVueRoue) {
    // The devices must exist before the window is built, because the constructor itself starts the
    // engine. This test writes no settings, so the values checked below are the defaults.
    appareils_standard();
    auto f = std::make_unique<Fenetre>();

    EXPECT_TRUE(f->moteur->en_marche());
    EXPECT_FALSE(f->moteur->erreur);
    EXPECT_EQ(f->micro_nom, "Micro test");
    EXPECT_EQ(f->sortie_nom, "CABLE Input");
    EXPECT_EQ(f->casque_nom, "Casque test");
    EXPECT_TRUE(a_ecrit(*f, t("audio_demarre", 30)));
    EXPECT_EQ(f->page_courante, 0);
    EXPECT_EQ(f->vue, std::string(tam_library::ROUE));
    EXPECT_EQ(f->tri, "az");
    EXPECT_EQ(f->genre, std::string("H"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Tambrel 1.0.1"));
    EXPECT_TRUE(f->acceptDrops());
    // The constructor only prepares the window; showing it is left to the caller.
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(f->timer_ui->isActive());
    EXPECT_EQ(f->timer_ui->interval(), 33);
    EXPECT_EQ(f->timer_surveillance->interval(), 2000);
    // No save is pending: opening with defaults does not count as a change to write.
    EXPECT_FALSE(f->timer_save->isActive());
    EXPECT_EQ(f->raccourcis, nullptr);  // no keyboard service in this test
    EXPECT_EQ(f->moteur->blocksize, 256);
    EXPECT_DOUBLE_EQ(f->moteur->gain_sons.load(), 0.8);
    EXPECT_DOUBLE_EQ(f->moteur->gain_micro.load(), 1.0);
    EXPECT_DOUBLE_EQ(f->moteur->gain_retour.load(), 0.7);
}

TEST_F(Construction, LesReglagesDeLaVueEtDeLaFenetreSontLusSansValiderLeTri) {
    appareils_standard();
    // An unknown sort is kept as it stands, unlike a genre of another kind or value, which falls
    // back to "H" in the loop below.
    reglages({{"tri", "n'importe"}, {"genre", "F"}, {"vue", "POLICE"}, {"dessus", true}});
    auto f = std::make_unique<Fenetre>();
    EXPECT_EQ(f->tri, "n'importe");
    EXPECT_EQ(f->genre, std::string("F"));
    // The soundboard opens on the wheel; the stored view stays until the next save rewrites it.
    EXPECT_EQ(f->vue, std::string(tam_library::ROUE));
    EXPECT_EQ(f->cfg["vue"], "POLICE");
    EXPECT_TRUE(f->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    for (const tam_config::Reglages& g : {tam_config::Reglages("X"), tam_config::Reglages(nullptr), tam_config::Reglages(3)}) {
        reglages({{"genre", g}});
        // The window is a temporary that is gone at the end of the statement, so each pass starts
        // a new one on the settings just written.
        EXPECT_EQ(std::make_unique<Fenetre>()->genre, std::string("H")) << g.dump();
    }
}

TEST_F(Construction, UnReglageMoteurDUnAutreGenreOuHorsLimitesPrendSaValeurParDefaut) {
    appareils_standard();
    struct Cas {
        tam_config::Reglages blocksize, master, gain_voix, retour;
        int bloc_attendu;
        double master_attendu;
    };
    // Text, zero and a negative block size all give 256, while 512 is kept and 1024.9 loses its
    // fraction to become 1024. For the master gain, text, an array and an infinite value give 0.8;
    // the whole number 1 is accepted as 1.0.
    const std::vector<Cas> cas = {
        {"grand", "fort", nullptr, true, 256, 0.8},
        {0, tam_config::Reglages::array(), "1.0", tam_config::Reglages::object(), 256, 0.8},
        {-512, 1e308 * 10, 2, 0.5, 256, 0.8},  // 1e308 × 10 is infinite: no number of the file
        {512, 0.25, 1.5, 0.4, 512, 0.25},
        {1024.9, 1, 1.0, 0.7, 1024, 1.0},
    };
    for (const Cas& c : cas) {
        tam_config::Reglages r = tam_config::Reglages::object();
        r["blocksize"] = c.blocksize;
        r["master"] = c.master;
        r["gain_voix"] = c.gain_voix;
        // No value is expected for gain_voix and retour. They vary so that the engine is seen to
        // start whatever they hold.
        r["retour"] = c.retour;
        reglages(r);
        auto f = std::make_unique<Fenetre>();
        EXPECT_EQ(f->moteur->blocksize, c.bloc_attendu) << r.dump();
        EXPECT_DOUBLE_EQ(f->moteur->gain_sons.load(), c.master_attendu) << r.dump();
        EXPECT_TRUE(f->moteur->en_marche()) << r.dump();
        // The map keeps what the file holds until the window itself writes the key.
        EXPECT_EQ(f->cfg["blocksize"], c.blocksize);
    }
}

TEST(TailleFenetre, SuitLaZoneDisponibleDeLEcranPrincipal) {
    struct Cas {
        std::optional<QRect> zone;
        QSize minimum, taille;
    };
    // The rows follow one rule for each side. The minimum is 1040 × 680 if the area has 16 more in
    // width and 40 more in height, otherwise the area less 40 or 60. The size is 1180 × 760, cut
    // to the area less 40 × 60 but never under the minimum. So 1280 × 720 gives a height of 680,
    // not 660, and one pixel less, 719, gives 659.
    const std::vector<Cas> cas = {
        {std::nullopt, {1040, 680}, {1180, 760}},
        {QRect(0, 0, 1024, 600), {984, 540}, {984, 540}},
        {QRect(0, 0, 1920, 1040), {1040, 680}, {1180, 760}},
        {QRect(100, 0, 1100, 700), {1040, 640}, {1060, 640}},
        // The whole minimum where the area holds it with a frame around it.
        {QRect(0, 0, 1280, 720), {1040, 680}, {1180, 680}},
        {QRect(0, 0, 1366, 768), {1040, 680}, {1180, 708}},
        {QRect(0, 0, 1280, 719), {1040, 659}, {1180, 659}},
        {QRect(0, 0, 1056, 800), {1040, 680}, {1040, 740}},
        {QRect(0, 0, 1055, 800), {1015, 680}, {1015, 740}},
        // A 3840 × 2160 screen at scale 2.
        {QRect(0, 0, 1920, 1080), {1040, 680}, {1180, 760}},
    };
    for (const Cas& c : cas) {
        const auto r = tambrel::taille_fenetre(c.zone);
        EXPECT_EQ(r.minimum, c.minimum);
        EXPECT_EQ(r.taille, c.taille);
    }
}

TEST_F(Construction, UnDossierAudioImpossibleLaisseUneBibliothequeVideEtUnAvertissement) {
    appareils_standard();
    // Files where the folders would go: not even the fallback in the data folder can be made.
    ecrire_fichier(home() / "Documents", "");
    ecrire_fichier(tam_config::DATA() / "Audio", "");
    auto f = std::make_unique<Fenetre>();
    EXPECT_TRUE(f->bib->sons.empty());
    // The library still points at the fallback folder although that one could not be made either.
    EXPECT_EQ(f->bib->racine, tam_config::DATA() / "Audio");
    // Stops the test here if the log is shorter, since the lines below index into it.
    ASSERT_EQ(f->journal.size(), 3u);
    // Only the beginning is compared, up to the opening bracket; what follows it is left free. The
    // newest message comes first, so [1] was written after [2]: the usual folder is given up, then
    // the fallback fails too.
    EXPECT_TRUE(messages(*f)[1].startsWith(QStringLiteral("⚠ ") +
                                            t("err_audio_dossier", (tam_config::DATA() / "Audio").string() + " (")))
        << messages(*f)[1].toStdString();
    // The reason is "not a directory" because Documents, on the way to the audio folder, is a
    // plain file.
    EXPECT_EQ(messages(*f)[2], QStringLiteral("⚠ ") + t("dossier_audio_inutilisable", audio(),
                                                        std::make_error_code(std::errc::not_a_directory).message(),
                                                        tam_config::DATA() / "Audio"));
    EXPECT_TRUE(f->moteur->en_marche());
}

TEST_F(Construction, UnDossierAudioEnLectureSeuleEstNommeAvecSaRaisonDansLActiviteEtSurLaPageVide) {
    appareils_standard();
    son("POLICE/Sirene.ogg");
    // Read only as a read-only mount is for an ordinary user (the tests may run as root).
    fs::permissions(audio(), fs::perms::owner_read | fs::perms::owner_exec);
    std::unique_ptr<Fenetre> f;
    {
        // The ordinary rights last only while the window is built, since root would ignore the
        // missing write permission. The block ends before the permissions are put back.
        DroitsOrdinaires droits;
        f = std::make_unique<Fenetre>();
    }
    // Writable again from here, yet the page must still give the reason found at the start: it is
    // remembered, not tested anew when the view changes.
    fs::permissions(audio(), fs::perms::owner_all);
    const fs::path secours = tam_config::DATA() / "Audio";
    const std::string raison = std::make_error_code(std::errc::permission_denied).message();
    EXPECT_EQ(f->bib->racine, secours);
    EXPECT_TRUE(a_ecrit(*f, QStringLiteral("⚠ ") + t("dossier_audio_inutilisable", audio(), raison, secours)));
    // The page out of the wheel view, where the window opens.
    f->choisir_vue(std::string(tam_library::FAV));
    ASSERT_TRUE(f->grille);
    EXPECT_EQ(f->grille->message(), t("vide_dossier_inutilisable", audio(), raison, secours));

    // Another folder picked in the settings is the user's own: its empty page is the ordinary one.
    fs::create_directories(tmp / "autre");
    // Choosing a folder clears the remembered reason, so an empty library gets the plain message
    // again.
    f->utiliser_dossier_audio(QString::fromStdString((tmp / "autre").string()));
    EXPECT_EQ(f->grille->message(), t("vide_biblio"));
}

TEST_F(Construction, UnDossierQuiNePeutEtreLuNEmpechePasLaFenetreDeSOuvrirAvecLeResteDeLaBibliotheque) {
    appareils_standard();
    // Declared before the window, so the folder behind the link lasts as long as the window that
    // scans it.
    const ProcessusTermine termine;
    son("POLICE/Sirene.ogg");
    son("EMS/Bip.ogg");
    fs::create_directories(audio() / "POLICE");
    // The link sits inside a category that also has a good sound, so the scan must skip this one
    // entry and still keep its neighbour.
    fs::create_directory_symlink(termine.dossier_illisible(), audio() / "POLICE" / "proc");
    // The skipped folder is reported on the standard output, not in the window's log, so the
    // output is captured around the construction.
    testing::internal::CaptureStdout();
    std::unique_ptr<Fenetre> f;
    EXPECT_NO_THROW(f = std::make_unique<Fenetre>());
    const std::string sortie = testing::internal::GetCapturedStdout();
    // EXPECT_NO_THROW lets the test go on after an exception, and f would then be null.
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->bib->sons.trouver("POLICE/Sirene.ogg"));
    EXPECT_TRUE(f->bib->sons.trouver("EMS/Bip.ogg"));
    EXPECT_NE(sortie.find((audio() / "POLICE" / "proc").string()), std::string::npos) << sortie;
}

TEST_F(Construction, UnDossierAudioSurUnDisqueAbsentResteDansLesReglagesEtRevientQuandIlEstLa) {
    appareils_standard();
    // Not created yet: a path whose parent is missing too stands for a drive that is not plugged
    // in.
    const fs::path disque = tmp / "disque" / "Sons";
    const std::string absent = std::make_error_code(std::errc::no_such_file_or_directory).message();
    ecrire_fichier(programme() / "Audio" / "POLICE" / "Sirene.ogg", "x");
    tam_config::Reglages cfg = tam_config::DEFAUT();
    cfg["dossier_audio"] = disque.string();
    // Marks the folder as the user's own choice, together with the path above.
    cfg["dossier_audio_perso"] = true;
    reglages(cfg);
    {
        // A start without the drive: the default folder for this run, with a warning.
        auto f = std::make_unique<Fenetre>();
        EXPECT_EQ(f->bib->racine, audio());
        EXPECT_TRUE(a_ecrit(*f, QStringLiteral("⚠ ") + t("dossier_audio_inutilisable", disque, absent, audio())));
        // The base sounds are not copied into the substitute folder. They are copied to the drive
        // at the next start, checked at the end of this test.
        EXPECT_FALSE(fs::exists(audio() / "POLICE" / "Sirene.ogg"));
        // Saving while the default folder is in use must write the stored path back, otherwise one
        // start without the drive would lose the user's choice.
        f->sauver();
        EXPECT_EQ(fichier_reglages()["dossier_audio"], disque.string());
        EXPECT_EQ(fichier_reglages()["dossier_audio_perso"], true);
    }
    // The drive is back: the next start uses it, without a warning.
    fs::create_directories(disque);
    auto f = std::make_unique<Fenetre>();
    EXPECT_EQ(f->bib->racine, disque);
    EXPECT_TRUE(fs::exists(disque / "POLICE" / "Sirene.ogg"));
    EXPECT_FALSE(a_ecrit(*f, QStringLiteral("⚠ ") + t("dossier_audio_inutilisable", disque, absent, audio())));
}

TEST_F(Construction, UnPremierDemarrageCopieLePackDeBaseUneFoisEtLeDit) {
    appareils_standard();
    ecrire_fichier(programme() / "Audio" / "POLICE" / "Sirene.ogg", "x");
    ecrire_fichier(programme() / "Audio" / "EMS" / "Bip.ogg", "x");
    {
        auto f = std::make_unique<Fenetre>();
        EXPECT_TRUE(a_ecrit(*f, t("pack_copie", 2, audio())));
        EXPECT_EQ(f->bib->sons.size(), 2u);
        // Puts this run's settings on disk for the second window to read.
        f->sauver();
    }
    auto f = std::make_unique<Fenetre>();
    // Looks for a piece of the French text instead of the full message, so a line with any number
    // of copied sounds would be caught.
    for (const QString& m : messages(*f)) EXPECT_FALSE(m.contains(QStringLiteral("son(s) de base"))) << m.toStdString();
}

TEST_F(Construction, LesSonsDeLAncienneListeSontReprisAvantLePremierScanEtLeJournalLeDit) {
    appareils_standard();
    const fs::path ancien = tmp / "vieux" / "klaxon.mp3";
    ecrire_fichier(ancien, "K");
    tam_config::Reglages r = tam_config::Reglages::object();
    // One record of the old format: a file outside the audio folder and its category. "klaxon.mp3"
    // with "Rue" becomes the key "Rue/klaxon.mp3".
    r["sons"] = tam_config::Reglages::array({{{"fichier", ancien.string()}, {"categorie", "Rue"}}});
    reglages(r);
    auto f = std::make_unique<Fenetre>();
    EXPECT_TRUE(a_ecrit(*f, t("migration", 1)));
    EXPECT_TRUE(f->bib->sons.contient("Rue/klaxon.mp3"));
}

TEST_F(Construction, UneErreurDuMoteurOuvreLesReglagesEtLAssistantVient600msPlusTard) {
    couche.ajouter("Micro test", jack, 1, 0);  // no cable
    // The scripted dialogs must be in place before the window exists, as the first-run help opens
    // by itself later.
    dialogues_scriptes();
    QElapsedTimer depuis;
    depuis.start();
    auto f = std::make_unique<Fenetre>();
    // Measured when the constructor returns, to compare the delay from that point on.
    const qint64 construite = depuis.elapsed();

    EXPECT_FALSE(f->moteur->en_marche());
    EXPECT_EQ(f->page_courante, 1);
    EXPECT_TRUE(a_ecrit(*f, t("err_no_cable")));
    // Nothing may open during the construction; the two dialogs come later, while the test waits.
    EXPECT_TRUE(script.ouverts.empty());
    ASSERT_TRUE(attendre([&] { return script.ouverts.size() == 2; }));
    // 550 and not 600: the delay starts inside the constructor, before the moment measured, so
    // less than 600 ms can be left after it.
    EXPECT_GE(depuis.elapsed() - construite, 550);
    // The order counts too: the cable help comes first, then the talk key.
    EXPECT_EQ(script.ouverts, (std::vector<std::string>{"cable", "ptt"}));
}

} // namespace
