// The sound dialog: the modal window in which the user changes one sound (file name, category,
// for-whom tag, power, trim with a headset preview, hotkey, favourite and pinned flags, icon,
// colour, logo) or asks for its deletion. It only collects the choices: after an accepted exec()
// the caller reads the public results below and applies them; the dialog writes nothing to the
// sound, the library, the settings or the disk. Construction in dialog_son.cpp, the logo,
// appearance and card helpers in dialog_son_apparence.cpp, the hotkey in dialog_son_touche.cpp,
// the trim section and its preview in dialog_son_coupe.cpp.
#pragma once

#include "audio/son_decode.h"
#include "library/son.h"
#include "widgets/editeur/apercu_audio.h"
#include "widgets/etat.h"

#include <QDialog>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QLayout;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace tam_plateforme {
class Clavier;
}

namespace tam_widgets {

class CapteurTouche;
class GardeCapture;
class ComboFixe;
class CurseurFixe;
class EditeurCoupe;

// The picture of the logo preview: the sound as a wheel slot shows it (its logo, else its glyph
// badge), `taille` logical pixels square; the sound's drag picture apercu_son unless replaced.
// While it is none the preview square stays empty.
using ApercuSon = QPixmap (*)(const tam_library::Son& son, int taille);
extern ApercuSon _apercu_son;

// The height bound of the dialog: 92 % of the primary screen's available height (none: no
// screen, 900), and the size it opens at for a content whose size hint is `hauteur_contenu` high.
int hauteur_max_dialog(std::optional<int> hauteur_disponible);
QSize taille_dialog(std::optional<int> hauteur_disponible, int hauteur_contenu);

class DialogSon : public QDialog {
    Q_OBJECT
public:
    // `son` is the sound to edit; `categories` the category names in the order the list offers
    // them; `audio` the preview table (none: no waveform, no preview); `clavier` the keyboard
    // service of the hotkey capture (none: a capture answers at once with nothing).
    DialogSon(QWidget* parent, tam_library::PtrSon son, const std::vector<std::string>& categories,
              std::optional<ApercuAudio> audio = std::nullopt, tam_plateforme::Clavier* clavier = nullptr);
    ~DialogSon() override;

    // The kept part, start and end in seconds: none for a start at the beginning or an end at the
    // end. Without samples, the sound's own trim unchanged.
    std::pair<std::optional<double>, std::optional<double>> coupe() const;

    // Every end of the dialog (save, cancel, Escape, the close box, delete) stops the preview and
    // cancels a key capture that still waits before the dialog closes.
    void done(int r) override;

    // What the caller reads after an accepted end. When `supprimer` holds, nothing else counts.
    bool supprimer = false;
    std::optional<std::string> touche;
    std::optional<Rgb> couleur;
    std::optional<std::string> icone;
    std::optional<QString> logo_choisi;
    bool logo_retire = false;
    QLineEdit* nom = nullptr;
    ComboFixe* cat = nullptr;
    ComboFixe* genre = nullptr;
    CurseurFixe* vol = nullptr;  // percent, 0 … 200
    QPushButton* chk_fav = nullptr;
    QPushButton* chk_pin = nullptr;

    // The dialog's parts, in the order they are built.
    tam_library::PtrSon son;
    std::optional<ApercuAudio> audio;
    tam_audio::Decode donnees;  // null while the section has no samples
    int samplerate = tam_audio::SAMPLERATE;
    CapteurTouche* capteur = nullptr;
    QLabel* lbl_logo = nullptr;
    QLabel* lbl_nom_corrige = nullptr;  // shown once a typed name was cleaned for the disk or refused
    QPushButton* b_logo_origine = nullptr;
    QLabel* vol_lbl = nullptr;
    EditeurCoupe* onde = nullptr;
    QDoubleSpinBox* sp_debut = nullptr;
    QDoubleSpinBox* sp_fin = nullptr;
    QLabel* lbl_duree = nullptr;
    QPushButton* b_ecouter = nullptr;
    QTimer* _timer_ecoute = nullptr;
    QPushButton* btn_touche = nullptr;
    QLabel* lbl_refus_touche = nullptr;  // shown while the hotkey pressed or kept is refused
    QPushButton* b_plier = nullptr;
    QWidget* zone_apparence = nullptr;
    QButtonGroup* groupe_ic = nullptr;
    std::map<std::optional<std::string>, QPushButton*> btn_ic;  // none: the Auto button
    std::vector<std::pair<QPushButton*, std::optional<Rgb>>> pastilles;

    // Why a hotkey cannot be the sound's (it switches views, opens the wheel, is the game's talk
    // key), none when it can: a captured key so refused is said under the hotkey button and the
    // sound keeps the key it had; a kept one so refused holds the save back. Unset: every key is
    // taken.
    std::function<std::optional<QString>(const std::string&)> refus_touche;

    // The file chooser of the change-logo button: (parent, title, name filter) to the chosen path,
    // empty when cancelled. Qt's file-open dialog unless replaced (the tests give their own).
    std::function<QString(QWidget*, const QString&, const QString&)> demander_fichier;

    // True while the trim section waits for the samples it asked for.
    bool attend_donnees() const { return _attente_donnees; }

    // True while a key capture started by the hotkey button waits for its key.
    bool capture_en_cours() const { return _capture_en_cours; }

private:
    // Layout helpers and the appearance and logo handlers.
    std::pair<QFrame*, QVBoxLayout*> _carte(const QString& glyphe, const QString& titre);
    QLabel* _petit_titre(const QString& texte);
    void _choisir_logo();
    void _logo_origine();
    void _maj_plier();
    void _basculer_apparence();
    void _choisir_icone(const std::optional<std::string>& nom_icone);
    void _choisir_couleur(const std::optional<Rgb>& c);
    void _maj_pastilles();
    // The hotkey.
    void _nouveau_capteur();
    void _maj_touche();
    void _capturer();
    void _touche_recue(const QString& combo);
    void _effacer_touche();
    void _finir_capture();
    // Says under the hotkey button why `combo` is refused, or hides that line; whether it is.
    bool _refuser_touche(const std::optional<std::string>& combo);
    void _suppr();
    // The name field: cut to its length in code points as the user types; the save button shows
    // a changed name cleaned for the disk before it accepts it, and refuses one that cleaning
    // empties.
    void _couper_nom(const QString& texte);
    void _enregistrer();
    // The trim section and its preview.
    QWidget* _section_coupe();
    void _maj_duree();
    // The samples arrived (null: none can be had): the section works with them from now on.
    void _charger_donnees(const tam_audio::Decode& d);
    void _onde_changee(double debut, double fin);
    void _spin_change(QDoubleSpinBox* source);
    void _tout_garder();
    void _ecouter();
    void _suivre_ecoute();
    void _arreter_ecoute();
    void _volume_ecoute(int v);
    // The builders of the header row and of the appearance card.
    QLayout* _entete(const std::vector<std::string>& categories);
    QFrame* _carte_apparence(const QColor& accent);

    tam_plateforme::Clavier* clavier_ = nullptr;
    bool _logo_perso = false;
    bool _capture_en_cours = false;
    // True from the opening until the samples asked for arrive.
    bool _attente_donnees = false;
    QPushButton* _b_tout = nullptr;
    // Keeps the keys typed for a waiting capture away from the dialog (Escape included).
    GardeCapture* _garde = nullptr;
};

} // namespace tam_widgets
