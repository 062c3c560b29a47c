// The slideshow: the pictures of the folder "bannieres" next to the program in natural order, the
// cache of pictures fitted to the band, the cross-fade on the monotonic clock and the dots that
// show and choose the picture.
#include "widgets/banniere/banniere.h"

#include "config/dossiers.h"
#include "config/garde.h"
#include "config/texte.h"
#include "widgets/banniere/couleurs.h"
#include "widgets/banniere/ordre_naturel.h"
#include "widgets/banniere/poser.h"
#include "widgets/nombres.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

namespace tam_widgets {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> EXTENSIONS = {".png", ".jpg", ".jpeg", ".webp"};
constexpr int PERIODE_FONDU = 16; // ms
// The cache is emptied when a render finds more entries than this.
constexpr std::size_t CACHE_MAX = 12;

constexpr Rgb FOND_DIAPO = {10, 8, 20};
constexpr Rgba BORD_POINT = {0, 0, 0, 120};
constexpr Rgb POINT_ACTIF = {255, 255, 255};
constexpr Rgba POINT = {255, 255, 255, 110};
constexpr double PAS_POINTS = 16.0;
constexpr double RAYON_POINT = 4.5;
constexpr double MARGE_POINT = 4.0; // the hit box reaches this far beyond the dot
constexpr double HAUT_POINTS = 16.0; // dots sit this far above the bottom edge
constexpr double RAYON_ACTIF = 5.0;
constexpr double RAYON_INACTIF = 3.6;

bool extension_image(const std::string& nom) {
    const std::string bas = tam_texte::minuscules(nom);
    return std::any_of(EXTENSIONS.begin(), EXTENSIONS.end(), [&](std::string_view ext) { return bas.ends_with(ext); });
}

struct Entree {
    std::vector<MorceauNom> cle;
    fs::path chemin;
};

// The picture files of `dossier` in natural order of their names; nothing when it cannot be listed.
std::vector<fs::path> fichiers_diapos(const fs::path& dossier) {
    std::vector<Entree> entrees;
    std::error_code err;
    for (fs::directory_iterator it(dossier, err), fin; !err && it != fin; it.increment(err)) {
        const std::string nom = it->path().filename().string();
        // A name that is no UTF-8 text has no letters to sort by; such files are left out.
        if (!tam_texte::est_utf8_valide(nom) || !extension_image(nom)) continue;
        entrees.push_back({cle_naturelle(QString::fromStdString(nom)), it->path()});
    }
    if (err) return {};
    std::stable_sort(entrees.begin(), entrees.end(),
                     [](const Entree& a, const Entree& b) { return avant_naturel(a.cle, b.cle); });
    std::vector<fs::path> chemins;
    for (auto& e : entrees) chemins.push_back(std::move(e.chemin));
    return chemins;
}

} // namespace

void Banniere::charger_diapos() {
    diapos.clear();
    for (const fs::path& chemin : fichiers_diapos(tam_config::dossier_app() / DOSSIER_DIAPOS))
        if (auto image = ImageDiapo::ouvrir(chemin)) diapos.push_back(std::move(*image));
    diapo = 0;
    suivante.reset();
    fondu = 0.0;
    _cache_diapos.clear();
    _t_fondu->stop();
    if (diapos.size() > 1)
        _t_pause->start(DUREE_AFFICHAGE);
    else
        _t_pause->stop();
}

QPixmap Banniere::_image_diapo(int k, int w, int h) {
    const auto cle = std::make_tuple(k, w, h);
    if (const auto it = _cache_diapos.find(cle); it != _cache_diapos.end()) return it->second;
    const ImageDiapo& image = diapos.at(static_cast<std::size_t>(k));
    if (_cache_diapos.size() > CACHE_MAX) _cache_diapos.clear();
    const double ratio = std::max(1.0, devicePixelRatioF());
    QPixmap pm(tronquer(w * ratio), tronquer(h * ratio));
    if (!pm.isNull()) {
        pm.setDevicePixelRatio(ratio);
        pm.fill(qcouleur(FOND_DIAPO));
        QPainter p(&pm);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        _dessiner_image_defaut(p, w, h, ratio, image, ROGNE_DIAPO_HAUT, ROGNE_DIAPO_BAS);
    }
    _cache_diapos.emplace(cle, pm);
    return pm;
}

void Banniere::_lancer_fondu() {
    if (diapos.empty()) return;
    const QWidget* fen = window();
    if (!isVisible() || (fen != nullptr && fen->isMinimized())) {
        // Put off for another full period until the window is back.
        _t_pause->start(DUREE_AFFICHAGE);
        return;
    }
    aller_diapo((diapo + 1) % static_cast<int>(diapos.size()));
}

void Banniere::aller_diapo(int k) {
    if (diapos.empty() || k == diapo) return;
    // Rendered now, before the first step of the fade.
    _image_diapo(k, width(), height());
    suivante = k;
    fondu = 0.0;
    _debut_fondu = _horloge();
    _t_pause->stop();
    _t_fondu->start(PERIODE_FONDU);
}

void Banniere::_avancer_fondu() {
    if (!suivante) {
        _t_fondu->stop();
        return;
    }
    const double x = std::min(1.0, (_horloge() - _debut_fondu) / DUREE_FONDU);
    fondu = x * x * (3 - 2 * x);
    if (x >= 1.0) {
        _t_fondu->stop();
        diapo = *suivante;
        suivante.reset();
        fondu = 0.0;
        _t_pause->start(DUREE_AFFICHAGE);
    }
    update();
}

std::vector<QRectF> Banniere::_zones_points(double w, double h) const {
    const auto n = static_cast<double>(diapos.size());
    const double x0 = w / 2 - PAS_POINTS * (n - 1) / 2;
    const double cote = RAYON_POINT + MARGE_POINT;
    std::vector<QRectF> zones;
    for (std::size_t i = 0; i < diapos.size(); ++i) {
        const double cx = x0 + PAS_POINTS * static_cast<double>(i);
        zones.emplace_back(cx - cote, h - HAUT_POINTS - cote, 2 * cote, 2 * cote);
    }
    return zones;
}

void Banniere::mousePressEvent(QMouseEvent* e) {
    bool pris = false;
    tam_journal::garder([&] {
        if (diapos.size() < 2) return;
        const std::vector<QRectF> zones = _zones_points(width(), height());
        for (std::size_t i = 0; i < zones.size(); ++i) {
            if (zones[i].contains(e->position())) {
                pris = true;
                aller_diapo(static_cast<int>(i));
                return;
            }
        }
    });
    if (!pris) QWidget::mousePressEvent(e);
}

void Banniere::_peindre_diaporama(QPainter& p, int w, int h) {
    poser_pixmap(p, QPointF(0, 0), _image_diapo(diapo, w, h));
    if (suivante) {
        p.setOpacity(fondu);
        poser_pixmap(p, QPointF(0, 0), _image_diapo(*suivante, w, h));
        p.setOpacity(1.0);
    }
    _ligne_bas(p, w, h);
    if (diapos.size() < 2) return;
    // The highlighted dot moves to the incoming picture just after the middle of the fade.
    const int actif = suivante && fondu > 0.5 ? *suivante : diapo;
    const std::vector<QRectF> zones = _zones_points(w, h);
    for (std::size_t i = 0; i < zones.size(); ++i) {
        const bool est_actif = static_cast<int>(i) == actif;
        p.setPen(QPen(qcouleur(BORD_POINT), 1));
        p.setBrush(est_actif ? qcouleur(POINT_ACTIF) : qcouleur(POINT));
        const double r = est_actif ? RAYON_ACTIF : RAYON_INACTIF;
        p.drawEllipse(zones[i].center(), r, r);
    }
}

} // namespace tam_widgets
