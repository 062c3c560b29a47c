// What keeps a window's widgets away from the keys typed for a global key capture: while the
// capture waits, Space or Enter would press the focused button again (and start another capture)
// and a letter would go into a field. Shared by every owner of a capture (the main window, the
// sound editor, the push-to-talk key dialog).
#pragma once

#include <QObject>

#include <set>

class QWidget;

namespace tam_widgets {

class GardeCapture : public QObject {
    Q_OBJECT
public:
    // `fenetre`, the parent, is the window whose widgets the keys are kept from; with `echap` the
    // Escape key still reaches them (a dialog that closes on it, cancelling its capture).
    explicit GardeCapture(QWidget* fenetre, bool echap = false);
    ~GardeCapture() override;

    // Up while a capture waits: no key event reaches a widget of the window. Once down, the
    // release (and the repeats) of each key whose press was kept back are still kept back, so that
    // the key that ended a capture reaches nothing; a new press of that key is the user's again.
    void lever();
    void baisser();
    bool levee() const { return levee_; }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void poser(bool filtre);

    QWidget* const fenetre_;
    const bool echap_;
    bool levee_ = false;
    bool posee_ = false;       // installed on the application
    std::set<int> retenues_;  // keys whose press was kept back, not released since
};

} // namespace tam_widgets
