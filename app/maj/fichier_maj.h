// Reading the update file: the bytes of the answer's body, at most the first 65 536, become an
// update record when they offer a newer version with an https download address.
#pragma once

#include "app/maj/infos_maj.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>

namespace tam_maj {

// How much of the answer's body is read; the rest is never fetched.
inline constexpr std::size_t LIMITE_CORPS = 65536;
// How long one notes text may be, in code points.
inline constexpr std::size_t LIMITE_NOTES = 2000;

// True when `adresse` parses strictly as an https address with a host.
bool est_adresse_https(const QString& adresse);

// The record offered by `corps` to a program running `version_actuelle`, or none when the document
// is not an object, offers no newer version or no https address. Raises tam_config::Erreur when
// the bytes are not valid UTF-8 (a leading byte-order mark included) or not valid JSON.
std::optional<InfosMaj> lire_fichier_maj(const QByteArray& corps, std::string_view version_actuelle);

} // namespace tam_maj
