// The wheel that the wheel's benchmark and picture sheet show: three pages of sounds as a player's
// wheel holds them (glyph badges in their categories' colours, two logo pictures, empty slots on
// the later pages), and the logo picture that stands for the logo folders.
#pragma once

#include "library/son.h"
#include "widgets/roue/roue_ecran.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <optional>
#include <string>
#include <vector>

namespace tam_bench {

// A square logo as the logo folders hold them: a shield of its own colour with a short name. Drawn
// once for each of the two names, then served from memory as the icon set serves its logos.
inline std::optional<QPixmap> logo_exemple(const QString& chemin) {
    const bool ems = chemin.contains(QLatin1String("ems"));
    static std::optional<QPixmap> deja[2];
    if (deja[ems]) return deja[ems];
    QPixmap pm(256, 256);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fond(0, 0, 0, 256);
    fond.setColorAt(0, ems ? QColor(230, 60, 60) : QColor(40, 90, 200));
    fond.setColorAt(1, ems ? QColor(120, 20, 30) : QColor(15, 30, 90));
    p.setPen(QPen(QColor(240, 240, 255), 12));
    p.setBrush(fond);
    p.drawEllipse(QRectF(12, 12, 232, 232));
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(ems ? 80 : 64);
    f.setWeight(QFont::Black);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 256, 256), Qt::AlignCenter, ems ? QStringLiteral("EMS") : QStringLiteral("LSPD"));
    p.end();
    deja[ems] = pm;
    return pm;
}

inline tam_library::PtrSon son(const std::string& categorie, const std::string& nom, const std::string& icone) {
    const tam_config::Reglages meta = {{"icone", icone}, {"volume", 1.0}};
    const std::string cle = categorie + "/" + nom + ".mp3";
    return std::make_shared<tam_library::Son>(cle, "/exemple/" + cle, categorie, 1, 0, meta);
}

// Page 1 full, page 2 with two empty slots, page 3 with three sounds.
inline std::vector<tam_widgets::RoueEcran::Page> pages_exemple() {
    using P = tam_widgets::RoueEcran::Page;
    return {
        P{son("Police", "sirene_de_police", "sirene"), son("Police", "menottes", "menottes"),
          son("Police", "radio_10-4", "radio"), son("Police", "lspd", "img:logos_police/lspd.png"),
          son("Police", "megaphone_stop", "megaphone"), son("Gang", "coup_de_feu", "arme"),
          son("Gang", "on_se_tire", "gang"), son("Fun", "rire_du_diable", "rire")},
        P{son("EMS", "ambulance_en_route", "ambulance"), son("EMS", "defibrillateur", "defib"),
          son("EMS", "ems", "img:logos_ems/ems.png"), nullptr, son("Fun", "rot_geant", "rot"),
          son("Fun", "klaxon_de_camion_tres_long", "voiture"), nullptr, son("Fun", "applaudissements", "etoile")},
        P{son("Fun", "pet", "pet"), nullptr, nullptr, son("Police", "sifflet", "sifflet"), nullptr, nullptr,
          son("Gang", "argent", "argent"), nullptr},
    };
}

} // namespace tam_bench
