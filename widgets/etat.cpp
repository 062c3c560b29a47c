// The for-whom look-ups, the large-tile rule and the logo look-up handle (see etat.h).
#include "widgets/etat.h"

#include "icons/logos.h"

namespace tam_widgets {

ChargeurLogo _pixmap_logo = &tam_icons::_pixmap_logo;

std::optional<Rgb> couleur_genre(std::string_view code) {
    for (const auto& [c, rgb] : COULEUR_GENRE)
        if (c == code) return rgb;
    return std::nullopt;
}

std::optional<QString> glyphe_genre(std::string_view code) {
    for (const auto& [c, glyphe] : GLYPHE_GENRE)
        if (c == code) return QString::fromLatin1(glyphe.data(), static_cast<qsizetype>(glyphe.size()));
    return std::nullopt;
}

bool grandes_tuiles(int largeur, bool compact) {
    return largeur >= (compact ? LARGEUR_ROUE_GRANDES_TUILES : LARGEUR_GRANDES_TUILES);
}

} // namespace tam_widgets
