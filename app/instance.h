// The single instance: one copy of the program per user. A second copy tells the first one to come
// forward and ends; the first listens on a local socket named after the user, in a folder that
// only the user can enter, so that no other user can take the name or knock at it.
#pragma once

#include <QLocalServer>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>

class QWidget;

namespace tambrel {

// "Tambrel-" + the letters and digits (in the Unicode sense) of the user name, in order; "user"
// stands for a missing name.
QString nom_instance(const std::optional<QString>& utilisateur);

// The name of the real user of the process (its uid), else $USER; none when neither is known.
std::optional<QString> nom_utilisateur();

// Whether `dossier` is fit for the socket: a real folder (not a link) owned by this user that
// nobody else may enter, read or write.
bool dossier_prive(const std::filesystem::path& dossier);

// The folder of the socket: $XDG_RUNTIME_DIR when it is private, else the folder of the user's
// own in the temporary folder, made private when missing; none when neither is private.
std::optional<std::filesystem::path> dossier_instance();

struct Instance {
    enum class Etat {
        premiere,    // this copy listens: `serveur`
        seconde,     // another copy answered and was told to show itself
        sans_garde,  // no private folder or the listening failed: this copy runs unguarded
    };
    Etat etat = Etat::sans_garde;
    std::unique_ptr<QLocalServer> serveur;
};

// The guard. Two copies that start together are serialised by a lock file beside the socket; a
// socket name is removed only when nobody answers it (refused or missing), never while a live
// copy may be slow to answer.
Instance instance_unique();
// The same in the given folder (tests).
Instance instance_unique(const std::filesystem::path& dossier);

// The wake-up: drops every pending connection unread, then restores, raises and activates the
// window, unless it was closed already.
void reveiller(QWidget& fenetre, QLocalServer& serveur);

} // namespace tambrel
