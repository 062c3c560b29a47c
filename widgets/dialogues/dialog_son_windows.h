// The dialog of the first-run wizard when the virtual cable has become the desktop's default
// output or input (the sound server's default sink or source): one card per wrongly set device,
// the desktop's sound settings program on request, a check again, and "don't warn me again". It
// only collects the outcome; the caller stores it. A server without defaults never needs it.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <utility>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tam_widgets {

class DialogSonWindows : public QDialog {
    Q_OBJECT
public:
    // The default output's name when it is the cable's playback end, else none; the default
    // input's name when it is the cable's recording end, else none (tam_audio::son_windows_sur_cable).
    using Defauts = std::pair<std::optional<std::string>, std::optional<std::string>>;
    // The caller's check: lists the devices again, quietly, and reads both defaults anew.
    using Verification = std::function<Defauts()>;
    // Starts the desktop's sound settings program; false when none started.
    using Ouverture = std::function<bool()>;

    // `ouvrir` defaults to the platform's sound settings program.
    DialogSonWindows(QWidget* parent, const std::optional<std::string>& sortie,
                     const std::optional<std::string>& entree, Verification verifier, Ouverture ouvrir = {});

    // The outcome, read after exec whatever its result: a check found both devices fixed; the box
    // "don't warn me again" was ticked when the dialog closed.
    bool corrige = false;
    bool ne_plus_afficher = false;

    QVBoxLayout* lignes = nullptr; // the cards, output first
    QLabel* lbl_etat = nullptr;
    QCheckBox* chk = nullptr;
    QPushButton* b_tard = nullptr;
    QPushButton* b_verif = nullptr;
    QPushButton* b_ouvrir = nullptr; // the primary button, pressed by Enter

    // One card: its heading, the device chosen now (struck through in red) and what to choose.
    // The device's name is shown as plain text.
    static QFrame* _ligne(const QString& titre, const QString& faux, const QString& bon);
    // Replaces the cards by those of the devices still wrong.
    void _remplir(const std::optional<std::string>& sortie, const std::optional<std::string>& entree);

    void _ouvrir();
    void _verifier();
    void done(int r) override;

private:
    Verification verifier_;
    Ouverture ouvrir_;
};

} // namespace tam_widgets
