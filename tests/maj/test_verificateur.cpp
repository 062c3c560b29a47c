// The update checker against a loopback HTTPS server whose certificate the test makes and trusts
// for its own checker only: what the update file says, what the exchange does (status, redirects,
// read limit, delay, certificate), and which signal answers an automatic or a manual check.
#include "app/maj/verificateur.h"

#include "config/i18n.h"

#include "tests/maj/serveur_test.h"
#include "tests/outils/environnement_qt.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslSocket>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <string>

using tam_maj::InfosMaj;
using tam_maj::OptionsReseau;
using tam_maj::VerificateurMaj;
using tam_tests::ReponseHttp;
using tam_tests::ServeurTest;

namespace tam_maj {
// Readable failures: the record's texts, the notes by their length.
void PrintTo(const InfosMaj& i, std::ostream* os) {
    *os << '{' << i.version.toStdString() << ", " << i.url.toStdString() << ", " << i.notes.size() << " UTF-16 units}";
}
} // namespace tam_maj

namespace {

// The installed version given to the checkers; the versions in the cases are newer or older than
// this one.
const QString VERSION_COURANTE = QStringLiteral("1.0.1");

// Waits by running the event loop. The server and the checker both live on this thread, so a
// blocking wait would stop the very exchange it waits for. Returns whether the condition came true
// in time.
bool attendre(const std::function<bool()>& condition, int delai_ms = 30000) {
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        // One last look at the deadline: the events just processed may have fulfilled the
        // condition.
        if (chrono.elapsed() > delai_ms) return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Everything the checker emitted.
struct Ecoute {
    // Offers announced by `trouvee`, the signal of an automatic check.
    QList<InfosMaj> trouvees;
    // Answers to manual checks, as an offer and a failure text. Neither is set when there is
    // nothing newer.
    QList<std::pair<std::optional<InfosMaj>, QString>> resultats;

    // The lambdas capture `this` and are tied to the sender alone, so an Ecoute must stay in place
    // for as long as its checker can emit.
    explicit Ecoute(VerificateurMaj& v) {
        QObject::connect(&v, &VerificateurMaj::trouvee, [this](const InfosMaj& i) { trouvees.append(i); });
        QObject::connect(&v, &VerificateurMaj::resultat,
                         [this](const std::optional<InfosMaj>& i, const QString& e) { resultats.append(std::pair(i, e)); });
    }
};

// A canned reply labelled as JSON whatever its body holds, so broken documents go through the same
// path as good ones.
ReponseHttp json(QByteArray corps, int code = 200, QByteArray raison = "OK") {
    ReponseHttp r;
    r.code = code;
    r.raison = std::move(raison);
    r.corps = std::move(corps);
    r.entetes.append(std::pair<QByteArray, QByteArray>("Content-Type", "application/json"));
    return r;
}

// The application object is shared by the whole suite, while each test gets its own directory,
// certificate and server, so no recorded request or canned reply passes from one test to the next.
class Verificateur : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static QTemporaryDir maison;
        // Done before the application object exists, so that Qt starts in the isolated
        // environment.
        ASSERT_TRUE(tam_tests::isoler_environnement_qt(maison));
        // QCoreApplication keeps a reference to argc and uses argv for its whole life, hence
        // static storage rather than locals of this function.
        static int argc = 1;
        static char nom[] = "test_verificateur";
        static char* argv[] = {nom, nullptr};
        app = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite() {
        delete app;
        app = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(QSslSocket::supportsSsl()) << "no TLS backend for Qt Network";
        ASSERT_TRUE(dossier.isValid());
        // The certificate is kept in the fixture because confiance() hands the same one to the
        // checker as its only authority.
        certificat = tam_tests::creer_certificat(dossier.path());
        serveur = std::make_unique<ServeurTest>(certificat);
    }

    // The options of a checker that trusts the test's certificate and nothing else.
    // The default delay is long enough for a loaded machine; only the delay test shortens it.
    OptionsReseau confiance(int delai_ms = 30000) const {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates({certificat.first});
        return OptionsReseau{delai_ms, tls};
    }

    // Runs one check and waits until its request has ended (a silent automatic check leaves no
    // other trace).
    static void verifier_et_attendre(VerificateurMaj& v, bool manuel) {
        // Relies on the checker owning its network manager as a QObject child; moving it elsewhere
        // would make this lookup fail.
        auto* gestionnaire = v.findChild<QNetworkAccessManager*>();
        ASSERT_NE(gestionnaire, nullptr);
        int finies = 0;
        // Connected before the check starts, so that the end of the request cannot be missed. A
        // check that makes no request never gets here: tests of such refusals call verifier
        // directly.
        const auto connexion =
            QObject::connect(gestionnaire, &QNetworkAccessManager::finished, [&finies](QNetworkReply*) { ++finies; });
        v.verifier(manuel);
        EXPECT_TRUE(attendre([&] { return finies == 1; }));
        // The lambda refers to the local counter, and the manager outlives this function, so the
        // link must be cut before returning.
        QObject::disconnect(connexion);
        // The checker's own handler of the same reply runs right after the manager's signal.
        QCoreApplication::processEvents();
    }

    static inline QCoreApplication* app = nullptr;
    QTemporaryDir dossier;
    std::pair<QSslCertificate, QSslKey> certificat;
    std::unique_ptr<ServeurTest> serveur;
};

TEST_F(Verificateur, without_an_address_only_a_manual_check_answers_and_at_once) {
    VerificateurMaj v(QString(), VERSION_COURANTE);
    Ecoute ecoute(v);
    // The first call is automatic by default and must stay silent; only the second one, manual,
    // accounts for the single result below.
    v.verifier();
    v.verifier(true);
    // The answer came before verifier returned, with no request made.
    ASSERT_EQ(ecoute.resultats.size(), 1);
    EXPECT_FALSE(ecoute.resultats[0].first.has_value());
    EXPECT_EQ(ecoute.resultats[0].second, QStringLiteral("pas_configure"));
    // No reply object hangs under the checker, so nothing was sent that could answer later.
    EXPECT_TRUE(v.findChildren<QNetworkReply*>().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_TRUE(ecoute.trouvees.isEmpty());
    EXPECT_EQ(ecoute.resultats.size(), 1);
}

TEST_F(Verificateur, a_plain_http_address_of_the_update_file_is_refused_without_a_connection) {
    ServeurTest clair(std::nullopt);
    // The server offers a much newer version: if the checker did connect, the test would see an
    // offer and a recorded request.
    clair.servir("/version.json", json(R"({"version":"9.0.0","url":"https://exemple.org/t.exe"})"));
    VerificateurMaj v(clair.adresse("/version.json"), VERSION_COURANTE);
    Ecoute ecoute(v);
    v.verifier(true);
    ASSERT_EQ(ecoute.resultats.size(), 1);
    EXPECT_FALSE(ecoute.resultats[0].first.has_value());
    EXPECT_FALSE(ecoute.resultats[0].second.isEmpty());
    // Gives a connection started by mistake the chance to reach the server before the list is
    // examined.
    QCoreApplication::processEvents();
    EXPECT_TRUE(clair.requetes().isEmpty());
}

// One row of the table. An empty `attendu` with `erreur` false means a file that was understood
// but offers nothing; with `erreur` true, a failure text is expected. `code` is the HTTP status
// served with the body.
struct CasFichier {
    const char* nom;
    QByteArray corps;
    std::optional<InfosMaj> attendu;
    bool erreur = false;
    int code = 200;
};

QByteArray repete(const QByteArray& motif, int fois) { return motif.repeated(fois); }

std::vector<CasFichier> cas_fichier() {
    const QByteArray offre = R"({"version":"1.0.2","url":"https://exemple.org/tambrel.exe","notes":"Corrections"})";
    const InfosMaj infos_offre{"1.0.2", "https://exemple.org/tambrel.exe", "Corrections"};
    // Ends inside the read limit; the blanks after it are never read.
    QByteArray court_puis_blancs = offre + QByteArray(80000, ' ');
    // Reaches past the limit inside a text: cut, it is no JSON.
    QByteArray trop_long = R"({"version":"2.0.0","url":"https://exemple.org/t.exe","notes":")" + QByteArray(70000, 'a') + "\"}";
    // The limit falls between the two bytes of an "é".
    QByteArray coupe_utf8 = R"({"notes":")";
    // The opening takes 10 bytes, so 65525 letters bring the body to 65535. The first byte of the
    // "é" is then number 65536 and the second number 65537, which a limit of 65536 bytes cuts
    // apart.
    coupe_utf8 += QByteArray(65535 - coupe_utf8.size(), 'a') + "\xC3\xA9" + "\"}";
    // 5000 code points, a third of them outside the basic plane (two UTF-16 units each).
    const QByteArray motif_notes = "\xC3\xA9\xF0\x9F\x98\x80x";
    // 5000 / 3 is 1666 repeats, or 4998 code points, and "ab" completes the 5000. The whole is
    // under 12 kB, so only the limit on the notes applies, not the one on reading.
    const QByteArray notes_longues = R"({"version":"1.1","url":"https://exemple.org/t.exe","notes":")" +
                                     repete(motif_notes, 5000 / 3) + "ab\"}";
    // 666 repeats make 1998 code points and two more reach 2000, which is 2667 UTF-16 units. The
    // last one kept is a surrogate pair, which the cut must not split.
    const QString notes_coupees = QString::fromUtf8(repete(motif_notes, 2000 / 3) + "\xC3\xA9\xF0\x9F\x98\x80");

    // Rows that stop early keep the defaults: no error, status 200. An offer with an unusable
    // download address counts as no offer, not as a failure. The rows with another status or a
    // byte-order mark carry a valid document where possible, to show that the document alone does
    // not decide.
    return {
        {"newer", offre, infos_offre},
        {"newer by a longer number, without notes", R"({"version":"1.10.0","url":"https://exemple.org/a/b?c=d"})",
         InfosMaj{"1.10.0", "https://exemple.org/a/b?c=d", ""}},
        {"version kept as written", R"({"version":" v1.1 ","url":"https://exemple.org/t.exe","notes":null})",
         InfosMaj{" v1.1 ", "https://exemple.org/t.exe", ""}},
        {"version given as a number", R"({"version":2,"url":"https://exemple.org/t.exe"})",
         InfosMaj{"2", "https://exemple.org/t.exe", ""}},
        {"same", R"({"version":"1.0.1","url":"https://exemple.org/t.exe"})", std::nullopt},
        {"same with a fourth zero", R"({"version":"1.0.1.0","url":"https://exemple.org/t.exe"})", std::nullopt},
        {"older", R"({"version":"1.0.0","url":"https://exemple.org/t.exe"})", std::nullopt},
        {"no version", R"({"url":"https://exemple.org/t.exe"})", std::nullopt},
        {"http download address", R"({"version":"2.0","url":"http://exemple.org/t.exe"})", std::nullopt},
        {"scheme in capitals", R"({"version":"2.0","url":"HTTPS://exemple.org/t.exe"})", std::nullopt},
        {"no download address", R"({"version":"2.0"})", std::nullopt},
        {"https without a host", R"({"version":"2.0","url":"https://"})", std::nullopt},
        {"https address that does not parse strictly", R"({"version":"2.0","url":"https://exem ple.org/t.exe"})",
         std::nullopt},
        {"array", R"(["2.0.0","https://exemple.org/t.exe"])", std::nullopt},
        {"text", R"("2.0.0")", std::nullopt},
        {"number", "2", std::nullopt},
        {"notes cut to 2000 code points", notes_longues,
         InfosMaj{"1.1", "https://exemple.org/t.exe", notes_coupees}},
        {"long body whose document ends within the limit", court_puis_blancs, infos_offre},
        {"byte-order mark", "\xEF\xBB\xBF" + offre, std::nullopt, true},
        {"bad UTF-8", R"({"version":"2.0","url":"https://exemple.org/t.exe","notes":"caf)" "\xE9" "\"}",
         std::nullopt, true},
        {"JSON cut short", R"({"version":"2.0","url":)", std::nullopt, true},
        {"body past the limit", trop_long, std::nullopt, true},
        {"limit splitting a character", coupe_utf8, std::nullopt, true},
        {"not found", offre, std::nullopt, true, 404},
        {"server error with a body past the limit", court_puis_blancs, std::nullopt, true, 500},
        {"no content", "", std::nullopt, true, 204},
    };
}

TEST_F(Verificateur, the_update_file_decides_the_answer_of_manual_and_automatic_checks) {
    const auto table = cas_fichier();
    for (std::size_t k = 0; k < table.size(); ++k) {
        const CasFichier& c = table[k];
        SCOPED_TRACE(c.nom);
        // A path per row, such as "/cas0/version.json", keeps the replies of different rows apart.
        const QByteArray chemin = "/cas" + QByteArray::number(qulonglong(k)) + "/version.json";
        serveur->servir(chemin, json(c.corps, c.code, c.code == 200 ? "OK" : "Refus"));
        VerificateurMaj v(serveur->adresse(chemin), VERSION_COURANTE, confiance());
        Ecoute ecoute(v);

        // The manual check runs first, and its result stays in the list for the comparison after
        // the automatic one.
        verifier_et_attendre(v, true);
        ASSERT_EQ(ecoute.resultats.size(), 1);
        EXPECT_EQ(ecoute.resultats[0].first, c.attendu);
        // The failure text must be present exactly when the row expects an error; an up-to-date
        // file leaves both parts of the result empty.
        EXPECT_EQ(!ecoute.resultats[0].second.isEmpty(), c.erreur) << ecoute.resultats[0].second.toStdString();
        // The failure's text goes into a message box: it never carries the document along.
        EXPECT_LT(ecoute.resultats[0].second.size(), 400);
        EXPECT_TRUE(ecoute.trouvees.isEmpty());

        verifier_et_attendre(v, false);
        // Still the one result of the manual check: an automatic check adds none, even when it
        // fails.
        EXPECT_EQ(ecoute.resultats.size(), 1);
        if (c.attendu) {
            ASSERT_EQ(ecoute.trouvees.size(), 1);
            EXPECT_EQ(ecoute.trouvees[0], *c.attendu);
        } else {
            EXPECT_TRUE(ecoute.trouvees.isEmpty());
        }
    }
}

// The failure goes into the interface's message box: it is written in the interface's language.
TEST_F(Verificateur, a_failure_is_told_in_the_language_of_the_interface) {
    // `cle` names the interface text that the failure message must begin with.
    struct Cas {
        const char* nom;
        QByteArray corps;
        const char* cle;
    };
    const Cas cas[] = {
        {"byte-order mark", "\xEF\xBB\xBF{}", "maj_err_bom"},
        {"bad UTF-8", "{\"notes\":\"caf\xE9\"}", "maj_err_utf8"},
        {"JSON cut short", "{\"version\":", "maj_err_json"},
    };
    for (const char* langue : {"fr", "en"}) {
        // The language is global to the process, so the test sets it back to French at the end.
        tam_i18n::set_langue(langue);
        for (std::size_t k = 0; k < std::size(cas); ++k) {
            const Cas& c = cas[k];
            SCOPED_TRACE(std::string(langue) + " " + c.nom);
            // The language is part of the path, for instance "/langue-fr0", so each pass has its
            // own replies.
            const QByteArray chemin = "/langue-" + QByteArray(langue) + QByteArray::number(qulonglong(k));
            serveur->servir(chemin, json(c.corps));
            VerificateurMaj v(serveur->adresse(chemin), VERSION_COURANTE, confiance());
            Ecoute ecoute(v);
            verifier_et_attendre(v, true);
            ASSERT_EQ(ecoute.resultats.size(), 1);
            // The text up to its placeholder, if it has one.
            const QString debut = tam_i18n::t(c.cle).section(QStringLiteral("{}"), 0, 0);
            EXPECT_TRUE(ecoute.resultats[0].second.startsWith(debut)) << ecoute.resultats[0].second.toStdString();
        }
        const QString clair = QStringLiteral("http://exemple.org/version.json");
        VerificateurMaj v(clair, VERSION_COURANTE, confiance());
        Ecoute ecoute(v);
        // The refusal comes before any request and inside this call; waiting for a finished
        // request here would run to the deadline.
        v.verifier(true);
        ASSERT_EQ(ecoute.resultats.size(), 1);
        // Here the inserted value is known, the refused address itself, so the whole message is
        // compared.
        EXPECT_EQ(ecoute.resultats[0].second, tam_i18n::t("maj_err_non_https", clair)) << langue;
    }
    tam_i18n::set_langue("fr");
    // Guards the test itself: if both languages had the same text, the loop above could not tell
    // which one was used.
    EXPECT_NE(tam_i18n::TXT()[0].trouver("maj_err_bom"), tam_i18n::TXT()[1].trouver("maj_err_bom"));
}

TEST_F(Verificateur, a_check_is_one_get_carrying_the_program_and_its_version) {
    // The version served equals the current one, so the exchange is checked without any offer
    // being announced.
    serveur->servir("/version.json", json(R"({"version":"1.0.1"})"));
    VerificateurMaj v(serveur->adresse("/version.json"), VERSION_COURANTE, confiance());
    verifier_et_attendre(v, false);
    // Exactly one request: no preliminary request and no second attempt.
    ASSERT_EQ(serveur->requetes().size(), 1);
    EXPECT_EQ(serveur->requetes()[0].methode, "GET");
    EXPECT_EQ(serveur->requetes()[0].chemin, "/version.json");
    EXPECT_EQ(serveur->requetes()[0].agent, "Tambrel/1.0.1");
}

TEST_F(Verificateur, a_redirect_is_followed_to_https_and_refused_to_http) {
    // Both servers offer the same newer version, so the two outcomes can differ only through the
    // scheme of the redirect's target.
    ServeurTest clair(std::nullopt);
    const QByteArray offre = R"({"version":"2.0.0","url":"https://exemple.org/t.exe"})";
    clair.servir("/version.json", json(offre));
    serveur->servir("/version.json", json(offre));
    const auto redirection = [](const QString& vers) {
        ReponseHttp r;
        r.code = 302;
        r.raison = "Found";
        // The target is an absolute address, which lets one server send the client to the other.
        r.entetes.append(std::pair<QByteArray, QByteArray>("Location", vers.toUtf8()));
        return r;
    };
    serveur->servir("/vers-https", redirection(serveur->adresse("/version.json")));
    serveur->servir("/vers-http", redirection(clair.adresse("/version.json")));

    VerificateurMaj suivie(serveur->adresse("/vers-https"), VERSION_COURANTE, confiance());
    Ecoute ecoute_suivie(suivie);
    // The helper waits for a single finished request, so the redirect has to be followed within
    // one reply.
    verifier_et_attendre(suivie, true);
    ASSERT_EQ(ecoute_suivie.resultats.size(), 1);
    ASSERT_TRUE(ecoute_suivie.resultats[0].first.has_value());
    EXPECT_EQ(ecoute_suivie.resultats[0].first->version, QStringLiteral("2.0.0"));

    VerificateurMaj refusee(serveur->adresse("/vers-http"), VERSION_COURANTE, confiance());
    Ecoute ecoute_refusee(refusee);
    verifier_et_attendre(refusee, true);
    ASSERT_EQ(ecoute_refusee.resultats.size(), 1);
    EXPECT_FALSE(ecoute_refusee.resultats[0].first.has_value());
    EXPECT_FALSE(ecoute_refusee.resultats[0].second.isEmpty());
    QCoreApplication::processEvents();
    // The refusal must come before the plain server is contacted, not after its answer has been
    // read.
    EXPECT_TRUE(clair.requetes().isEmpty());
}

TEST_F(Verificateur, a_server_that_never_answers_is_given_up_after_the_delay) {
    ReponseHttp muette;
    muette.muette = true;
    serveur->servir("/version.json", muette);
    // One second is far below the 30 s of attendre, so the wait can succeed only if the checker
    // gives up by itself.
    VerificateurMaj v(serveur->adresse("/version.json"), VERSION_COURANTE, confiance(1000));
    Ecoute ecoute(v);

    verifier_et_attendre(v, true);
    ASSERT_EQ(ecoute.resultats.size(), 1);
    EXPECT_FALSE(ecoute.resultats[0].first.has_value());
    EXPECT_FALSE(ecoute.resultats[0].second.isEmpty());

    // The same failure seen by an automatic check: the request ends, yet neither signal is
    // emitted.
    verifier_et_attendre(v, false);
    EXPECT_TRUE(ecoute.trouvees.isEmpty());
    EXPECT_EQ(ecoute.resultats.size(), 1);
}

TEST_F(Verificateur, a_certificate_the_system_does_not_trust_fails_the_check) {
    serveur->servir("/version.json", json(R"({"version":"2.0.0","url":"https://exemple.org/t.exe"})"));
    // No options are passed, unlike in the other HTTPS tests, so the test's certificate is not
    // among the authorities this checker accepts.
    VerificateurMaj v(serveur->adresse("/version.json"), VERSION_COURANTE);
    Ecoute ecoute(v);
    verifier_et_attendre(v, true);
    ASSERT_EQ(ecoute.resultats.size(), 1);
    EXPECT_FALSE(ecoute.resultats[0].first.has_value());
    EXPECT_FALSE(ecoute.resultats[0].second.isEmpty());
    // The failure happens during the TLS handshake, before the client has sent any HTTP request to
    // record.
    EXPECT_TRUE(serveur->requetes().isEmpty());
}

TEST_F(Verificateur, two_checks_at_once_give_two_answers) {
    serveur->servir("/version.json", json(R"({"version":"1.2","url":"https://exemple.org/t.exe"})"));
    VerificateurMaj v(serveur->adresse("/version.json"), VERSION_COURANTE, confiance());
    // Queued, as a receiver on another thread would get them: the record crosses the event queue.
    QObject recepteur;
    QList<std::pair<std::optional<InfosMaj>, QString>> resultats;
    // A queued delivery copies the arguments into an event, so both types must be known to Qt's
    // meta-type system, and nothing reaches the list until the event loop runs.
    QObject::connect(
        &v, &VerificateurMaj::resultat, &recepteur,
        [&](const std::optional<InfosMaj>& i, const QString& e) { resultats.append(std::pair(i, e)); },
        Qt::QueuedConnection);
    // Both calls are made before the event loop runs again, so the second starts while the first
    // has had no chance to finish.
    v.verifier(true);
    v.verifier(true);
    // The shared helper counts a single finished request, so this test waits on the answers
    // themselves.
    ASSERT_TRUE(attendre([&] { return resultats.size() == 2; }));
    for (const auto& [infos, erreur] : resultats) {
        ASSERT_TRUE(infos.has_value());
        EXPECT_EQ(infos->version, QStringLiteral("1.2"));
        EXPECT_TRUE(erreur.isEmpty());
    }
}

TEST_F(Verificateur, a_checker_destroyed_during_a_check_ends_it_without_a_word) {
    ReponseHttp muette;
    muette.muette = true;
    serveur->servir("/version.json", muette);
    // A delay of ten minutes cannot expire during the test, so only the destruction can end the
    // exchange.
    auto v = std::make_unique<VerificateurMaj>(serveur->adresse("/version.json"), VERSION_COURANTE, confiance(600000));
    Ecoute ecoute(*v);
    v->verifier(true);
    // The request has reached the server before the checker is destroyed; otherwise the test might
    // destroy one that had not yet connected.
    ASSERT_TRUE(attendre([&] { return serveur->requetes().size() == 1; }));
    v.reset();
    // The connection closes with the checker; nothing is emitted afterwards.
    EXPECT_TRUE(attendre([&] { return serveur->connexions_ouvertes() == 0; }));
    // Lets any event still queued be delivered, so that a late signal would show up in the lists.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ecoute.resultats.isEmpty());
    EXPECT_TRUE(ecoute.trouvees.isEmpty());
}

} // namespace
