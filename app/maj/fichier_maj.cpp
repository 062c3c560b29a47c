// Reading the update file. The bytes must be strict UTF-8 and one JSON text; members that are not
// JSON texts are turned into their JSON form, and a null counts as an absent member.
#include "app/maj/fichier_maj.h"

#include "app/maj/comparer.h"
#include "config/erreur.h"
#include "config/i18n.h"
#include "config/texte.h"

#include <QUrl>

#include <nlohmann/json.hpp>

#include <string>

namespace tam_maj {

namespace {

using json = nlohmann::ordered_json;

std::string membre_texte(const json& document, const char* nom) {
    const auto it = document.find(nom);
    if (it == document.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump(-1, ' ', false, json::error_handler_t::replace);
}

} // namespace

bool est_adresse_https(const QString& adresse) {
    if (!adresse.startsWith(u"https://")) return false;
    const QUrl url(adresse, QUrl::StrictMode);
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}

std::optional<InfosMaj> lire_fichier_maj(const QByteArray& corps, std::string_view version_actuelle) {
    const std::string_view octets(corps.constData(), static_cast<std::size_t>(corps.size()));
    if (!tam_texte::est_utf8_valide(octets)) throw tam_config::Erreur(tam_i18n::t("maj_err_utf8").toStdString());
    // The JSON reader would skip a byte-order mark; the update file is plain UTF-8 JSON without one.
    if (octets.starts_with("\xEF\xBB\xBF"))
        throw tam_config::Erreur(tam_i18n::t("maj_err_bom").toStdString());
    json document;
    try {
        document = json::parse(octets);
    } catch (const json::exception& e) {
        // The reader's message ends with the text it last read, which can be most of the document.
        std::string message = e.what();
        message = message.substr(0, message.find("; last read:"));
        throw tam_config::Erreur(tam_i18n::t("maj_err_json", message).toStdString());
    }
    if (!document.is_object()) return std::nullopt;
    const std::string version = membre_texte(document, "version");
    if (comparer(version, version_actuelle) <= 0) return std::nullopt;
    const QString url = QString::fromStdString(membre_texte(document, "url"));
    if (!est_adresse_https(url)) return std::nullopt;
    const std::string notes = tam_texte::sous_texte(membre_texte(document, "notes"), 0, LIMITE_NOTES);
    return InfosMaj{QString::fromStdString(version), url, QString::fromStdString(notes)};
}

} // namespace tam_maj
