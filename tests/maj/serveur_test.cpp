// The loopback HTTP server of the update-check tests: just enough HTTP/1.1 to answer one GET per
// connection.
#include "tests/maj/serveur_test.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpSocket>

#include <stdexcept>

namespace tam_tests {

// Gets its pair by running the external openssl program, then reading back the two PEM files it
// left in `dossier`. A missing program, a timeout, an unreadable file or a null result all throw.
std::pair<QSslCertificate, QSslKey> creer_certificat(const QString& dossier) {
    const QString cle = dossier + QStringLiteral("/cle.pem");
    const QString certificat = dossier + QStringLiteral("/certificat.pem");
    QProcess openssl;
    // `-nodes` leaves the key unencrypted, so QSslKey reads it without a passphrase. The IP
    // subjectAltName matches the host that adresse() writes, which a client checks against the
    // certificate.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", cle, "-out", certificat, "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1"});
    // waitForFinished is also false when the program could not start or is still running after 60
    // s; the exit status and code are read only once it has ended.
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        throw std::runtime_error("openssl : " + openssl.readAllStandardError().toStdString());
    QFile fc(certificat);
    QFile fk(cle);
    if (!fc.open(QIODevice::ReadOnly) || !fk.open(QIODevice::ReadOnly)) throw std::runtime_error("certificat illisible");
    QSslCertificate c(fc.readAll(), QSsl::Pem);
    // The algorithm must agree with the `ec` of the command above, or the key comes out null.
    QSslKey k(fk.readAll(), QSsl::Ec, QSsl::Pem);
    if (c.isNull() || k.isNull()) throw std::runtime_error("certificat ou clé non lus");
    return {c, k};
}

ServeurTest::ServeurTest(std::optional<std::pair<QSslCertificate, QSslKey>> tls) : tls_(tls.has_value()) {
    if (tls) {
        auto serveur = std::make_unique<QSslServer>();
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(tls->first);
        conf.setPrivateKey(tls->second);
        // Clients are not asked for a certificate of their own.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        serveur->setSslConfiguration(conf);
        serveur_ = std::move(serveur);
    } else {
        serveur_ = std::make_unique<QTcpServer>();
    }
    // With QSslServer this signal comes after the TLS handshake, so a client that rejects the
    // certificate is neither counted nor recorded.
    QObject::connect(serveur_.get(), &QTcpServer::pendingConnectionAvailable, serveur_.get(), [this] { accueillir(); });
    // Port 0 lets the system pick a free port; adresse() reads the real one back.
    if (!serveur_->listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("écoute impossible");
}

// The server and its connections go first: a connection closed on the way still counts itself out.
ServeurTest::~ServeurTest() { serveur_.reset(); }

void ServeurTest::servir(const QByteArray& chemin, ReponseHttp reponse) { reponses_[chemin] = std::move(reponse); }

QString ServeurTest::adresse(const QByteArray& chemin) const {
    return QStringLiteral("%1://127.0.0.1:%2%3")
        .arg(tls_ ? "https" : "http")
        .arg(serveur_->serverPort())
        .arg(QString::fromLatin1(chemin));
}

void ServeurTest::accueillir() {
    while (QTcpSocket* socket = serveur_->nextPendingConnection()) {
        ++ouvertes_;
        // One buffer per connection, kept alive by the readyRead lambda that shares it.
        auto entree = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            --ouvertes_;
            // Deletion is deferred because the socket is still emitting this signal.
            socket->deleteLater();
        });
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, entree] {
            // Once the blank line has been seen, later bytes are ignored, so a connection gets one
            // reply at most.
            if (entree->contains("\r\n\r\n")) return;
            *entree += socket->readAll();
            // A request may arrive in several pieces; nothing is answered before its headers are
            // complete.
            if (entree->contains("\r\n\r\n")) repondre(socket, *entree);
        });
    }
}

void ServeurTest::repondre(QTcpSocket* socket, const QByteArray& entree) {
    const QList<QByteArray> lignes = entree.left(entree.indexOf("\r\n\r\n")).split('\n');
    // "GET /x HTTP/1.1" gives "GET", "/x" and "HTTP/1.1". trimmed() drops the carriage return left
    // by the split, and value() yields an empty text where a malformed line has no such part.
    const QList<QByteArray> demande = lignes.value(0).trimmed().split(' ');
    RequeteRecue requete{demande.value(0), demande.value(1), {}};
    for (const QByteArray& ligne : lignes.mid(1)) {
        const qsizetype deux_points = ligne.indexOf(':');
        if (deux_points > 0 && ligne.left(deux_points).trimmed().toLower() == "user-agent")
            requete.agent = ligne.mid(deux_points + 1).trimmed();
    }
    // Recorded before the reply is chosen, so unknown and silent paths are counted too.
    requetes_.append(requete);

    const auto trouvee = reponses_.constFind(requete.chemin);
    const ReponseHttp reponse = trouvee != reponses_.cend() ? *trouvee : ReponseHttp{404, "Not Found", {}, "absent", false};
    if (reponse.muette) return;
    QByteArray sortie = "HTTP/1.1 " + QByteArray::number(reponse.code) + ' ' + reponse.raison + "\r\n";
    sortie += "Content-Length: " + QByteArray::number(reponse.corps.size()) + "\r\nConnection: close\r\n";
    for (const auto& [nom, valeur] : reponse.entetes) sortie += nom + ": " + valeur + "\r\n";
    sortie += "\r\n" + reponse.corps;
    socket->write(sortie);
    // Closes only after the pending bytes have been written.
    socket->disconnectFromHost();
}

} // namespace tam_tests
