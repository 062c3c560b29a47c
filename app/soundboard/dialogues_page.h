// The dialogs and boxes that the sound and category actions of the soundboard page open, behind
// one small interface: the actions decide what to ask and what the answer changes; this interface
// only runs the dialog modally and reports the answer. dialogues_page.cpp opens the real ones
// (the sound editor, the import dialog, Qt's boxes, input dialog, file choosers and menus); tests
// put scripted answers in their place.
#pragma once

#include "library/constantes.h"
#include "library/son.h"
#include "widgets/editeur/apercu_audio.h"
#include "widgets/etat.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace tambrel {

// What the closed sound editor holds once accepted: everything the window applies.
struct ChoixSon {
    bool supprimer = false;                 // when set, nothing else counts
    QString nom;                            // the wished file name, as typed
    std::string categorie;                  // the target category
    tam_library::Genre genre;               // the target gender: none, FEMME or HOMME
    std::optional<std::string> touche;      // none when cleared
    int volume = 100;                       // percent of the file's own level, 0 … 200
    std::pair<std::optional<double>, std::optional<double>> coupe;
    std::optional<tam_widgets::Rgb> couleur;
    std::optional<std::string> icone;
    bool favori = false;
    bool epingle = false;
    std::optional<QString> logo_choisi;     // a picture that Qt could read
    bool logo_retire = false;               // back to the automatic logo
};

// What the accepted import dialog holds.
struct ChoixImport {
    std::optional<QString> categorie;       // an existing category, or the new name cleaned
    std::optional<QString> genre;           // "F", "H", or none for everyone
};

class DialoguesPage {
public:
    virtual ~DialoguesPage() = default;

    // Why a hotkey cannot be a sound's (none when it can).
    using RefusTouche = std::function<std::optional<QString>(const std::string&)>;
    // The sound editor for `son`, which refuses the hotkeys that `refus` refuses; none when it was
    // not accepted.
    virtual std::optional<ChoixSon> editer_son(QWidget* parent, const tam_library::PtrSon& son,
                                               const std::vector<std::string>& categories,
                                               std::optional<tam_widgets::ApercuAudio> audio,
                                               RefusTouche refus = {}) = 0;
    // Where `nb` imported files go; none when cancelled.
    virtual std::optional<ChoixImport> importer(QWidget* parent, int nb, const std::vector<std::string>& categories,
                                                const QString& defaut, const std::optional<QString>& genre) = 0;
    // A Yes/No question; true only for Yes.
    virtual bool question(QWidget* parent, const QString& texte) = 0;
    // A warning box.
    virtual void avertir(QWidget* parent, const QString& texte) = 0;
    // A one-line text; none when cancelled.
    virtual std::optional<QString> demander_texte(QWidget* parent, const QString& titre, const QString& label,
                                                  const QString& texte) = 0;
    // One existing file, empty when cancelled; several existing files, none when cancelled.
    virtual QString choisir_fichier(QWidget* parent, const QString& titre, const QString& filtre) = 0;
    virtual QStringList choisir_fichiers(QWidget* parent, const QString& titre, const QString& filtre) = 0;
    // Runs `menu` at the mouse cursor; the chosen entry, or null when it was dismissed.
    virtual QAction* menu(QMenu& menu) = 0;
};

// The dialogs to show: the real ones, or the stand-ins a test put in their place.
std::unique_ptr<DialoguesPage> dialogues_page();

// Puts `fabrique` in place of the real dialogs (tests); an empty function puts them back.
void remplacer_dialogues_page(std::function<std::unique_ptr<DialoguesPage>()> fabrique);

} // namespace tambrel
