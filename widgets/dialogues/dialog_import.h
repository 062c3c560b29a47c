// The dialog that asks where imported audio files go before they are copied: an existing category
// or a new one whose name the user types, and for whom the sounds are. It only collects the
// answers; the soundboard page checks the name and copies the files.
#pragma once

#include <QDialog>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace tam_widgets {

class ComboFixe;

class DialogImport : public QDialog {
    Q_OBJECT
public:
    // The longest new category name that can be typed, in characters.
    static constexpr int NOM_MAX = 40;

    // `nb`: how many audio files; `categories`: the library's categories in its order; `defaut`:
    // the category to propose, listed or not (empty: none); `genre`: "F", "H" or none to preselect.
    DialogImport(QWidget* parent, int nb, const std::vector<std::string>& categories, const QString& defaut,
                 const std::optional<QString>& genre = std::nullopt);

    // The listed category unchanged, or the typed new name cleaned (nettoyer_nom); none when that
    // leaves nothing.
    std::optional<QString> categorie() const;
    // "F", "H", or none for everyone.
    std::optional<QString> genre() const;

    ComboFixe* combo = nullptr;       // the categories, then the new-category entry (data null)
    QLineEdit* nouveau = nullptr;     // the new category's name, shown only for that entry
    ComboFixe* combo_genre = nullptr; // the for-whom list
    QPushButton* b_ok = nullptr;      // the default button: Enter in the name field imports

    // Shows the name field exactly while the new-category entry is selected.
    void _maj();
    // Accepts when the category gives a name; otherwise nothing happens.
    void _valider();
};

} // namespace tam_widgets
