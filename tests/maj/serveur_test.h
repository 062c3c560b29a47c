// Test support: a small HTTP server on the loopback address, over TLS with a certificate made for
// the test (openssl, at test time) or in plain text. It answers each path with a canned reply, or
// keeps silent, and records every request it receives.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>

#include <memory>
#include <optional>
#include <utility>

namespace tam_tests {

// A self-signed certificate for 127.0.0.1 and its key, made in `dossier` by the openssl program.
// Throws when openssl fails.
std::pair<QSslCertificate, QSslKey> creer_certificat(const QString& dossier);

struct ReponseHttp {
    int code = 200;
    QByteArray raison = "OK";
    QList<std::pair<QByteArray, QByteArray>> entetes;
    QByteArray corps;
    bool muette = false; // read the request, never answer, keep the connection open
};

struct RequeteRecue {
    QByteArray methode;
    QByteArray chemin;
    QByteArray agent; // the User-Agent header
};

class ServeurTest {
public:
    // With a certificate: HTTPS; without: plain HTTP.
    explicit ServeurTest(std::optional<std::pair<QSslCertificate, QSslKey>> tls);
    ~ServeurTest();

    // The reply to `chemin`; a path without one is answered 404.
    void servir(const QByteArray& chemin, ReponseHttp reponse);
    // The full address of `chemin` on this server.
    QString adresse(const QByteArray& chemin) const;

    const QList<RequeteRecue>& requetes() const { return requetes_; }
    int connexions_ouvertes() const { return ouvertes_; }

private:
    void accueillir();
    void repondre(class QTcpSocket* socket, const QByteArray& entree);

    bool tls_;
    std::unique_ptr<QTcpServer> serveur_;
    QMap<QByteArray, ReponseHttp> reponses_;
    QList<RequeteRecue> requetes_;
    int ouvertes_ = 0;
};

} // namespace tam_tests
