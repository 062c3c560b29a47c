// The application role (see application.h).
#include "app/application.h"

#include "app/fenetre/fenetre.h"
#include "app/instance.h"
#include "app/traduction.h"
#include "app/unite.h"
#include "audio/decodage.h"
#include "config/constantes.h"
#include "config/dossiers.h"
#include "config/garde.h"
#include "config/journal.h"
#include "icons/icone_app.h"
#include "icons/polices.h"
#include "plateforme/affichage.h"
#include "plateforme/clavier.h"
#include "plateforme/session.h"
#include "widgets/accessibilite.h"
#include "widgets/style.h"

#include <QApplication>
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace tambrel {

using tam_journal::garder;

namespace {

// The window while main runs it, for the one end that does not pass through main: a library that
// ends the process itself (Qt's X11 layer calls exit when its display goes away, before any event
// of ours can run). The settings are written then, on that same thread, as a close would.
Fenetre* fenetre_vivante = nullptr;

void sauver_avant_sortie() {
    if (fenetre_vivante) garder([] { fenetre_vivante->sauver(); });
}

// The window that news of a lost display goes to: the platform tells it from its own threads, so
// the window is named under a lock that main takes before it lets the window go.
std::mutex verrou_perte;
Fenetre* cible_perte = nullptr;

void affichage_disparu() {
    std::lock_guard<std::mutex> verrou(verrou_perte);
    if (Fenetre* f = cible_perte) QMetaObject::invokeMethod(f, [f] { fermer_fenetre(f); }, Qt::QueuedConnection);
}

} // namespace

void fermer_fenetre(QWidget* f, int essais) {
    // A dialog or a menu open runs an event loop of its own: the window's close from inside it
    // would leave the program waiting behind it (an unanswered first-run question, a menu), so
    // they are dismissed first, as often as a new one opens (for two seconds at most), and the
    // window closes once none is.
    QWidget* ouvert = QApplication::activePopupWidget();
    if (ouvert == nullptr) ouvert = QApplication::activeModalWidget();
    if (ouvert != nullptr && essais < 100) {
        if (auto* dialogue = qobject_cast<QDialog*>(ouvert))
            dialogue->reject();
        else
            ouvert->close();
        QPointer<QWidget> fenetre(f);
        QTimer::singleShot(20, f, [fenetre, essais] {
            if (fenetre) fermer_fenetre(fenetre, essais + 1);
        });
        return;
    }
    // The program closes on its own: a failed save is not asked about.
    if (auto* fenetre = qobject_cast<Fenetre*>(f)) fenetre->_fermeture_sans_question = true;
    garder([&] { f->close(); });
}

void initialiser_unites(const std::optional<std::filesystem::path>& dossier_programme) {
    tam_audio::initialiser();
    // The decoding library takes SIGTERM for itself when it starts, and then the program would
    // never end on it (a session that closes, kill): the signal ends the program again, until the
    // journal makes it close the window as Ctrl+C does.
    ::signal(SIGTERM, SIG_DFL);
    if (dossier_programme)
        tam_config::initialiser(*dossier_programme);
    else
        tam_config::initialiser();
    // The texts, the library, the hotkeys, the desktop ties, the icons and the widgets build their
    // tables on first use: they have nothing to set up here.
}

void preparer_application(QApplication& app) {
    traduire_qt(app);
    tam_widgets::installer_accessibilite();
    app.setStyleSheet(QString::fromUtf8(tam_widgets::QSS));
    tam_icons::installer_substitutions_polices();
    app.setFont(QFont(QStringLiteral("Segoe UI"), 10));
    app.setWindowIcon(tam_icons::icone_app());
}

void montrer(QWidget& fenetre, const QStringList& arguments) {
    if (arguments.contains(QStringLiteral("--demarrage")))
        fenetre.showMinimized();
    else
        fenetre.show();
}

int main(int argc, char** argv, const std::function<void(Fenetre&)>& observateur) {
    tam_journal::installer(tam_config::DATA(), tam_config::VERSION);
    QGuiApplication::setDesktopFileName(QStringLiteral("Tambrel.FiveM.Soundboard"));
    QApplication app(argc, argv);
    // Ctrl+C in a terminal, SIGTERM and SIGHUP end the program through its event loop, never in the
    // middle of a step; once the window exists, they close the window as its close box does, so
    // that the wheel closes, the mouse and the game's key are released and the settings written.
    // Such a signal while the window is being made is remembered: the window closes as soon as it
    // runs.
    static std::atomic<bool> interrompu{false};
    tam_journal::definir_interruption([&app] {
        interrompu = true;
        QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    });
    // Nothing may reach the window or the application once they are gone, however main ends.
    struct Oubli {
        void operator()() const {
            tam_journal::definir_interruption(nullptr);
            tam_journal::definir_alerte(nullptr);
        }
        ~Oubli() { (*this)(); }
    } oublier;

    Instance instance = instance_unique();
    // The keys that a killed or crashed run left down come up, and their repeat comes back,
    // whichever copy meets its record first: the copy that runs, which then keeps its own record
    // beside its socket (a folder of this session, emptied with it), or a second copy on the
    // display of that run before it hands over (the one that runs may be on another display).
    if (keyboard != nullptr) {
        const std::filesystem::path releve = dossier_instance().value_or(tam_config::DATA()) / "tambrel-touches-tenues";
        garder([&] {
            if (instance.etat == Instance::Etat::seconde) keyboard->reparer_touches_tenues(releve);
            else keyboard->suivre_repetitions(releve);
        });
    }
    if (instance.etat == Instance::Etat::seconde) return 0;

    preparer_application(app);
    auto fenetre = std::make_unique<Fenetre>();
    Fenetre* f = fenetre.get();
    fenetre_vivante = f;
    static const bool sortie_gardee = std::atexit(sauver_avant_sortie) == 0;
    (void)sortie_gardee;
    // The display gone (XWayland restarted, the session ended): the window closes as by its close
    // box, which writes the settings, and the program ends.
    {
        std::lock_guard<std::mutex> verrou(verrou_perte);
        cible_perte = f;
    }
    static const bool perte_suivie = (tam_plateforme::sur_perte_affichage(affichage_disparu), true);
    (void)perte_suivie;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, f, [f] { garder([&] { f->sauver(); }); });
    QObject::connect(f, &Fenetre::sig_erreur, f, [f](const QString& msg) { garder([&] { f->alerte_erreur(msg); }); });
    tam_journal::definir_alerte([f](const std::string& texte) { emit f->sig_erreur(QString::fromStdString(texte)); });
    tam_journal::definir_interruption([f] { QMetaObject::invokeMethod(f, [f] { fermer_fenetre(f); }, Qt::QueuedConnection); });
    QTimer::singleShot(0, f, [f] {
        if (interrompu) fermer_fenetre(f);
    });
    if (QLocalServer* serveur = instance.serveur.get())
        QObject::connect(serveur, &QLocalServer::newConnection, f, [f, serveur] { garder([&] { reveiller(*f, *serveur); }); });
    montrer(*f, QCoreApplication::arguments());
    if (observateur) observateur(*f);

    const int code = app.exec();
    oublier();
    {
        std::lock_guard<std::mutex> verrou(verrou_perte);
        cible_perte = nullptr;
    }
    fenetre_vivante = nullptr;
    fenetre.reset();
    return code;
}

int role_application(int argc, char** argv, const std::function<void(Fenetre&)>& observateur,
                     const std::optional<std::filesystem::path>& dossier_programme) {
    std::unique_ptr<tam_plateforme::Clavier> clavier;
    // On a Wayland session the windows go through XWayland, where the global keys, the key capture
    // and the overlays work, unless the user chose a platform.
    tam_plateforme::choisir_plateforme_qt(argc, argv);
    try {
        initialiser_unites(dossier_programme);
        // A desktop without a keyboard service is no failure: the program runs without global keys.
        clavier = tam_plateforme::ouvrir_clavier();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    keyboard = clavier.get();
    const int code = main(argc, argv, observateur);
    keyboard = nullptr;
    return code;
}

} // namespace tambrel
