// The update checker's exchange. Qt Network does the transfer off the GUI thread; this side only
// reacts to the reply's signals: it keeps at most the first 65 536 bytes of the body and then drops
// the connection, refuses any redirect to a less safe scheme, and gives up when the whole exchange
// has not ended within the delay.
#include "app/maj/verificateur.h"

#include "app/maj/fichier_maj.h"
#include "config/garde.h"
#include "config/i18n.h"

#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include <exception>
#include <memory>

namespace tam_maj {

namespace {

using tam_i18n::t;

// What one exchange has gathered so far.
struct Echange {
    QByteArray corps;
    bool coupe = false;  // the read limit was reached and the rest of the body dropped
    bool expire = false; // the delay ran out first
};

QString texte_erreur_reseau(const QNetworkReply& reponse) {
    const QString texte = reponse.errorString();
    if (!texte.isEmpty()) return texte;
    return QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reponse.error()));
}

} // namespace

VerificateurMaj::VerificateurMaj(const QString& url_, const QString& version_actuelle, OptionsReseau options)
    : QObject(nullptr), url(url_), version(version_actuelle), options_(std::move(options)),
      gestionnaire_(new QNetworkAccessManager(this)) {}

VerificateurMaj::~VerificateurMaj() {
    // A check still running ends here without a word: its reply is cut off from this object before
    // the abort, which would otherwise report to a checker half destroyed.
    for (QNetworkReply* reponse : gestionnaire_->findChildren<QNetworkReply*>()) {
        reponse->disconnect(this);
        reponse->abort();
    }
    delete gestionnaire_;
}

void VerificateurMaj::verifier(bool manuel) {
    if (url.isEmpty()) {
        if (manuel) emit resultat(std::nullopt, QStringLiteral("pas_configure"));
        return;
    }
    // The update file is read over TLS only, so a plain address is refused before any connection.
    if (!est_adresse_https(url)) {
        if (manuel) emit resultat(std::nullopt, t("maj_err_non_https", url));
        return;
    }
    _travail(manuel);
}

void VerificateurMaj::_travail(bool manuel) {
    QNetworkRequest requete(QUrl(url, QUrl::StrictMode));
    requete.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tambrel/") + version);
    requete.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (options_.tls) requete.setSslConfiguration(*options_.tls);

    QNetworkReply* reponse = gestionnaire_->get(requete);
    // Qt keeps no more of the body than this reader takes.
    reponse->setReadBufferSize(static_cast<qint64>(LIMITE_CORPS));
    auto echange = std::make_shared<Echange>();

    const auto lire = [reponse, echange] {
        const qint64 reste = static_cast<qint64>(LIMITE_CORPS) - echange->corps.size();
        if (reste > 0) echange->corps += reponse->read(reste);
    };
    connect(reponse, &QNetworkReply::readyRead, this, [reponse, echange, lire] {
        if (echange->coupe || echange->expire) return;
        tam_journal::garder(lire);
        if (echange->corps.size() >= static_cast<qint64>(LIMITE_CORPS)) {
            // Enough read: the connection is dropped and the rest of the body never fetched.
            echange->coupe = true;
            reponse->abort();
        }
    });

    auto* minuterie = new QTimer(reponse);
    minuterie->setSingleShot(true);
    connect(minuterie, &QTimer::timeout, this, [reponse, echange] {
        if (echange->coupe) return;
        echange->expire = true;
        reponse->abort();
    });
    minuterie->start(options_.delai_ms);

    connect(reponse, &QNetworkReply::finished, this, [this, reponse, minuterie, echange, lire, manuel] {
        minuterie->stop();
        reponse->deleteLater();
        std::optional<InfosMaj> infos;
        QString erreur;
        const bool fini = tam_journal::garder([&] {
            const auto code = reponse->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            if (echange->expire) {
                erreur = t("maj_err_delai", QString::number(options_.delai_ms / 1000.0));
            } else if (reponse->error() != QNetworkReply::NoError &&
                       !(echange->coupe && reponse->error() == QNetworkReply::OperationCanceledError)) {
                erreur = texte_erreur_reseau(*reponse);
            } else if (code.isValid() && (code.toInt() < 200 || code.toInt() > 299)) {
                // Qt reports error statuses only once their whole body has come, which a cut body
                // never does; other statuses are no error to Qt but carry no update file.
                erreur = QStringLiteral("HTTP %1 %2")
                             .arg(code.toInt())
                             .arg(reponse->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
            } else {
                if (!echange->coupe) lire();
                try {
                    infos = lire_fichier_maj(echange->corps, version.toStdString());
                } catch (const std::exception& e) {
                    erreur = QString::fromUtf8(e.what());
                    if (erreur.isEmpty()) erreur = t("maj_err_illisible");
                }
            }
        });
        // A failure that the guard journaled must not read as "no newer version".
        if (!fini) {
            infos.reset();
            erreur = t("maj_err_interrompue");
        }
        tam_journal::garder([&] { _repondre(manuel, infos, erreur); });
    });
}

void VerificateurMaj::_repondre(bool manuel, const std::optional<InfosMaj>& infos, const QString& erreur) {
    if (!manuel) {
        if (infos) emit trouvee(*infos);
        return;
    }
    emit resultat(infos, erreur);
}

} // namespace tam_maj
