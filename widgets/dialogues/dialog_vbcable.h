// The dialog of the first-run wizard while the virtual audio cable is missing: it says why the
// program needs it, creates it on the running sound server when the user asks (its playback end
// "CABLE Input" for the program, a recording end for the game) and lists the devices again on
// request. It closes as accepted only once a check finds the cable; it keeps no settings.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPushButton;

namespace tam_widgets {

class DialogVBCable : public QDialog {
    Q_OBJECT
public:
    // The caller's check: lists the devices again, quietly, and tells whether the cable is there.
    using Verification = std::function<bool()>;
    // Makes the cable on the running sound server; fails with tam_config::Erreur when no server
    // that can make it answers. Empty: the system has no way to make it.
    using Creation = std::function<void()>;

    DialogVBCable(QWidget* parent, Verification verifier, Creation creer);

    QLabel* lbl_etat = nullptr; // "still not found", hidden until a creation or a check fails
    QPushButton* b_tard = nullptr;
    QPushButton* b_verif = nullptr;
    QPushButton* b_creer = nullptr; // the primary button, pressed by Enter

    // The buttons' actions, inside the journal's guard: a failure leaves the dialog open as it was.
    void _creer();
    void _verifier();

private:
    // Runs the check: accepted when it finds the cable, else the status line shows.
    void verifier_et_conclure();
    void montrer_etat();

    Verification verifier_;
    Creation creer_;
};

} // namespace tam_widgets
