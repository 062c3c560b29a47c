// The short notice card shown over the game: a title, a subtitle and a third line beside a round
// glyph badge or a glowing logo, in the accent colour of what it announces. It never takes the
// focus, lets every click through to the window below, and hides itself after a delay.
#pragma once

#include "icons/table.h"
#include "widgets/etat.h"

#include <QString>
#include <QWidget>

class QScreen;
class QTimer;

class QPainter;

namespace tam_widgets {

class NotifEcran : public QWidget {
    Q_OBJECT
public:
    static constexpr int LARGEUR = 440;
    static constexpr int HAUTEUR = 106;
    // Distance from the top of the screen's available area.
    static constexpr int MARGE_HAUT = 48;

    // A top-level window, hidden until the first afficher.
    NotifEcran();

    // Shows this content on `ecran` (none: the primary screen), centred across its available area
    // and MARGE_HAUT pixels below its top, above the game and without activation; hides `duree`
    // milliseconds after the last call.
    void afficher(const QString& titre, const QString& sous, const QString& touches,
                  const tam_icons::NomIcone& glyphe, const Rgb& couleur, int duree = 1800, QScreen* ecran = nullptr);

    // The outline of the card: what the window keeps of itself when the desktop cannot blend it.
    static QRegion masque();

    QString titre;
    QString sous;
    QString touches;
    tam_icons::NomIcone glyphe = QStringLiteral("sfx");
    Rgb couleur{150, 110, 255};
    QTimer* minuteur = nullptr;

    // Whether the desktop blends translucent windows (the platform's answer, asked at each show).
    static inline bool (*_composition)() = nullptr;

    // Paints the widget's content over its rectangle, on a painter the caller made antialiased.
    void peindre(QPainter& p) const;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace tam_widgets
