// The dialog in which the user names a new profile (a set of hotkeys and wheel slots) and chooses,
// on one of two cards, whether it starts as a copy of the active profile or empty. It only
// collects the two answers; the profile menu stores the profile.
#pragma once

#include <QDialog>
#include <QString>

#include <set>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tam_widgets {

class CarteChoix;

class DialogNouveauProfil : public QDialog {
    Q_OBJECT
public:
    // The longest name, in characters.
    static constexpr int NOM_MAX = 40;

    // `actuel`: the active profile's name (in the copy card's title); `noms_pris`: the names of
    // the existing profiles (the keys of the setting "profils").
    DialogNouveauProfil(QWidget* parent, const QString& actuel, const std::vector<std::string>& noms_pris);

    // The typed name with each run of white space made one blank and both ends trimmed, at most
    // NOM_MAX characters; empty when nothing but white space was typed.
    QString nom_choisi() const;
    // Whether the profile starts as a copy of the active one.
    bool copier() const;

    std::set<std::string> noms_pris; // case-folded
    QLineEdit* nom = nullptr;
    QLabel* lbl_err = nullptr;
    CarteChoix* c_copie = nullptr;
    CarteChoix* c_vide = nullptr;
    QPushButton* b_creer = nullptr;

    // Checks the name at every change: the message while it is taken, create only while it is
    // neither empty nor taken.
    void _verifier();
};

} // namespace tam_widgets
