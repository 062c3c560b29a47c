// The frame that the set-up dialogs share: the window title after the product's name, the margins
// and spacing of the one vertical layout, the header row with its 30-pixel glyph and large title,
// the body labels, and the look of the primary button that Enter presses.
#pragma once

#include "icons/table.h"

#include <QColor>
#include <QString>

#include <string_view>

class QDialog;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tam_widgets {

// The primary button's own look on the violet, with the horizontal padding its dialog gives it.
QString style_principal(int marge_horizontale);
// The same (padding 22 px) for a primary button that may be disabled: then it looks like the
// ordinary buttons, greyed, so that it does not seem to wait for a click.
QString style_principal_desactivable();

// "Tambrel — " followed by the text of `cle_titre`.
QString titre_fenetre(std::string_view cle_titre);

struct Cadre {
    QVBoxLayout* lay = nullptr;  // the dialog's layout: header row, body, button row
    QHBoxLayout* haut = nullptr; // the header row
    QLabel* titre = nullptr;     // the header's title label ("grand")
};

// Keeps `d`, at least `largeur_min` wide, as large as its content needs: it opens with the height
// that its texts need at the width it opens with, and after every change of that content (a line
// shown or hidden, a longer text) it takes the height that its texts need at its width (a wrapped
// label's height at that width, which Qt's own minimum of a window leaves out) and the width that
// its widest line needs; a dialog made wider or narrower by the user keeps that height as its
// least. Call it before the dialog's layout is made.
void suivre_contenu(QDialog& d, int largeur_min);
// Fits `d` to its content at once (a dialog that changed its content in a click of its own), as
// suivre_contenu does at the next turn of the event loop; a dialog that follows nothing is
// adjusted to its size hint.
void ajuster_au_contenu(QDialog& d);

// Lays out `d`: minimum width (followed by suivre_contenu), margins 24/22/24/18, spacing 14, and
// the header row with the glyph at 30 px in `accent` and `titre`. A wrapped title takes the row's
// free width; otherwise a stretch follows it. The window title is the caller's.
Cadre poser_cadre(QDialog& d, int largeur_min, const tam_icons::NomIcone& glyphe, const QColor& accent,
                  const QString& titre, bool titre_replie);

// A word-wrapped rich-text label with the text of `cle`, appended to `lay`; `nom_objet` and `style`
// apply when not empty. The label opens no link.
QLabel* texte(QVBoxLayout* lay, std::string_view cle, const QString& nom_objet = {}, const QString& style = {});

// The style of the status line that a failed check shows.
inline constexpr const char* STYLE_ETAT = "color: #ffb86b; font-weight: 600;";

// Gives `b` the primary look (padding 18 px), the pointing hand and the dialog's default button.
void rendre_principal(QPushButton* b);

} // namespace tam_widgets
