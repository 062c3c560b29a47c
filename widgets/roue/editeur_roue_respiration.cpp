// The breathing of an empty wheel in the editor (see editeur_roue.h): only the strength of slot
// 0's outline changes from one breath to the next, so the wheel is painted once into three
// pictures at the screen's resolution, under that outline, the outline at its brightest, and over
// it, and each breath lays them down, the outline with the breath's opacity, instead of painting
// the halo, the slots, the ring and the centre's texts again twenty times a second.
#include "widgets/roue/editeur_roue.h"

#include "widgets/banniere/poser.h"
#include "widgets/nombres.h"
#include "widgets/roue/calque_roue.h"
#include "widgets/roue/geometrie.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tam_widgets {

namespace {

// The breathing outline's alpha, 110 to 250 with the breath.
constexpr double ALPHA_CONTOUR_BAS = 110;
constexpr double ALPHA_CONTOUR_PLAGE = 140;

} // namespace

bool EditeurRoue::_respire_en_couches() const {
    // Hovered or aimed at by a drag, the wheel lights a slot or the centre: painted as it comes.
    return respiration_voulue_ && vide() && !survol_ && !survol_depot_;
}

void EditeurRoue::_dessiner_en_couches(QPainter& p, const QRegion& zone, const OptionsRoue& o) const {
    const auto [centre, R] = _geo();
    const std::vector<tam_library::PtrSon> page = cases();
    const double rapport = std::max(1.0, devicePixelRatioF());
    const QString cle = QStringLiteral("%1x%2@%3|%4|%5|%6|%7/%8")
                            .arg(width())
                            .arg(height())
                            .arg(rapport)
                            .arg(o.titre, o.sous, o.texte_vide)
                            .arg(page_)
                            .arg(nb_pages());
    if (couches_.cle != cle || couches_.dessous.isNull() || couches_.dessus.isNull() || couches_.contour.isNull()) {
        QImage dessous = image_calque_vide(QSizeF(size()), rapport);
        QImage contour = image_calque_vide(QSizeF(size()), rapport);
        QImage dessus = image_calque_vide(QSizeF(size()), rapport);
        if (!dessous.isNull() && !contour.isNull() && !dessus.isNull()) {
            QPainter d(&dessous);
            preparer_peintre_roue(d);
            dessiner_fond_roue(d, centre, R);
            for (int i = 0; i < static_cast<int>(page.size()); ++i)
                dessiner_case_roue(d, centre, R, page, i, o, i == 0 ? PartCase::sans_contour : PartCase::entiere);
            d.end();
            QPainter c(&contour);
            preparer_peintre_roue(c);
            OptionsRoue brillant = o;
            brillant.pulse = 1.0;
            dessiner_case_roue(c, centre, R, page, 0, brillant, PartCase::contour);
            c.end();
            QPainter s(&dessus);
            preparer_peintre_roue(s);
            dessiner_anneau_roue(s, centre, R);
            dessiner_disque_centre(s, centre, R, o.centre_survole);
            dessiner_contenu_centre(s, centre, R, o);
        }
        couches_.dessous = QPixmap::fromImage(std::move(dessous));
        couches_.contour = QPixmap::fromImage(std::move(contour));
        couches_.dessus = QPixmap::fromImage(std::move(dessus));
        couches_.cle = cle;
    }
    preparer_peintre_roue(p);
    const double opacite =
        alpha(ALPHA_CONTOUR_BAS + ALPHA_CONTOUR_PLAGE * fini(o.pulse.value_or(0.0))) / (ALPHA_CONTOUR_BAS + ALPHA_CONTOUR_PLAGE);
    const auto une_fois = [&] {
        poser_pixmap(p, QPointF(0, 0), couches_.dessous);
        p.setOpacity(opacite);
        poser_pixmap(p, QPointF(0, 0), couches_.contour);
        p.setOpacity(1.0);
        poser_pixmap(p, QPointF(0, 0), couches_.dessus);
    };
    peindre_par_rectangles(p, zone, rect(), une_fois);
}

} // namespace tam_widgets
