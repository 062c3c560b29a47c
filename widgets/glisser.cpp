// Writing and reading the drag formats (see glisser.h).
#include "widgets/glisser.h"

#include "config/texte.h"
#include "library/constantes.h"

#include <QMimeData>

namespace tam_widgets {

// The caller owns the result until it releases it to a QDrag, whose setMimeData takes ownership.
std::unique_ptr<QMimeData> donnees_son(const QString& cle) {
    auto d = std::make_unique<QMimeData>();
    d->setData(QString::fromLatin1(MIME_SON), cle.toUtf8());
    return d;
}

std::unique_ptr<QMimeData> donnees_case(int numero) {
    auto d = std::make_unique<QMimeData>();
    // Written in base 10 without a range check: -1 or 24 would be stored as it is, and lire_case
    // would then refuse it.
    d->setData(QString::fromLatin1(MIME_CASE), QByteArray::number(numero));
    return d;
}

std::optional<QString> lire_son(const QMimeData* donnees, const QObject* source) {
    const QString format = QString::fromLatin1(MIME_SON);
    if (donnees == nullptr || source == nullptr || !donnees->hasFormat(format)) return std::nullopt;
    const QByteArray octets = donnees->data(format);
    // Checked before decoding because fromUtf8 does not fail on bad bytes: it puts replacement
    // characters in their place, which would yield a key that nobody wrote.
    if (!tam_texte::est_utf8_valide(std::string_view(octets.constData(), static_cast<std::size_t>(octets.size()))))
        return std::nullopt;
    return QString::fromUtf8(octets);
}

std::optional<int> lire_case(const QMimeData* donnees, const QObject* source) {
    const QString format = QString::fromLatin1(MIME_CASE);
    if (donnees == nullptr || source == nullptr || !donnees->hasFormat(format)) return std::nullopt;
    const QByteArray octets = donnees->data(format);
    // At most two digits: a slot is 0 … 23, and a long run of digits must not overflow.
    if (octets.isEmpty() || octets.size() > 2) return std::nullopt;
    int numero = 0;
    for (const char c : octets) {
        // Signs and spaces are refused too, so "-1" or " 7" gives none and numero cannot be
        // negative.
        if (c < '0' || c > '9') return std::nullopt;
        // "17" gives 1, then 1 * 10 + 7 = 17; "07" gives 7.
        numero = numero * 10 + (c - '0');
    }
    // Two digits can still reach 99, so the upper bound needs its own test.
    if (numero >= tam_library::NB_TOTAL_ROUE) return std::nullopt;
    return numero;
}

} // namespace tam_widgets
