// The two drag formats of the program's own widgets: a sound (its key as UTF-8) and a wheel slot
// (its global number as decimal digits), with the one place that writes and reads them. A reader
// takes a payload only from a drag that this program started: any X client can offer these formats.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string_view>

class QMimeData;
class QObject;

namespace tam_widgets {

inline constexpr const char* MIME_SON = "application/x-tambrel-son";
inline constexpr const char* MIME_CASE = "application/x-tambrel-case";

// New drag data carrying a sound key, or a wheel slot number.
std::unique_ptr<QMimeData> donnees_son(const QString& cle);
std::unique_ptr<QMimeData> donnees_case(int numero);

// The sound key of a drag: none unless the drag comes from inside the program (`source` set, the
// drop event's source()), holds MIME_SON and its payload is valid UTF-8.
std::optional<QString> lire_son(const QMimeData* donnees, const QObject* source);
// The wheel slot of a drag: none unless it comes from inside the program, holds MIME_CASE and its
// payload is ASCII digits naming a slot 0 … 23.
std::optional<int> lire_case(const QMimeData* donnees, const QObject* source);

} // namespace tam_widgets
