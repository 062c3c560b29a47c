// How the overlay's window shows its frames quickly (see roue_ecran.h): the kept picture of the
// wheel and the band, put together again from kept pictures of the wheel's layers whenever what
// it shows changes, and the layers that the pages may soon need painted between frames.
#include "widgets/roue/roue_ecran.h"

#include "widgets/etat.h"
#include "widgets/roue/calque_roue.h"
#include "widgets/roue/geometrie.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace tam_widgets {

namespace {

// Slot layers that a frame may still paint itself; with more missing, it paints the wheel whole.
constexpr int CALQUES_MANQUANTS_MAX = 2;

} // namespace

RoueEcran::Calque RoueEcran::calque_vide(const QRectF& zone, double rapport) {
    const QRect pixels = QRectF(zone.topLeft() * rapport, zone.size() * rapport).toAlignedRect();
    return {image_calque_vide(QSizeF(pixels.size()) / rapport, rapport), QPointF(pixels.topLeft()) / rapport, {}};
}

QString RoueEcran::signature_case(const tam_library::PtrSon& son) {
    if (!son) return {};
    const tam_library::Couleur c = son->couleur_effective();
    const QString icone = QString::fromStdString(son->icone_effective());
    qint64 logo = 0;
    if (_pixmap_logo != nullptr && icone.startsWith(QLatin1String("img:")))
        if (const auto pm = _pixmap_logo(icone.mid(4))) logo = pm->cacheKey();
    return QStringLiteral("%1\n%2 %3 %4\n%5\n%6")
        .arg(QString::fromStdString(son->nom))
        .arg(c.r)
        .arg(c.g)
        .arg(c.b)
        .arg(icone)
        .arg(logo);
}

void RoueEcran::garder_calques_a_jour() {
    std::map<const tam_library::Son*, QString> signatures;
    for (const Page& p : pages_)
        for (const tam_library::PtrSon& s : p)
            if (s) signatures.emplace(s.get(), signature_case(s));
    for (auto it = calques_cases_.begin(); it != calques_cases_.end();) {
        const tam_library::Son* son = std::get<0>(it->first);
        const auto trouve = signatures.find(son);
        const bool garde = son == nullptr || (trouve != signatures.end() && trouve->second == it->second.signature);
        if (!garde) roues_pages_.clear();
        it = garde ? std::next(it) : calques_cases_.erase(it);
    }
}

RoueEcran::CleCalque RoueEcran::cle_calque(int page, int i, bool actif) const {
    return {pages_[static_cast<std::size_t>(page)][static_cast<std::size_t>(i)].get(), i, actif};
}

const RoueEcran::Calque& RoueEcran::calque_case(int page, int i, bool actif, double rapport) {
    const CleCalque cle = cle_calque(page, i, actif);
    if (const auto trouve = calques_cases_.find(cle); trouve != calques_cases_.end()) return trouve->second;
    const Page& cases_page = pages_[static_cast<std::size_t>(page)];
    Calque calque = calque_vide(etendue_case_roue(centre(), RAYON, i, static_cast<int>(cases_page.size())), rapport);
    calque.signature = signature_case(cases_page[static_cast<std::size_t>(i)]);
    QPainter p(&calque.image);
    preparer_peintre_roue(p);
    p.translate(-calque.origine);
    OptionsRoue o;
    if (actif) o.selection = i;
    dessiner_case_roue(p, centre(), RAYON, cases_page, i, o);
    p.end();
    return calques_cases_.emplace(cle, std::move(calque)).first->second;
}

void RoueEcran::preparer_calque_suivant() {
    preparation_prevue_ = false;
    if (!isVisible() || rapport_calques_ == 0.0) return;
    const int nb = static_cast<int>(pages_.size());
    for (int tour = 0; tour < 2 * nb; ++tour) {
        // The page shown first, plain then lit, then each other page.
        const int page = (page_ + tour / 2) % nb;
        const bool actif = tour % 2 == 1;
        for (int i = 0; i < static_cast<int>(pages_[static_cast<std::size_t>(page)].size()); ++i) {
            if (calques_cases_.count(cle_calque(page, i, actif))) continue;
            calque_case(page, i, actif, rapport_calques_);
            prevoir_preparation();
            return;
        }
    }
}

void RoueEcran::prevoir_preparation() {
    if (preparation_prevue_) return;
    preparation_prevue_ = true;
    QTimer::singleShot(0, this, [this] { preparer_calque_suivant(); });
}

void RoueEcran::preparer_calques_fixes(double rapport) {
    rapport_calques_ = rapport;
    calques_cases_.clear();
    roues_pages_.clear();
    const QPointF c = centre();
    calque_fond_ = image_calque_vide(size(), rapport);
    QPainter f(&calque_fond_);
    preparer_peintre_roue(f);
    // The ring shares no pixel with the slots: it goes with the layers under them.
    dessiner_fond_roue(f, c, RAYON);
    dessiner_anneau_roue(f, c, RAYON);
    f.end();
    for (const bool survole : {false, true}) {
        Calque& d = calques_disque_[survole ? 1 : 0];
        d = calque_vide(zone_centre(), rapport);
        QPainter q(&d.image);
        preparer_peintre_roue(q);
        q.translate(-d.origine);
        dessiner_disque_centre(q, c, RAYON, survole);
    }
}

void RoueEcran::composer(const OptionsRoue& o, double rapport) {
    if (rapport != rapport_calques_ || calque_fond_.isNull()) preparer_calques_fixes(rapport);
    if (image_fond_.size() != calque_fond_.size()) image_fond_ = image_calque_vide(size(), rapport);
    int manquants = 0;
    for (int i = 0; i < static_cast<int>(cases().size()); ++i)
        manquants += calques_cases_.count(cle_calque(page_, i, o.selection == i)) ? 0 : 1;
    if (manquants > CALQUES_MANQUANTS_MAX) {
        // Just opened, or a page not prepared yet: one direct paint costs less than making its layers.
        image_fond_.fill(Qt::transparent);
        QPainter p(&image_fond_);
        dessiner_fond(p, o);
        return;
    }
    QPainter p(&image_fond_);
    // The page's wheel replaces the last picture, where anything shows: the rest of both pictures
    // stays transparent.
    p.setClipRegion(zone_contenu());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), roue_de_page(rapport));
    if (o.selection) {
        // Around the lit slot, the wheel is put together again from its layers as a whole
        // composition lays them: the background, then every slot that reaches there in order.
        const QRect ici = place(calque_case(page_, *o.selection, false, rapport), rapport)
                              .united(place(calque_case(page_, *o.selection, true, rapport), rapport))
                              .toAlignedRect();
        p.setClipRegion(zone_contenu() & ici);
        p.drawImage(QPointF(0, 0), calque_fond_);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        for (int i = 0; i < static_cast<int>(cases().size()); ++i) {
            const Calque& k = calque_case(page_, i, o.selection == i, rapport);
            if (place(k, rapport).intersects(QRectF(ici))) p.drawImage(k.origine, k.image);
        }
    }
    p.setClipping(false);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const Calque& d = calques_disque_[o.centre_survole ? 1 : 0];
    p.drawImage(d.origine, d.image);
    preparer_peintre_roue(p);
    dessiner_contenu_centre(p, centre(), RAYON, o);
    dessiner_bandeau(p);
}

QRectF RoueEcran::place(const Calque& c, double rapport) {
    return QRectF(c.origine, QSizeF(c.image.size()) / rapport);
}

const QImage& RoueEcran::roue_de_page(double rapport) {
    std::vector<const tam_library::Son*> sons;
    for (const tam_library::PtrSon& s : cases()) sons.push_back(s.get());
    if (const auto it = roues_pages_.find(page_); it != roues_pages_.end() && it->second.cases == sons)
        return it->second.image;
    // Room for this one: a page other than the one shown goes.
    if (roues_pages_.size() >= PAGES_GARDEES) roues_pages_.erase(roues_pages_.begin()->first == page_
                                                                     ? std::next(roues_pages_.begin())
                                                                     : roues_pages_.begin());
    QImage image = calque_fond_.copy();
    QPainter p(&image);
    for (int i = 0; i < static_cast<int>(cases().size()); ++i) {
        const Calque& k = calque_case(page_, i, false, rapport);
        p.drawImage(k.origine, k.image);
    }
    p.end();
    RouePage& kept = roues_pages_[page_];
    kept = {std::move(sons), std::move(image)};
    return kept.image;
}

RoueEcran::CleFond RoueEcran::cle_fond(const OptionsRoue& o, double rapport) const {
    CleFond cle;
    for (const tam_library::PtrSon& s : cases()) cle.cases.push_back(s.get());
    cle.selection = o.selection;
    cle.titre = o.titre;
    cle.sous = o.sous;
    cle.bandeau = texte_bandeau();
    cle.logo = o.logo_centre ? o.logo_centre->cacheKey() : 0;
    if (o.pages) {
        cle.page = o.pages->page;
        cle.nombre = o.pages->nombre;
        cle.pleines = o.pages->pleines;
    }
    cle.survole = o.centre_survole;
    cle.rapport = rapport;
    cle.taille = size();
    return cle;
}

void RoueEcran::paintEvent(QPaintEvent*) {
    const double k = devicePixelRatioF();
    const OptionsRoue o = options_roue();
    CleFond cle = cle_fond(o, k);
    if (!cle_image_ || !(*cle_image_ == cle)) {
        composer(o, k);
        cle_image_ = std::move(cle);
        prevoir_preparation();
    }
    QPainter p(this);
    // A translucent window starts each paint transparent: copying the picture gives the pixels
    // that laying it over would, without blending them. Only where the picture shows anything:
    // an opaque window (no compositor) is cut to that shape.
    p.setClipRegion(zone_contenu());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPointF(0, 0), image_fond_);
    p.setClipping(false);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = centre();
    _dessiner_curseur(p, QPointF(c.x() + vx_, c.y() + vy_));
}

} // namespace tam_widgets
