// What every X11 file of the platform layer shares: opening a connection of its own, catching the
// protocol errors of its requests and the loss of the connection, both of which Xlib would
// otherwise report by ending the process. Internal to this folder; it names Xlib's display type
// without including any X11 header.
#pragma once

struct _XDisplay;

namespace tam_plateforme::x11 {

// A new connection to $DISPLAY, or null when there is none or the display was lost. The errors of
// its requests are caught (see PiegeErreurs) and never reach Xlib's default handler; its loss
// marks it lost (see perdue) and tells the program (affichage.h) instead of ending the process.
_XDisplay* ouvrir_affichage();
void fermer_affichage(_XDisplay* affichage);

// True once the connection is lost. Xlib then answers every request on it at once, with nothing
// or a failure (a pointer grab even reports success): a caller that must know whether a request
// worked asks this afterwards, as PiegeErreurs::echec does.
bool perdue(_XDisplay* affichage);

// Catches the protocol errors of the requests that the calling thread sends on one connection while
// the trap lives. Errors of the platform's connections outside a trap are dropped; those of other
// connections (the toolkit's own) go to the handler that was in place before.
class PiegeErreurs {
public:
    explicit PiegeErreurs(_XDisplay* affichage);
    ~PiegeErreurs();
    PiegeErreurs(const PiegeErreurs&) = delete;
    PiegeErreurs& operator=(const PiegeErreurs&) = delete;

    // Waits for the server to answer every request sent so far; true when one of them failed or
    // the connection is lost.
    bool echec();

    // Records `code` in the innermost trap of the calling thread for that connection; false when
    // the thread holds none.
    static bool intercepter(_XDisplay* affichage, int code);

private:
    _XDisplay* affichage_;
    PiegeErreurs* englobant_;
    int code_ = 0;
};

// A pipe whose reading end wakes a thread that waits in poll next to its X connection.
class Reveil {
public:
    Reveil();
    ~Reveil();
    Reveil(const Reveil&) = delete;
    Reveil& operator=(const Reveil&) = delete;

    int lecture() const { return fd_[0]; }
    void sonner();
    void vider();

private:
    int fd_[2] = {-1, -1};
};

// Waits until the connection has data to read or the wake-up rings; false when it rang or the
// connection is lost.
bool attendre_evenements(_XDisplay* affichage, const Reveil& reveil);

} // namespace tam_plateforme::x11
