// The single-instance guard (see instance.h): its name, its private folder, the probe of a copy
// already running and the wake-up of the first copy's window.
#include "app/instance.h"

#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace tambrel {

namespace fs = std::filesystem;

namespace {

constexpr int ATTENTE_SONDE_MS = 400;
// Two copies started together wait for each other at most this long; a lock held longer belongs
// to a copy that hangs, and this one goes on without it.
constexpr int ATTENTE_VERROU_MS = 5000;

} // namespace

QString nom_instance(const std::optional<QString>& utilisateur) {
    QString nom = QStringLiteral("Tambrel-");
    if (!utilisateur) return nom + QStringLiteral("user");
    for (const char32_t c : utilisateur->toUcs4())
        if (QChar::isLetterOrNumber(c)) nom += QString::fromUcs4(&c, 1);
    return nom;
}

std::optional<QString> nom_utilisateur() {
    std::vector<char> tampon(16384);
    passwd entree{};
    passwd* trouve = nullptr;
    if (::getpwuid_r(::getuid(), &entree, tampon.data(), tampon.size(), &trouve) == 0 && trouve != nullptr &&
        trouve->pw_name != nullptr)
        return QString::fromUtf8(trouve->pw_name);
    if (const char* user = std::getenv("USER"); user != nullptr) return QString::fromUtf8(user);
    return std::nullopt;
}

bool dossier_prive(const fs::path& dossier) {
    struct stat etat{};
    if (dossier.empty() || !dossier.is_absolute() || ::lstat(dossier.c_str(), &etat) != 0) return false;
    return S_ISDIR(etat.st_mode) && etat.st_uid == ::getuid() && (etat.st_mode & 077) == 0;
}

std::optional<fs::path> dossier_instance() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && dossier_prive(runtime))
        return fs::path(runtime);
    const fs::path propre = fs::temp_directory_path() / ("tambrel-" + std::to_string(::getuid()));
    // mkdir fails on anything already there, which must then pass the same test.
    ::mkdir(propre.c_str(), 0700);
    if (dossier_prive(propre)) return propre;
    return std::nullopt;
}

Instance instance_unique() {
    const auto dossier = dossier_instance();
    if (!dossier) return {};
    return instance_unique(*dossier);
}

Instance instance_unique(const fs::path& dossier) {
    const QString chemin = QString::fromStdString((dossier / nom_instance(nom_utilisateur()).toStdString()).string());
    QLockFile verrou(chemin + QStringLiteral(".lock"));
    verrou.tryLock(ATTENTE_VERROU_MS);

    QLocalSocket sonde;
    sonde.connectToServer(chemin);
    if (sonde.waitForConnected(ATTENTE_SONDE_MS)) {
        sonde.write("montrer", 7);
        sonde.flush();
        sonde.waitForBytesWritten(ATTENTE_SONDE_MS);
        sonde.disconnectFromServer();
        return {Instance::Etat::seconde, nullptr};
    }
    // A name that nobody answers is what a copy that crashed left; one that answered too slowly
    // belongs to a live copy, whose socket must stay.
    const auto erreur = sonde.error();
    if (erreur == QLocalSocket::ServerNotFoundError || erreur == QLocalSocket::ConnectionRefusedError)
        QLocalServer::removeServer(chemin);
    auto serveur = std::make_unique<QLocalServer>();
    if (!serveur->listen(chemin)) return {};
    return {Instance::Etat::premiere, std::move(serveur)};
}

void reveiller(QWidget& fenetre, QLocalServer& serveur) {
    while (serveur.hasPendingConnections()) {
        QLocalSocket* connexion = serveur.nextPendingConnection();
        connexion->disconnectFromServer();
        connexion->deleteLater();
    }
    // A window already closed (Ctrl+C while the other copy knocked) stays closed: shown again, it
    // would keep the program from ending.
    if (fenetre.isHidden() && fenetre.testAttribute(Qt::WA_WState_ExplicitShowHide)) return;
    fenetre.showNormal();
    fenetre.raise();
    fenetre.activateWindow();
}

} // namespace tambrel
