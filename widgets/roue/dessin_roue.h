// The one drawing of the sound wheel, shared by the overlay over the game and by the wheel editor,
// so that both show the same wheel: a violet halo, the dark disc, one ring segment per slot with
// its sound (logo or badge, and its name on a large wheel) or an empty slot's "+", the aimed slot
// and the drop target lit, the neon ring, the centre disc with its logo, title, subtitle and page
// dots. Keeps no state; draws with the caller's painter.
#pragma once

#include "library/son.h"

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;

namespace tam_widgets {

// From this wheel radius on, a filled slot shows the sound's name under its picture.
inline constexpr double RAYON_NOMS_CASES = 100.0;

// The page indicator: the page shown (from 0), the number of pages, and for each page whether it
// holds a sound (a page without a flag counts as empty).
struct PagesRoue {
    int page = 0;
    int nombre = 1;
    std::vector<bool> pleines;
};

// What a caller may add to a wheel; each stays at its default unless the caller needs it.
struct OptionsRoue {
    std::optional<int> selection;  // the aimed or hovered slot
    std::optional<int> depot;      // the slot a drag would drop on
    std::optional<double> pulse;   // 0 … 1: slot 0's outline breathes while the wheel is empty
    QString titre;                 // centre, bold, at most two lines
    QString sous;                  // under the title, one line (drawn only with a title)
    std::optional<QPixmap> logo_centre;
    QString texte_vide;            // the hint under an empty slot's "+", on large slots only
    std::optional<PagesRoue> pages;
    bool centre_survole = false;   // the pointer is over the centre disc
};

// Where a filled slot of a large wheel (R at least RAYON_NOMS_CASES) shows its sound: the side
// and centre of its picture, and its name in `zone`, inside the slot's outline: the name whole
// when it fits there, else cut with an ellipsis (empty when not even that fits). A slot too tight
// for a few letters under its picture (the top and bottom slots of a small wheel) makes the
// picture smaller. `appareil` measures the text as the painting does.
struct PlaceNomCase {
    double t_logo = 0;
    QPointF centre_logo;
    QRectF zone;
    QString texte;
    bool entier = true;  // `texte` is the whole display name
};
PlaceNomCase place_nom_case(QPaintDevice* appareil, const QPointF& centre, double R, int i, int n,
                            const tam_library::Son& son, bool actif);

// Paints the wheel of radius R around `centre` with the slots `cases` (slot 0 at the top, then
// clockwise; at least one). Leaves antialiasing and smooth pixmap transformation on and the
// painter's pen, brush and font as its last layer set them.
void dessiner_roue_tam(QPainter& p, const QPointF& centre, double R, const std::vector<tam_library::PtrSon>& cases,
                       const OptionsRoue& options = {});

// The layers of that drawing, in the order it paints them; painted one after the other on one
// painter they are the whole wheel. A caller that keeps pictures of some layers (the overlay,
// which repaints at every mouse move) paints each layer alone with them.
// The halo and the dark disc.
void dessiner_fond_roue(QPainter& p, const QPointF& centre, double R);
// What of a slot's layer to paint: all of it, all but its segment's outline, or that outline
// alone (the editor keeps the rest of a breathing wheel as pictures and strokes slot 0's outline
// anew at each breath). The outline shares no pixel with the slot's content.
enum class PartCase { entiere, sans_contour, contour };
// Slot i of `cases`: its segment, its bar when lit, its content.
void dessiner_case_roue(QPainter& p, const QPointF& centre, double R, const std::vector<tam_library::PtrSon>& cases,
                        int i, const OptionsRoue& options, PartCase part = PartCase::entiere);
// A rectangle that holds everything the slot's layer paints, in every state.
QRectF etendue_case_roue(const QPointF& centre, double R, int i, int n);
// The neon ring. It shares no pixel with the slots (the segments end 3 pixels inside it, the bars
// start 1.4 outside it), so it may be laid before them as well as after.
void dessiner_anneau_roue(QPainter& p, const QPointF& centre, double R);
// The centre disc, and its violet veil while hovered.
void dessiner_disque_centre(QPainter& p, const QPointF& centre, double R, bool survole);
// What the centre disc shows: page dots, logo, title and subtitle.
void dessiner_contenu_centre(QPainter& p, const QPointF& centre, double R, const OptionsRoue& options);

} // namespace tam_widgets
