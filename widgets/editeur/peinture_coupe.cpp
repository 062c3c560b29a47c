// The trim editor's painting: the dark panel, the bars mirrored around the centre line (kept part
// in the sound's colour, cut parts dimmed and veiled), the dotted 100 % lines, the dashed power
// lines with their grips, the play cursor, the two handles and the labels under the waveform.
// Everything is drawn again from the widget's state at every paint.
#include "widgets/editeur/editeur_coupe.h"

#include "config/garde.h"
#include "config/i18n.h"
#include "config/texte.h"
#include "widgets/etat.h"

#include <QPainter>

#include <algorithm>

namespace tam_widgets {

namespace {

constexpr Rgb BORD_PANNEAU = {44, 50, 80};
constexpr Rgb FOND_PANNEAU = {16, 18, 30};
constexpr Rgb TEXTE_VIDE = {150, 158, 195};
constexpr Rgb ROUGE_SATURE = {255, 120, 120};
constexpr Rgb COUPE = {110, 116, 150};
// Alphas run from 0 to 255: at 120 a cut bar is about 47 % opaque, and the veil drawn over it
// later dims it further.
constexpr int ALPHA_COUPE = 120;
constexpr Rgb BLANC = {255, 255, 255};
constexpr Rgb AMBRE = {255, 200, 60};
constexpr Rgb VOILE = {8, 9, 16};
constexpr int ALPHA_VOILE = 140;
constexpr Rgb TEXTE_TEMPS = {170, 176, 210};
constexpr Rgb TEXTE_PUISSANCE = {255, 220, 140};
constexpr int ALPHA_BANDE = 38;

} // namespace

// The drawing order is the stacking order, back to front, and each step inherits the pen and brush
// left by the one before, so moving a step can change both what covers it and how it is painted.
void EditeurCoupe::paintEvent(QPaintEvent*) {
    tam_journal::garder([&] {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1-pixel border on whole pixels and keeps its stroke
        // inside the widget.
        const QRectF fond(0.5, 0.5, width() - 1, height() - 1);

        p.setPen(QPen(qcouleur(BORD_PANNEAU), 1));
        p.setBrush(qcouleur(FOND_PANNEAU));
        p.drawRoundedRect(fond, 10, 10);

        // While the columns of a long sound are being computed, everything but the bars is drawn.
        if ((pics_.empty() && !calcul_en_cours_) || duree_ == 0.0) {
            p.setPen(qcouleur(TEXTE_VIDE));
            p.drawText(fond, Qt::AlignCenter, tam_i18n::t("coupe_illisible"));
            return;
        }

        const QRectF z = _zone();
        const double xd = _x(debut_);
        const double xf = _x(fin_);
        const double milieu = _milieu();
        // This stays false while the columns are computed, so the red can first appear with the
        // repaint that brings them.
        const bool trop_fort = sature();
        const QColor garde = trop_fort ? qcouleur(ROUGE_SATURE) : couleur_.lighter(115);
        const QColor coupe = qcouleur(COUPE, ALPHA_COUPE);
        const double echelle = _y_gain();
        // At the minimum height of 96 the zone is 70 high and its half 35, so the 100 % lines lie
        // 17.5 from the centre; a gain of 1.5 puts the power lines at 26.25.
        const double h100 = _demi() / GAIN_MAX;
        const bool gain_vise = prise_ == Element::gain || survol_ == Element::gain;
        // Amber for a hover or drag wins over the saturation red, which wins over the translucent
        // white.
        const QColor cg = gain_vise ? qcouleur(AMBRE) : trop_fort ? qcouleur(ROUGE_SATURE) : qcouleur(BLANC, 170);
        const QRectF bas(z.left(), z.bottom() + 3, z.width(), 14);

        p.setPen(Qt::NoPen);
        QColor bande = couleur_;
        bande.setAlpha(ALPHA_BANDE);
        p.setBrush(bande);
        p.drawRect(QRectF(xd, z.top(), xf - xd, z.height()));

        // An empty list is normal during a background computation, and the column width below
        // divides by its size.
        if (!pics_.empty()) {
            const double larg = z.width() / static_cast<double>(pics_.size());
            // A fifth of each column is left as a gap, until columns narrower than 1.25 pixels hit
            // the 1-pixel minimum.
            const double l_barre = std::max(1.0, larg * 0.8);
            for (std::size_t i = 0; i < pics_.size(); ++i) {
                const double x = z.left() + static_cast<double>(i) * larg;
                const double hh = std::max(1.0, pics_[i] * echelle);
                const double centre = x + larg / 2;
                // A column is kept or cut as a whole, by its centre: one from x 100 to 104 takes
                // the kept colour if 102 lies between the handles.
                p.setBrush(xd <= centre && centre <= xf ? garde : coupe);
                p.drawRect(QRectF(x, milieu - hh, l_barre, 2 * hh));
            }
        }

        p.setPen(QPen(qcouleur(BLANC, 40), 1, Qt::DotLine));
        p.drawLine(QPointF(z.left(), milieu - h100), QPointF(z.right(), milieu - h100));
        p.drawLine(QPointF(z.left(), milieu + h100), QPointF(z.right(), milieu + h100));

        p.setPen(QPen(cg, 1.6, Qt::DashLine));
        p.drawLine(QPointF(z.left(), milieu - echelle), QPointF(z.right(), milieu - echelle));
        p.drawLine(QPointF(z.left(), milieu + echelle), QPointF(z.right(), milieu + echelle));

        p.setPen(Qt::NoPen);
        p.setBrush(cg);
        for (const double y : {milieu - echelle, milieu + echelle})
            p.drawRoundedRect(QRectF(z.center().x() - 14, y - 4, 28, 8), 4, 4);

        // Painted after the bars and power lines so that it dims them too, but before the play
        // cursor and handles, which stay bright. An uncut side gives a rectangle of no width.
        p.setBrush(qcouleur(VOILE, ALPHA_VOILE));
        p.drawRect(QRectF(z.left(), z.top(), xd - z.left(), z.height()));
        p.drawRect(QRectF(xf, z.top(), z.right() - xf, z.height()));

        if (lecture_) {
            const double x = _x(*lecture_);
            p.setPen(QPen(qcouleur(BLANC, 230), 2));
            p.drawLine(QPointF(x, z.top()), QPointF(x, z.bottom()));
        }

        for (const auto& [x, nom] : {std::pair{xd, Element::debut}, std::pair{xf, Element::fin}}) {
            // The drag is tested as well as the hover because the hover is not updated while a
            // handle is held.
            const QColor c = prise_ == nom || survol_ == nom ? qcouleur(AMBRE) : couleur_.lighter(140);
            p.setPen(QPen(c, 2.5));
            p.drawLine(QPointF(x, z.top() - 2), QPointF(x, z.bottom() + 2));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(x - 6, z.top() + z.height() / 2 - 12, 12, 24), 4, 4);
        }

        p.setPen(qcouleur(TEXTE_TEMPS));
        QFont police(QStringLiteral("Segoe UI"));
        police.setPointSize(8);
        p.setFont(police);
        p.drawText(bas, Qt::AlignLeft, QStringLiteral("0 s"));
        p.drawText(bas, Qt::AlignRight, QString::number(duree_, 'f', 1) + QStringLiteral(" s"));

        p.setPen(trop_fort ? qcouleur(ROUGE_SATURE) : qcouleur(TEXTE_PUISSANCE));
        // Rounding comes before the cast because 1.15 * 100 falls just under 115 in floating point
        // and would be cut to 114.
        QString puissance = tam_i18n::t("coupe_puissance", static_cast<int>(tam_texte::arrondir(gain_ * 100)));
        if (trop_fort) puissance += QStringLiteral("  \u00b7  ") + tam_i18n::t("coupe_sature");
        p.drawText(bas, Qt::AlignHCenter, puissance);
    });
}

} // namespace tam_widgets
