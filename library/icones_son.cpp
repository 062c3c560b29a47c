// The library's door to the icon set (see icones_son.h): texts cross as UTF-8.
#include "library/icones_son.h"

#include "icons/icone_auto.h"
#include "icons/logos.h"

#include <QStringList>

namespace tam_library {

namespace {

QString en_qt(std::string_view texte) {
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

} // namespace

std::string icone_auto(std::string_view categorie, std::string_view nom, const std::vector<std::string>& sous_dossiers) {
    QStringList dossiers;
    dossiers.reserve(static_cast<qsizetype>(sous_dossiers.size()));
    for (const auto& d : sous_dossiers) dossiers.push_back(en_qt(d));
    return tam_icons::icone_auto(en_qt(categorie), en_qt(nom), dossiers).toStdString();
}

std::uint64_t generation_logos() {
    return tam_icons::generation_logos();
}

} // namespace tam_library
