// Name simplification, logo keys and the stable hash (see simplifier.h).
#include "icons/simplifier.h"

#include "config/texte.h"

#include <QChar>
#include <QList>

namespace tam_icons {

// Turns free text into comparable keys and repeatable hashes. Folding and NFKD come first, so that
// accents become separate marks that can be dropped before the split; key building then trims the
// appended blank, while hashing starts from the folded text alone.
QString _simplifier(const QString& texte) {
    const QString decompose = tam_texte::plier(texte).normalized(QString::NormalizationForm_KD);
    QList<uint> points = decompose.toUcs4();
    QList<uint> gardes;
    gardes.reserve(points.size());
    for (uint c : points) {
        // Working on code points rather than UTF-16 units lets marks outside the basic plane be
        // recognised too.
        if (QChar::combiningClass(c) != 0) continue;
        gardes.push_back(c == '_' || c == '-' ? uint(' ') : c);
    }
    const QString sans_accents = QString::fromUcs4(reinterpret_cast<const char32_t*>(gardes.constData()), gardes.size());
    QString resultat;
    for (const std::string& morceau : tam_texte::split(sans_accents.toStdString())) {
        resultat += QString::fromStdString(morceau);
        resultat += u' ';
    }
    // With no pieces the loop adds nothing, so the single blank is supplied here.
    return resultat.isEmpty() ? QStringLiteral(" ") : resultat;
}

QString _cle_logo(const QString& texte) {
    // The simplified text holds single blanks only: the one appended and those between the pieces.
    QString cle = _simplifier(texte);
    while (cle.endsWith(u' ')) cle.chop(1);
    while (cle.startsWith(u' ')) cle.remove(0, 1);
    return cle.replace(u' ', u'_');
}

QString _sans_doubles(const QString& cle) {
    const QList<uint> points = cle.toUcs4();
    QList<uint> gardes;
    for (uint c : points) {
        // Comparing with the last kept point removes neighbours only: "abab" stays whole.
        if (gardes.isEmpty() || gardes.back() != c) gardes.push_back(c);
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(gardes.constData()), gardes.size());
}

std::uint32_t _stable(const QString& texte) {
    std::uint32_t h = 0;
    // Unsigned arithmetic wraps; "ab" gives 97 × 31 + 98 = 3105.
    for (uint c : tam_texte::plier(texte).toUcs4()) h = h * 31u + c;
    return h;
}

std::uint32_t _stable(std::string_view texte_utf8) {
    return _stable(QString::fromUtf8(texte_utf8.data(), static_cast<qsizetype>(texte_utf8.size())));
}

} // namespace tam_icons
