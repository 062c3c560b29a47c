// The desktop's shell through the freedesktop standards (see bureau.h): the autostart folder and
// its Desktop Entry files, the file manager's D-Bus interface, and programs started from PATH with
// an argument list, never through a shell.
#include "plateforme/bureau.h"

#include "config/erreur.h"
#include "config/texte.h"
#include "plateforme/dossiers_systeme.h"
#include "plateforme/environnement_utilisateur.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <cstdlib>
#include <system_error>

namespace tam_plateforme {

namespace fs = std::filesystem;

namespace {

// An argument that holds one of these must be quoted in an Exec key.
constexpr std::string_view RESERVES = " \t\n\"'\\><~|&;$*?#()`";

// Adds the quotes and puts a backslash before the four characters that stay special inside them:
// a$b becomes "a\$b".
std::string entre_guillemets(std::string_view argument) {
    std::string sortie = "\"";
    for (char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') sortie += '\\';
        sortie += c;
    }
    return sortie + '"';
}

// The escapes of every string value of a Desktop Entry file, applied after the quoting of Exec.
std::string echapper_chaine(std::string_view texte) {
    // The output is built apart from the input, so a backslash added here is not escaped a second
    // time.
    std::string sortie;
    for (char c : texte) {
        switch (c) {
            case '\\': sortie += "\\\\"; break;
            case '\n': sortie += "\\n"; break;
            case '\t': sortie += "\\t"; break;
            case '\r': sortie += "\\r"; break;
            default: sortie += c;
        }
    }
    return sortie;
}

// Returns the text unchanged or throws, so it can wrap an expression or serve as a bare check.
std::string texte_utf8(std::string texte) {
    if (!tam_texte::est_utf8_valide(texte)) throw tam_config::Erreur("texte non UTF-8 dans l'entrée de démarrage : " + texte);
    return texte;
}

// Goes through the path's raw bytes and Qt's file name decoding, the counterpart of the encoding
// that QFile applies when it opens a name.
QString chemin_qt(const fs::path& chemin) {
    return QFile::decodeName(QByteArray::fromStdString(chemin.native()));
}

// Starts `programme` (a full path) detached, in the user's environment.
bool lancer_pour_l_utilisateur(const QString& programme, const QStringList& arguments) {
    // A detached process outlives this local object, so nothing waits for it and its exit code is
    // not seen.
    QProcess p;
    p.setProgram(programme);
    p.setArguments(arguments);
    p.setProcessEnvironment(environnement_utilisateur());
    return p.startDetached();
}

void ouvrir_dossier(const QUrl& dossier, const std::function<void()>& echec) {
    if (!ouvrir_url(dossier) && echec) echec();
}

} // namespace

// Three layers in a fixed order: quoting per argument, doubling of "%" over the whole line, then
// the string escapes. The program /opt/my app/x with the arguments 100% and an empty one gives
// "/opt/my app/x" 100%% "".
std::string ligne_exec(const fs::path& programme, const std::vector<std::string>& arguments) {
    std::string ligne = entre_guillemets(texte_utf8(programme.string()));
    for (const std::string& a : arguments) {
        texte_utf8(a);
        // An empty argument must be quoted, or it would disappear between two spaces.
        const bool a_citer = a.empty() || a.find_first_of(RESERVES) != std::string::npos;
        ligne += ' ';
        ligne += a_citer ? entre_guillemets(a) : a;
    }
    // "%" starts a field code: a literal one is doubled, inside quotes too.
    std::string sans_codes;
    for (char c : ligne) {
        sans_codes += c;
        if (c == '%') sans_codes += '%';
    }
    // Must come last, since a reader undoes the string escapes first: the argument a$b, quoted as
    // "a\$b", is written "a\\$b".
    return echapper_chaine(sans_codes);
}

bool ouvrir_url(const QUrl& url) {
    const QString ouvreur = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (ouvreur.isEmpty()) return false;
    // The address as Qt's own opener hands it over: encoded, so that no byte of it is lost.
    return lancer_pour_l_utilisateur(ouvreur, {QString::fromLatin1(url.toEncoded())});
}

std::optional<fs::path> chemin_entree_demarrage(std::string_view nom) {
    const std::optional<fs::path> reglages = dossier_roaming();
    if (!reglages) return std::nullopt;
    return *reglages / "autostart" / (std::string(nom) + ".desktop");
}

bool entree_demarrage_existe(std::string_view nom) {
    const std::optional<fs::path> chemin = chemin_entree_demarrage(nom);
    if (!chemin) return false;
    std::error_code err;
    // The link itself is examined, not its target, so an entry that is a dangling symbolic link
    // still counts as existing. The error code keeps a failed lookup from throwing.
    return fs::exists(fs::symlink_status(*chemin, err));
}

void ecrire_entree_demarrage(std::string_view nom, const fs::path& programme, const std::vector<std::string>& arguments) {
    const std::optional<fs::path> chemin = chemin_entree_demarrage(nom);
    if (!chemin) throw tam_config::Erreur("dossier des réglages inconnu : ni XDG_CONFIG_HOME ni HOME");
    // The whole content is built before the disk is touched, so a text that is not UTF-8 throws
    // without creating the folder or changing an existing entry.
    const std::string contenu = "[Desktop Entry]\nType=Application\nName=" + echapper_chaine(texte_utf8(std::string(nom))) +
                                "\nExec=" + ligne_exec(programme, arguments) + "\n";
    std::error_code err;
    fs::create_directories(chemin->parent_path(), err);
    if (err) throw tam_config::Erreur(chemin->parent_path().string() + " : " + err.message());
    // QSaveFile writes to a temporary file and replaces the entry only at commit, so a failed open
    // or write leaves the previous entry intact.
    QSaveFile fichier(chemin_qt(*chemin));
    if (!fichier.open(QIODevice::WriteOnly) ||
        fichier.write(contenu.data(), static_cast<qint64>(contenu.size())) != static_cast<qint64>(contenu.size()) ||
        !fichier.commit()) {
        throw tam_config::Erreur(chemin->string() + " : " + fichier.errorString().toStdString());
    }
}

void supprimer_entree_demarrage(std::string_view nom) {
    const std::optional<fs::path> chemin = chemin_entree_demarrage(nom);
    // Without a settings folder there can be no entry to remove, so this is a success here,
    // whereas writing throws.
    if (!chemin) return;
    std::error_code err;
    fs::remove(*chemin, err);
    if (err && err != std::errc::no_such_file_or_directory) throw tam_config::Erreur(chemin->string() + " : " + err.message());
}

void montrer_fichier(const fs::path& fichier, std::function<void()> echec) {
    std::error_code err;
    // A file URL needs a full path, and the parent folder of a bare file name would be empty. If
    // the current folder cannot be read, the path is used as given.
    fs::path absolu = fs::absolute(fichier, err);
    if (err) absolu = fichier;
    const QUrl adresse = QUrl::fromLocalFile(chemin_qt(absolu));
    const QUrl dossier = QUrl::fromLocalFile(chemin_qt(absolu.parent_path()));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus there is no file manager to ask, so the folder is opened directly.
    if (!bus.isConnected()) {
        ouvrir_dossier(dossier, echec);
        return;
    }
    QDBusMessage appel = QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                                        "org.freedesktop.FileManager1", "ShowItems");
    appel << QStringList{adresse.toString(QUrl::FullyEncoded)} << QString();
    constexpr int DELAI_MS = 10000;
    // The watcher has no parent and frees itself in its handler. The time limit makes the call
    // finish with an error when no answer comes within 10 seconds, which leads to the folder being
    // opened instead.
    auto* veilleur = new QDBusPendingCallWatcher(bus.asyncCall(appel, DELAI_MS));
    QObject::connect(veilleur, &QDBusPendingCallWatcher::finished,
                     [dossier, echec = std::move(echec)](QDBusPendingCallWatcher* v) {
                         if (v->isError()) ouvrir_dossier(dossier, echec);
                         v->deleteLater();
                     });
}

std::vector<ProgrammeReglagesSon> programmes_reglages_son(std::string_view bureaux) {
    // Each desktop's own sound settings, by the names XDG_CURRENT_DESKTOP gives it.
    struct Bureau {
        std::string_view nom;
        ProgrammeReglagesSon programme;
    };
    // The order of the rows matters: it is also the order in which the other desktops' programs
    // are tried at the end. A desktop may share its program with another row.
    static const Bureau BUREAUX[] = {
        {"GNOME", {"gnome-control-center", {"sound"}}},
        {"Unity", {"unity-control-center", {"sound"}}},
        {"Budgie", {"budgie-control-center", {"sound"}}},
        {"KDE", {"systemsettings", {"kcm_pulseaudio"}}},
        {"X-Cinnamon", {"cinnamon-settings", {"sound"}}},
        {"Cinnamon", {"cinnamon-settings", {"sound"}}},
        {"MATE", {"mate-volume-control", {}}},
        {"XFCE", {"pavucontrol", {}}},
        {"LXQt", {"pavucontrol-qt", {}}},
        {"LXDE", {"pavucontrol", {}}},
    };
    // Then the tools of no desktop, then the other desktops' own.
    static const ProgrammeReglagesSon COMMUNS[] = {
        {"pavucontrol", {}},
        {"pavucontrol-qt", {}},
    };
    std::vector<ProgrammeReglagesSon> liste;
    // Adds a program unless the same one with the same arguments is already listed, so the first,
    // most preferred position wins.
    const auto ajouter = [&](const ProgrammeReglagesSon& p) {
        for (const ProgrammeReglagesSon& deja : liste)
            if (deja.programme == p.programme && deja.arguments == p.arguments) return;
        liste.push_back(p);
    };
    // A list of names separated by ":", the most specific first ("ubuntu:GNOME"); compared
    // without case, as desktops do not agree on it ("KDE", "XFCE", "LXQt").
    const QStringList noms = QString::fromUtf8(bureaux.data(), static_cast<qsizetype>(bureaux.size())).split(u':');
    // For "ubuntu:GNOME", the first name matches no row and the second adds gnome-control-center;
    // pavucontrol and pavucontrol-qt follow, then the remaining programs from unity-control-center
    // on. An empty value matches no row, so the list starts with the common tools.
    for (const QString& nom : noms)
        for (const Bureau& b : BUREAUX)
            if (nom.trimmed().compare(QString::fromUtf8(b.nom.data(), static_cast<qsizetype>(b.nom.size())),
                                      Qt::CaseInsensitive) == 0)
                ajouter(b.programme);
    for (const ProgrammeReglagesSon& p : COMMUNS) ajouter(p);
    for (const Bureau& b : BUREAUX) ajouter(b.programme);
    return liste;
}

bool ouvrir_reglages_son() {
    const char* bureaux = std::getenv("XDG_CURRENT_DESKTOP");
    // The variable may be unset, and a string_view must not be built from a null pointer.
    for (const ProgrammeReglagesSon& c : programmes_reglages_son(bureaux != nullptr ? bureaux : "")) {
        const QString exe = QStandardPaths::findExecutable(QString::fromStdString(c.programme));
        if (exe.isEmpty()) continue;
        QStringList arguments;
        for (const std::string& a : c.arguments) arguments << QString::fromStdString(a);
        // A program that is found but fails to start does not end the search; the next candidate
        // is tried.
        if (lancer_pour_l_utilisateur(exe, arguments)) return true;
    }
    return false;
}

} // namespace tam_plateforme
