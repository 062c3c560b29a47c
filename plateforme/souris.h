// Blocking the mouse for every other program while the wheel is open, and reading what the mouse
// does meanwhile: the movement in pixels and the button presses (buttons 4 and 5 are the wheel's
// notches up and down). While blocked, the cursor stays where it was and no other program sees a
// move or a click, except one that reads raw input itself.
#pragma once

#include <functional>
#include <memory>

namespace tam_plateforme {

struct EvenementSouris {
    enum class Genre { mouvement, bouton };
    Genre genre = Genre::mouvement;
    int dx = 0;      // pixels to the right (mouvement)
    int dy = 0;      // pixels downwards (mouvement)
    int bouton = 0;  // 1 left, 2 middle, 3 right, 4 wheel up, 5 wheel down, 6 and 7 sideways (bouton)
};

class SaisieSouris {
public:
    using Rappel = std::function<void(const EvenementSouris&)>;

    // The callback runs on the reader's own thread, one event at a time, while the mouse is blocked;
    // a failure that escapes it is journaled.
    explicit SaisieSouris(Rappel rappel);
    ~SaisieSouris();
    SaisieSouris(const SaisieSouris&) = delete;
    SaisieSouris& operator=(const SaisieSouris&) = delete;

    // Blocks the mouse; true when it is blocked (also when it already was). False without a
    // display, once the display is lost (affichage.h; the reader of a block then ends by itself),
    // or when another program holds the pointer.
    bool demarrer();

    // Gives the mouse back; no callback runs once it returns. Never call it from the callback.
    void arreter();

    bool active() const;

private:
    struct Etat;
    std::unique_ptr<Etat> etat_;
};

} // namespace tam_plateforme
