// The update checker: one GET of the update file over HTTPS, compared with the running version,
// answered through Qt signals. The request is asynchronous and belongs to the checker, on the thread
// that owns it (the GUI thread): nothing of a check outlives the checker.
#pragma once

#include "app/maj/infos_maj.h"

#include <QObject>
#include <QSslConfiguration>
#include <QString>

#include <optional>

class QNetworkAccessManager;

namespace tam_maj {

// What bounds one exchange and which certificates it trusts. The program keeps the defaults; a test
// shortens the delay or trusts its own certificate.
struct OptionsReseau {
    // The whole exchange (connection, TLS, redirects, body) must end within this delay.
    int delai_ms = 6000;
    // None: Qt's default configuration (the system's certificate authorities, the peer verified).
    std::optional<QSslConfiguration> tls;
};

class VerificateurMaj : public QObject {
    Q_OBJECT

public:
    // `url` empty: update checks are not configured.
    VerificateurMaj(const QString& url, const QString& version_actuelle, OptionsReseau options = {});
    ~VerificateurMaj() override;

    const QString url;
    const QString version;

    // Starts one check and returns at once. An automatic check (`manuel` false) speaks only through
    // `trouvee`, and only when a newer version is offered; a manual one answers exactly once through
    // `resultat`, at once with "pas_configure" when no address is configured.
    void verifier(bool manuel = false);

signals:
    void trouvee(const tam_maj::InfosMaj& infos);
    // `erreur` is empty when the check worked, "pas_configure" without an address, else the text of
    // the failure.
    void resultat(const std::optional<tam_maj::InfosMaj>& infos, const QString& erreur);

private:
    void _travail(bool manuel);
    void _repondre(bool manuel, const std::optional<InfosMaj>& infos, const QString& erreur);

    OptionsReseau options_;
    QNetworkAccessManager* gestionnaire_;
};

} // namespace tam_maj
