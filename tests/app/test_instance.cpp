// The single-instance guard in the test process: its name, the folder it accepts, a second copy
// that knocks, the wake-up of the first copy's window, and a socket that a crashed copy left.
#include "app/instance.h"
#include "tests/outils/dossier_temporaire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tambrel;
namespace fs = std::filesystem;

namespace {

// Plays both the first and the second copy of the guard in one process, by calling instance_unique
// again on the same private folder. The tests before the Garde fixture check the name and the
// choice of folder without any socket. In the Garde tests the first Instance has to stay alive
// while others knock, because it owns the server. Both sides share one thread, and the server
// notices a connection only while events are processed, so attendre turns the event loop until its
// condition holds or the time is up.
template <class F>
bool attendre(F condition, int ms = 5000) {
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

TEST(NomInstance, LesLettresEtChiffresDuNomDeLUtilisateur) {
    struct Cas {
        // An empty name and an absent one differ: the first gives "Tambrel-", the second
        // "Tambrel-user".
        std::optional<QString> utilisateur;
        QString nom;
    };
    // Letters and digits are meant in the Unicode sense, so é, Ю and ² stay while the hyphen, dot,
    // underscore and space go. 𝐀 takes two UTF-16 units, and a filter that looked at one unit at a
    // time would lose it.
    const std::vector<Cas> cas = {
        {QStringLiteral("jean dupont"), QStringLiteral("Tambrel-jeandupont")},
        {QStringLiteral("jean-luc.d_2"), QStringLiteral("Tambrel-jeanlucd2")},
        {QStringLiteral("élodie"), QStringLiteral("Tambrel-élodie")},
        {QStringLiteral("Юля²"), QStringLiteral("Tambrel-Юля²")},
        {QStringLiteral("𝐀b"), QStringLiteral("Tambrel-𝐀b")},  // outside the basic plane
        {QStringLiteral("._-@"), QStringLiteral("Tambrel-")},
        {QString(), QStringLiteral("Tambrel-")},
        {std::nullopt, QStringLiteral("Tambrel-user")},
    };
    for (const Cas& c : cas) EXPECT_EQ(nom_instance(c.utilisateur), c.nom) << c.nom.toStdString();
}

TEST(DossierInstance, SeulUnVraiDossierDeLUtilisateurFermeAuxAutres) {
    tam_tests::DossierTemporaire tmp;
    const fs::path ouvert = tmp / "ouvert";
    const fs::path prive = tmp / "prive";
    fs::create_directories(ouvert);
    fs::create_directories(prive);
    ::chmod(ouvert.c_str(), 0755);
    ::chmod(prive.c_str(), 0700);
    // The link leads to a folder that is accepted, so its refusal shows that the link itself is
    // examined and not its target.
    fs::create_directory_symlink(prive, tmp / "lien");
    tam_tests::ecrire_fichier(tmp / "fichier", "");
    ::chmod((tmp / "fichier").c_str(), 0600);
    EXPECT_TRUE(dossier_prive(prive));
    EXPECT_FALSE(dossier_prive(ouvert));
    EXPECT_FALSE(dossier_prive(tmp / "lien"));
    EXPECT_FALSE(dossier_prive(tmp / "fichier"));
    EXPECT_FALSE(dossier_prive(tmp / "absent"));
    EXPECT_FALSE(dossier_prive("prive"));

    // A runtime folder open to others is not used: the user's own one in the temporary folder is.
    tam_tests::Variable runtime("XDG_RUNTIME_DIR", ouvert.string());
    // The fallback is built under TMPDIR, so for user id 1000 it is tambrel-1000 inside this
    // test's folder.
    tam_tests::Variable temporaire("TMPDIR", tmp.chemin().string());
    const auto choisi = dossier_instance();
    ASSERT_TRUE(choisi);
    EXPECT_EQ(*choisi, tmp / ("tambrel-" + std::to_string(::getuid())));
    // Nothing in the test made this folder and dossier_prive refuses an absent one, so
    // dossier_instance must have created it, closed to others.
    EXPECT_TRUE(dossier_prive(*choisi));
    tam_tests::Variable runtime_prive("XDG_RUNTIME_DIR", prive.string());
    // A private runtime folder is returned as it is, with no subfolder of the user's.
    EXPECT_EQ(dossier_instance(), prive);
}

TEST(DossierInstance, UnDossierTemporairePrisParUnAutreEstRefuse) {
    tam_tests::DossierTemporaire tmp;
    // Without a runtime folder, the one under TMPDIR is the only candidate left.
    tam_tests::Variable runtime("XDG_RUNTIME_DIR", std::nullopt);
    tam_tests::Variable temporaire("TMPDIR", tmp.chemin().string());
    const fs::path pris = tmp / ("tambrel-" + std::to_string(::getuid()));
    fs::create_directories(pris);
    ::chmod(pris.c_str(), 0777);
    // The folder belongs to the same user here, so its 0777 mode alone is enough for the refusal.
    // It is neither repaired nor replaced by another name.
    EXPECT_FALSE(dossier_instance());
}

class Garde : public testing::Test {
protected:
    Garde() {
        fs::create_directories(dossier);
        ::chmod(dossier.c_str(), 0700);
    }
    tam_tests::DossierTemporaire tmp;
    // Built from `tmp`, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    fs::path dossier = tmp / "run";
    QString chemin() const { return QString::fromStdString((dossier / nom_instance(nom_utilisateur()).toStdString()).string()); }
};

TEST_F(Garde, UneSecondeCopieFrappeAvecMontrerEtDoitSArreter) {
    Instance premiere = instance_unique(dossier);
    ASSERT_EQ(premiere.etat, Instance::Etat::premiere);
    ASSERT_TRUE(premiere.serveur);
    EXPECT_EQ(premiere.serveur->fullServerName(), chemin());
    // The socket is not left to others: only the owner may enter its folder.
    EXPECT_TRUE(dossier_prive(dossier));

    const Instance seconde = instance_unique(dossier);
    EXPECT_EQ(seconde.etat, Instance::Etat::seconde);
    EXPECT_FALSE(seconde.serveur);
    ASSERT_TRUE(attendre([&] { return premiere.serveur->hasPendingConnections(); }));
    QLocalSocket* connexion = premiere.serveur->nextPendingConnection();
    QByteArray recu;
    // The bytes may come in several pieces, so they are gathered until the 7 of "montrer" are
    // there or the other side has hung up.
    attendre([&] {
        recu += connexion->readAll();
        return recu.size() >= 7 || connexion->state() == QLocalSocket::UnconnectedState;
    });
    // A last read picks up what came after the loop's final read, so a longer message would fail
    // the comparison.
    recu += connexion->readAll();
    EXPECT_EQ(recu, QByteArray("montrer"));
}

TEST_F(Garde, LeReveilVideLesConnexionsEtRameneLaFenetre) {
    Instance premiere = instance_unique(dossier);
    ASSERT_EQ(premiere.etat, Instance::Etat::premiere);
    QWidget fenetre;
    fenetre.showMinimized();
    ASSERT_TRUE(fenetre.isMinimized());
    int reveils = 0;
    // The window is the connection's context object, and it is destroyed before `premiere`, so the
    // lambda cannot run on a window that is gone.
    QObject::connect(premiere.serveur.get(), &QLocalServer::newConnection, &fenetre, [&] {
        ++reveils;
        reveiller(fenetre, *premiere.serveur);
    });
    // Several copies knocking at once.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(instance_unique(dossier).etat, Instance::Etat::seconde);
    // One wake-up may empty several waiting connections, so the count only has to be above zero,
    // not equal to 3.
    ASSERT_TRUE(attendre([&] { return reveils > 0 && !premiere.serveur->hasPendingConnections(); }));
    EXPECT_FALSE(fenetre.isMinimized());
    EXPECT_TRUE(fenetre.isVisible());
}

// The program is ending (Ctrl+C) when a second copy knocks: the closed window stays closed.
TEST_F(Garde, LeReveilNeRouvrePasUneFenetreFermee) {
    Instance premiere = instance_unique(dossier);
    ASSERT_EQ(premiere.etat, Instance::Etat::premiere);
    QWidget fenetre;
    fenetre.show();
    fenetre.close();
    bool reveillee = false;
    QObject::connect(premiere.serveur.get(), &QLocalServer::newConnection, &fenetre, [&] {
        reveiller(fenetre, *premiere.serveur);
        // Set after reveiller returns, so the wait below cannot end before the wake-up ran;
        // without it the hidden window would prove nothing.
        reveillee = true;
    });
    EXPECT_EQ(instance_unique(dossier).etat, Instance::Etat::seconde);
    ASSERT_TRUE(attendre([&] { return reveillee && !premiere.serveur->hasPendingConnections(); }));
    EXPECT_FALSE(fenetre.isVisible());
}

TEST_F(Garde, LaSocketLaisseeParUneCopieTombeeEstReprise) {
    // A socket bound and closed without being removed, as a killed copy leaves it.
    const std::string chemin_socket = chemin().toStdString();
    // The socket is bound but never listens, so a connection to it is refused, and closing the
    // descriptor leaves its file in the folder.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::snprintf(adresse.sun_path, sizeof adresse.sun_path, "%s", chemin_socket.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ::close(fd);
    // snprintf cuts a path that is too long for sun_path, and bind would then make a file of
    // another name; this check stops the test in that case.
    ASSERT_TRUE(fs::exists(chemin_socket));

    Instance reprise = instance_unique(dossier);
    EXPECT_EQ(reprise.etat, Instance::Etat::premiere);
    // The second call finds someone listening, which shows that the first really serves on the
    // path it took back.
    EXPECT_EQ(instance_unique(dossier).etat, Instance::Etat::seconde);
}

TEST_F(Garde, UneCopieQuiNePeutPasEcouterTourneSansGarde) {
    // Something that is no socket stands where the socket must go and cannot be removed.
    fs::create_directories(chemin().toStdString());
    // An empty folder could be removed like a file; the file inside prevents that.
    tam_tests::ecrire_fichier(fs::path(chemin().toStdString()) / "dedans", "");
    const Instance i = instance_unique(dossier);
    EXPECT_EQ(i.etat, Instance::Etat::sans_garde);
    EXPECT_FALSE(i.serveur);
}

} // namespace
