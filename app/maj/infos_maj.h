// The update record that the checker hands on when the update file offers a newer version with an
// https download address. Plain data: the window shows the version escaped and the notes as plain
// text.
#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace tam_maj {

struct InfosMaj {
    QString version; // as written in the update file, untrimmed; also the marker of a skipped version
    QString url;     // an address that parses strictly as https with a host
    QString notes;   // at most 2000 code points; empty when the file has none

    bool operator==(const InfosMaj&) const = default;
};

} // namespace tam_maj

Q_DECLARE_METATYPE(tam_maj::InfosMaj)
Q_DECLARE_METATYPE(std::optional<tam_maj::InfosMaj>)
