// Contact sheet of the sound tiles: every tile size (normal, large, compact, compact large) in
// every state the tile shows (hover, flash, progress, favourite, pinned, genders, unreadable,
// hotkey, volume, logo and glyph, category line, long name), the level meter at 0.35 and 0.85
// and category tabs, on the interface's dark background, written to one PNG file.
// Usage: planche_tuiles [sortie.png]
#include "bench/planche.h"
#include "config/reglages.h"
#include "icons/polices.h"
#include "library/son.h"
#include "widgets/bouton_onglet.h"
#include "widgets/etat.h"
#include "widgets/jauge.h"
#include "widgets/style.h"
#include "widgets/tuile.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using tam_bench::FOND_PAGE;
using tam_bench::TEXTE;

constexpr int MARGE = 16;
constexpr int ETIQUETTE = 130;  // width of the row labels
// Every size shares this pitch, taken from the normal large tile, so the four tiles of a state
// stand under one title.
constexpr int COLONNE = tam_widgets::TW_GRAND + tam_widgets::GAP;
constexpr int PAR_BANDE = 8;

// A logo picture as the logo folders hold them: a square badge with its own frame.
std::optional<QPixmap> logo_exemple(const QString&) {
    // Drawn once, on the first call, and kept. A QPixmap needs the application object to exist, so
    // this must stay inside the function and not become a global. The argument is ignored: every
    // logo name gets this same badge.
    static const QPixmap image = [] {
        QPixmap pm(256, 256);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fond(0, 0, 0, 256);
        fond.setColorAt(0, QColor(40, 120, 220));
        fond.setColorAt(1, QColor(20, 50, 120));
        p.setPen(QPen(QColor(230, 240, 255), 10));
        p.setBrush(fond);
        // The 10-pixel pen straddles the outline: from 8 to 248 the stroke covers 3 to 253, so the
        // 256-pixel picture does not cut the frame.
        p.drawRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
        QFont f(QStringLiteral("Segoe UI"));
        f.setPixelSize(84);
        f.setWeight(QFont::Black);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 256, 256), Qt::AlignCenter, QStringLiteral("EMS"));
        return pm;
    }();
    return image;
}

// One column of the sheet. The list in etats() fills it by position, so a field added or moved
// here shifts the values of every entry that goes past it.
struct Etat {
    const char* titre;
    // Empty means the sound stays as faire_son built it.
    std::function<void(tam_library::Son&)> regler = nullptr;
    bool survol = false;
    double flash = 0.0;
    std::optional<double> progression = std::nullopt;
    bool montrer_cat = false;
    // The text before the first slash becomes the category: "Police/Femme/cri.mp3" gives "Police".
    std::string cle = "Police/sirene_de_police.mp3";
};

std::unique_ptr<tam_library::Son> faire_son(const Etat& e, int couleur) {
    // The index wraps round the palette, so the list of states can grow longer than the palette.
    const auto& c = tam_library::PALETTE[static_cast<std::size_t>(couleur) % tam_library::PALETTE.size()];
    const tam_config::Reglages meta = {{"icone", "sirene"}, {"couleur", {c.r, c.g, c.b}}, {"volume", 1.0}};
    // Without a slash, find gives npos and the whole key becomes the category.
    const std::string categorie = e.cle.substr(0, e.cle.find('/'));
    auto s = std::make_unique<tam_library::Son>(e.cle, "/planche/" + e.cle, categorie, 1, 0, meta);
    // Runs after construction so that it overrides the common settings, for example the volume 1.0
    // or the icon "sirene". The test is needed because calling an empty std::function throws.
    if (e.regler) e.regler(*s);
    return s;
}

const std::vector<Etat>& etats() {
    // The order is the layout: entry i lands in band i / 8, column i % 8, so "femme", entry 9, is
    // the second column of the second band. The index also picks the tile's colour.
    static const std::vector<Etat> liste = {
        {"repos", nullptr},
        {"survol", nullptr, true},
        {"éclat 1.0", nullptr, false, 1.0},
        {"éclat 0.5", nullptr, false, 0.5},
        {"lecture 0.35", nullptr, false, 0.0, 0.35},
        {"logo", [](tam_library::Son& s) { s.icone = "img:logos_ems/ems.png"; }},
        {"logo, lecture 0.7", [](tam_library::Son& s) { s.icone = "img:logos_ems/ems.png"; }, false, 0.0, 0.7},
        {"logo, survol", [](tam_library::Son& s) { s.icone = "img:logos_ems/ems.png"; }, true},
        {"favori, épinglé", [](tam_library::Son& s) { s.favori = s.epingle = true; }},
        {"femme", nullptr, false, 0.0, std::nullopt, false, "Police/Femme/cri.mp3"},
        {"homme", [](tam_library::Son& s) { s.favori = true; }, false, 0.0, std::nullopt, false, "Police/Homme/cri.mp3"},
        {"illisible", [](tam_library::Son& s) { s.marquer_illisible(); }},
        {"raccourci", [](tam_library::Son& s) { s.touche = "ctrl+shift+page down"; }},
        {"volume 0.5 (touche k)", [](tam_library::Son& s) { s.definir_volume(0.5); s.touche = "k"; }},
        {"volume 2.0", [](tam_library::Son& s) { s.definir_volume(2.0); }},
        {"catégorie, nom long", nullptr, false, 0.0, std::nullopt, true, "Sirènes d'été/gyrophare_de_la_police_nationale.mp3"},
    };
    return liste;
}

// One row of each band. The two flags go to the drawing call and tw and th make its rectangle, so
// they must describe the same size.
struct Taille {
    // Read as Latin-1, unlike the titles of the states, which are read as UTF-8: an accent typed
    // here would come out as two characters.
    const char* nom;
    bool compact;
    bool grand;
    int tw;
    int th;
};
constexpr Taille TAILLES[] = {
    {"normale", false, false, tam_widgets::TW, tam_widgets::TH},
    {"grande", false, true, tam_widgets::TW_GRAND, tam_widgets::TH_GRAND},
    {"compacte", true, false, tam_widgets::TW_COMPACT, tam_widgets::TH_COMPACT},
    {"compacte grande", true, true, tam_widgets::TW_COMPACT_GRAND, tam_widgets::TH_COMPACT_GRAND},
};

// Leaves its font and pen set on the painter.
void etiquette(QPainter& p, const QRectF& zone, const QString& texte, int alignement = Qt::AlignLeft | Qt::AlignVCenter) {
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QColor::fromRgb(TEXTE));
    p.drawText(zone, alignement, texte);
}

// The category tabs as the soundboard page shows them: at rest, checked, glowing under the
// pointer, and pressed with the larger glow while a tile is held over it.
QImage onglets() {
    // Never shown, only rendered. It owns the layout and, through it, the buttons; the vector
    // below merely borrows them until this function returns.
    QWidget racine;
    racine.setObjectName(QStringLiteral("racine"));
    auto* rangee = new QHBoxLayout(&racine);
    rangee->setContentsMargins(30, 24, 30, 24);
    rangee->setSpacing(24);
    const QString noms[] = {QStringLiteral("Favoris"), QStringLiteral("Police"), QStringLiteral("EMS"),
                            QStringLiteral("Sirènes d'été")};
    std::vector<tam_widgets::BoutonOnglet*> boutons;
    for (int i = 0; i < 4; ++i) {
        // Starts at the third colour and does not wrap: four tabs read entries 2 to 5, so the
        // palette must hold at least six. The first tab is given no colour.
        const auto& c = tam_library::PALETTE[static_cast<std::size_t>(i + 2)];
        auto* b = new tam_widgets::BoutonOnglet(noms[i], i == 0 ? std::nullopt : std::optional(QColor(c.r, c.g, c.b)));
        b->setObjectName(QStringLiteral("onglet"));
        // Must come before setChecked, which does nothing on a button that is not checkable.
        b->setCheckable(true);
        rangee->addWidget(b);
        boutons.push_back(b);
    }
    boutons[1]->setChecked(true);
    // No pointer ever enters these buttons, so the glow is switched on by hand.
    boutons[2]->_halo->setEnabled(true);
    boutons[2]->_halo->setBlurRadius(tam_widgets::BoutonOnglet::HALO);
    boutons[3]->setDown(true);
    boutons[3]->_halo->setEnabled(true);
    boutons[3]->_halo->setBlurRadius(tam_widgets::BoutonOnglet::HALO * 1.6);
    // Nothing has laid the widget out yet; this gives it the size its layout asks for, which the
    // image then takes.
    racine.adjustSize();
    QImage image(racine.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor::fromRgb(FOND_PAGE));
    racine.render(&image);
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // Qt reads the platform when the application is built, so this comes first. A value already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    app.setStyleSheet(QString::fromUtf8(tam_widgets::QSS));
    app.setFont(QFont(QStringLiteral("Segoe UI"), 10));
    // Set before any tile is drawn, so that the logo states need no picture on disk.
    tam_widgets::_pixmap_logo = logo_exemple;
    const QString sortie = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("planche_tuiles.png");

    const auto& liste = etats();
    // Division rounded up: 16 states give 23 / 8 = 2 bands, and a 17th would open a third.
    const int bandes = (static_cast<int>(liste.size()) + PAR_BANDE - 1) / PAR_BANDE;
    // The 24 is the strip of titles, and must match the offset added to y0 before the first row.
    int hauteur_bande = 24;
    for (const Taille& t : TAILLES) hauteur_bande += t.th + tam_widgets::GAP;
    // Rendered before the sheet exists because its height enters into the sheet's.
    const QImage tabs = onglets();
    const int largeur = MARGE + ETIQUETTE + PAR_BANDE * COLONNE + MARGE;
    // Repeats the steps of y0 below: each band with its margin, then 40 for the meters, then the
    // tabs. A change to one must be made in the other, or the bottom is cut off.
    const int hauteur = MARGE + bandes * (hauteur_bande + MARGE) + 40 + tabs.height() + MARGE;

    QImage planche(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    planche.fill(QColor::fromRgb(FOND_PAGE));
    QPainter p(&planche);
    p.setRenderHint(QPainter::Antialiasing, true);

    int y0 = MARGE;
    for (int bande = 0; bande < bandes; ++bande) {
        for (int k = 0; k < PAR_BANDE; ++k) {
            const int i = bande * PAR_BANDE + k;
            // The last band may be partly filled.
            if (i >= static_cast<int>(liste.size())) break;
            etiquette(p, QRectF(MARGE + ETIQUETTE + k * COLONNE, y0, COLONNE - tam_widgets::GAP, 20),
                      QString::fromUtf8(liste[static_cast<std::size_t>(i)].titre), Qt::AlignCenter);
        }
        int y = y0 + 24;
        for (const Taille& t : TAILLES) {
            etiquette(p, QRectF(MARGE, y, ETIQUETTE, t.th), QString::fromLatin1(t.nom));
            for (int k = 0; k < PAR_BANDE; ++k) {
                const int i = bande * PAR_BANDE + k;
                if (i >= static_cast<int>(liste.size())) break;
                const Etat& e = liste[static_cast<std::size_t>(i)];
                // A fresh sound for each size, so nothing a drawing might leave in it reaches the
                // next row.
                const auto son = faire_son(e, i);
                const QRectF cellule(MARGE + ETIQUETTE + k * COLONNE, y, t.tw, t.th);
                tam_widgets::dessiner_tuile(p, cellule, *son, e.survol, e.flash, e.montrer_cat, e.progression, t.compact,
                                            t.grand);
            }
            y += t.th + tam_widgets::GAP;
        }
        y0 += hauteur_bande + MARGE;
    }

    // The level meters and the tabs.
    for (int i = 0; i < 2; ++i) {
        const double niveau = i == 0 ? 0.35 : 0.85;
        // The meters' blocks start at 146 and 566; the first bar runs from 236 to 536 and so ends
        // before the second label.
        const int x = MARGE + ETIQUETTE + i * 420;
        etiquette(p, QRectF(x, y0, 120, 20), QStringLiteral("jauge %1").arg(niveau));
        tam_widgets::Jauge jauge;
        jauge.resize(300, tam_widgets::Jauge::HAUTEUR);
        jauge.definir(niveau);
        // Keeps the shift of the origin from reaching the next label and the tabs.
        p.save();
        p.translate(x + 90, y0 + 5);
        jauge.peindre(p);
        p.restore();
    }
    y0 += 40;
    etiquette(p, QRectF(MARGE, y0, ETIQUETTE, tabs.height()), QStringLiteral("onglets"));
    p.drawImage(QPointF(MARGE + ETIQUETTE, y0), tabs);
    etiquette(p, QRectF(MARGE + ETIQUETTE + tabs.width() + 16, y0, 560, tabs.height()),
              QStringLiteral("repos · coché · halo du survol · enfoncé sous un son tenu"));
    // Painting must be finished before the image is saved.
    p.end();

    // The format is named, so the output is PNG whatever the extension of the path.
    if (!planche.save(sortie, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(sortie));
        return 1;
    }
    std::printf("%s: %zu states x 4 sizes\n", qPrintable(sortie), liste.size());
    return 0;
}
