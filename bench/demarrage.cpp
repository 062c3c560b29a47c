// Start-up of the program as a user meets it, with 2 000 sounds in 40 categories: the time from
// the start of the process to the first paint of the window and the resident memory then (the
// median of several warm starts), and the processor time that the idle window uses over a stretch
// of seconds, each figure beside its floor measured in the same run: a bare Qt window of the same
// size whose one label changes every 40 ms, in the same state. The window is measured on the
// soundboard page with a filled wheel and with an empty one, on the settings page, and
// minimised, hidden and covered whole by another window. On the caller's display, else on an Xvfb
// display of its own (with openbox when it is installed, which minimising needs); on the JACK
// server that JACK_DEFAULT_SERVER names when one runs there, else without audio.
//   demarrage [secondes de repos]
// Each start is a process of its own (this program run with "--enfant", "--repos" or
// "--plancher"), which runs the application role itself, with the window's first paint observed;
// it writes its figures on lines of their own, which are read whatever else the program prints.
#include "bench/wav_constant.h"
#include "app/application.h"
#include "app/fenetre/fenetre.h"
#include "app/unite.h"
#include "audio/decodage.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int CATEGORIES = 40;
constexpr int PAR_CATEGORIE = 50;
constexpr int DEMARRAGES = 7;  // the first warms the files and is not counted

std::int64_t maintenant_ns() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double rss_mo() {
    std::ifstream statm("/proc/self/statm");
    long taille = 0, resident = 0;
    statm >> taille >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The resident memory by kind (RssAnon, RssFile, RssShmem), in megabytes: shared memory that a
// sound server maps into the process counts in the total without being the program's own.
std::string rss_detail() {
    std::ifstream status("/proc/self/status");
    std::string ligne, detail;
    while (std::getline(status, ligne)) {
        for (const char* cle : {"RssAnon:", "RssFile:", "RssShmem:"}) {
            if (ligne.rfind(cle, 0) == 0) {
                const long ko = std::atol(ligne.c_str() + std::strlen(cle));
                char morceau[64];
                std::snprintf(morceau, sizeof morceau, "%s%s %.1f", detail.empty() ? "" : ", ", cle, ko / 1024.0);
                detail += morceau;
            }
        }
    }
    return detail;
}

double temps_processeur_s() {
    rusage r{};
    ::getrusage(RUSAGE_SELF, &r);
    auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    return s(r.ru_utime) + s(r.ru_stime);
}

// The idle states measured, as the children take them from their command line.
const char* const ETATS[] = {"roue", "roue_vide", "reglages", "reduite", "cachee", "couverte"};
const char* const NOMS_ETATS[] = {"montrée, roue remplie", "montrée, roue vide", "montrée, page des réglages",
                                  "réduite", "cachée", "couverte"};

// A window above `fenetre`, a little larger, that the window manager does not move: nothing of
// `fenetre` can be seen while it is shown. It paints once.
std::unique_ptr<QWidget> couvrir(const QWidget& fenetre) {
    auto cache = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                                                         Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    cache->setAttribute(Qt::WA_ShowWithoutActivating);
    cache->setStyleSheet(QStringLiteral("background: #202020;"));
    cache->setGeometry(fenetre.frameGeometry().adjusted(-20, -40, 20, 20));
    cache->show();
    cache->raise();
    return cache;
}

// Puts `w` in the idle state `etat` (see ETATS); `reduire` etc. act on a shown window.
void mettre_en_etat(QWidget& w, const std::string& etat, std::unique_ptr<QWidget>& cache) {
    if (etat == "reduite") w.showMinimized();
    else if (etat == "cachee") w.hide();
    else if (etat == "couverte") cache = couvrir(w);
}

// Measures the processor share of this process over `repos_s` seconds, 2 s after now, then prints
// "repos ETAT cpu mur" and calls `fin`.
void mesurer_repos(QObject* contexte, int repos_s, const std::string& etat, std::function<std::string()> detail,
                   std::function<void()> fin) {
    QTimer::singleShot(2000, contexte, [=] {
        const double debut_cpu = temps_processeur_s();
        const std::int64_t debut = maintenant_ns();
        QTimer::singleShot(repos_s * 1000, contexte, [=] {
            const double mur = static_cast<double>(maintenant_ns() - debut) / 1e9;
            std::printf("\nrepos %s %.4f %.3f %s\n", etat.c_str(), temps_processeur_s() - debut_cpu, mur,
                        detail ? detail().c_str() : "");
            std::fflush(stdout);
            fin();
        });
    });
}

// The child: the application role, the first paint observed; prints "demarrage ns rss" (and, when
// it stays idle in `etat`, the processor share) and ends.
int enfant(int argc, char** argv, int repos_s, const std::string& etat) {
    // This program is not the executable: the mouse filter and the decoder are the executable's
    // roles (run as "/proc/self/exe --decodeur", this bench would start itself again).
    tambrel::programme_filtre = TAMBREL;
    tam_audio::configurer_decodeur(TAMBREL);
    struct Observateur : QObject {
        std::function<void()> premier_dessin;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && premier_dessin) {
                auto f = std::move(premier_dessin);
                premier_dessin = nullptr;
                f();
            }
            return QObject::eventFilter(o, e);
        }
    } observateur;
    std::unique_ptr<QWidget> cache;
    return tambrel::role_application(argc, argv, [&](tambrel::Fenetre& f) {
        f.installEventFilter(&observateur);
        observateur.premier_dessin = [&f, &cache, repos_s, etat] {
            std::printf("\ndemarrage %lld %.1f %s\n", static_cast<long long>(maintenant_ns()), rss_mo(),
                        rss_detail().c_str());
            std::fflush(stdout);
            if (repos_s <= 0) {
                QTimer::singleShot(0, &f, [&f] { f.close(); });
                return;
            }
            // The start settles first; then the page, the wheel and the window's state are set.
            QTimer::singleShot(1500, &f, [&f, &cache, repos_s, etat] {
                if (etat == "reglages") {
                    f.aller(1);
                } else {
                    f.aller(0);
                    if (etat != "roue_vide") {
                        const auto& sons = f.bib->sons.liste();
                        for (int i = 0; i < 8 && i < static_cast<int>(sons.size()); ++i) f.bib->placer_roue(sons[i], i);
                    } else {
                        for (const auto& s : f.bib->sons.liste())
                            if (s->roue) f.bib->placer_roue(s, std::nullopt);
                    }
                    f.rafraichir_roue();
                }
                mettre_en_etat(f, etat, cache);
                mesurer_repos(&f, repos_s, etat, [&f] {
                                  return std::string(f.fenetre_vue() ? "vue" : "invisible") +
                                         (f.isVisible() ? "" : ",cachee") + (f.isMinimized() ? ",reduite" : "");
                              },
                              [&f, &cache] {
                                  cache.reset();
                                  // A hidden window's close would not end the event loop.
                                  if (f.isHidden() || f.isMinimized()) f.showNormal();
                                  f.close();
                              });
            });
        };
    });
}

// The floor: a bare window of w × h whose one label changes every 40 ms, in the idle state `etat`
// (the settings and wheel states are the shown window); prints "repos ETAT cpu mur" and ends.
int plancher(int argc, char** argv, int repos_s, const std::string& etat, int w, int h) {
    QApplication app(argc, argv);
    QWidget fenetre;
    fenetre.resize(w, h);
    auto* colonne = new QVBoxLayout(&fenetre);
    auto* label = new QLabel(QStringLiteral("0"));
    colonne->addWidget(label);
    QTimer tic;
    int n = 0;
    QObject::connect(&tic, &QTimer::timeout, [&] { label->setText(QString::number(++n)); });
    tic.start(40);
    fenetre.show();
    std::unique_ptr<QWidget> cache;
    QTimer::singleShot(1500, &fenetre, [&] {
        mettre_en_etat(fenetre, etat, cache);
        mesurer_repos(&fenetre, repos_s, etat, nullptr, [&] {
            cache.reset();
            app.quit();
        });
    });
    return app.exec();
}

// The figures a child wrote on a line that starts with `mot`, whatever it printed around it.
std::optional<std::string> ligne(const std::string& sortie, const std::string& mot) {
    for (std::size_t debut = 0; debut < sortie.size();) {
        const std::size_t fin = sortie.find('\n', debut);
        const std::string l = sortie.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
        if (l.rfind(mot + " ", 0) == 0) return l.substr(mot.size() + 1);
        if (fin == std::string::npos) break;
        debut = fin + 1;
    }
    return std::nullopt;
}

// Runs this program with `arguments`; its output, or "" when it failed.
std::string lancer(const std::vector<std::string>& arguments, std::int64_t& depart) {
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
    std::vector<std::string> mots{"/proc/self/exe"};
    mots.insert(mots.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& m : mots) argv.push_back(m.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    depart = maintenant_ns();
    const int r = ::posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(tube[1]);
    std::string sortie;
    if (r == 0) {
        char bloc[512];
        for (ssize_t n; (n = ::read(tube[0], bloc, sizeof bloc)) > 0;) sortie.append(bloc, static_cast<std::size_t>(n));
        int statut = 0;
        ::waitpid(pid, &statut, 0);
    }
    ::close(tube[0]);
    return sortie;
}

// An Xvfb display of this program's own, with openbox on it when installed; both ended by their
// pids.
struct Affichage {
    pid_t pid = -1;
    pid_t gestionnaire = -1;
    bool ouvrir() {
        int tube[2];
        if (::pipe(tube) != 0) return false;
        const std::string fd = std::to_string(tube[1]);
        std::vector<std::string> mots{"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
        if (!lancer_muet(mots, pid)) {
            ::close(tube[0]);
            ::close(tube[1]);
            return false;
        }
        ::close(tube[1]);
        std::string numero;
        char c;
        while (::read(tube[0], &c, 1) == 1 && c != '\n') numero += c;
        ::close(tube[0]);
        if (numero.empty()) return false;
        ::setenv("DISPLAY", (":" + numero).c_str(), 1);
        if (lancer_muet({"openbox"}, gestionnaire)) ::usleep(800000);
        return true;
    }
    // Starts `mots` with its error stream to /dev/null.
    static bool lancer_muet(std::vector<std::string> mots, pid_t& p) {
        std::vector<char*> argv;
        for (std::string& m : mots) argv.push_back(m.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int r = ::posix_spawnp(&p, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (r != 0) p = -1;
        return r == 0;
    }
    ~Affichage() {
        for (const pid_t p : {gestionnaire, pid}) {
            if (p > 0) {
                ::kill(p, SIGTERM);
                ::waitpid(p, nullptr, 0);
            }
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--enfant") return enfant(1, argv, 0, "");
    if (argc >= 4 && std::string(argv[1]) == "--repos") return enfant(1, argv, std::atoi(argv[2]), argv[3]);
    if (argc >= 6 && std::string(argv[1]) == "--plancher")
        return plancher(1, argv, std::atoi(argv[2]), argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    if (argc >= 2 && (argv[1][0] < '0' || argv[1][0] > '9')) {
        std::fprintf(stderr, "usage : demarrage [secondes de repos]\n");
        return 2;
    }
    const int repos_s = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 20;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    char modele[] = "/tmp/tambrel-demarrage-XXXXXX";
    if (::mkdtemp(modele) == nullptr) return 1;
    const fs::path maison = modele;
    fs::create_directories(maison / "run");
    ::chmod((maison / "run").c_str(), 0700);
    ::setenv("HOME", maison.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (maison / ".config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (maison / "run").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    const char* serveur = std::getenv("JACK_DEFAULT_SERVER");
    if (serveur == nullptr) ::setenv("JACK_DEFAULT_SERVER", "tambrel-demarrage-sans-audio", 1);
    const fs::path audio = maison / "Documents" / "Tambrel" / "Audio";
    for (int c = 0; c < CATEGORIES; ++c) {
        const fs::path dossier = audio / ("Categorie " + std::to_string(c + 1));
        fs::create_directories(dossier);
        // 10 ms of silence each.
        for (int i = 0; i < PAR_CATEGORIE; ++i)
            tam_bench::ecrire_wav(dossier / ("son " + std::to_string(i + 1) + ".wav"), 480, 0);
    }

    Affichage affichage;
    if (std::getenv("DISPLAY") == nullptr || *std::getenv("DISPLAY") == '\0') {
        if (!affichage.ouvrir()) {
            std::fprintf(stderr, "pas d'affichage : ni DISPLAY ni Xvfb\n");
            return 1;
        }
    }
    std::printf("%d sons en %d catégories, affichage %s, %s\n", CATEGORIES * PAR_CATEGORIE, CATEGORIES,
                std::getenv("DISPLAY"), serveur ? ("serveur JACK " + std::string(serveur)).c_str() : "sans audio");

    std::vector<double> ms, mo;
    std::string detail;
    for (int k = 0; k < DEMARRAGES; ++k) {
        std::int64_t depart = 0;
        const std::string sortie = lancer({"--enfant"}, depart);
        long long peint = 0;
        double rss = 0;
        const std::optional<std::string> l = ligne(sortie, "demarrage");
        if (!l || std::sscanf(l->c_str(), "%lld %lf", &peint, &rss) != 2) {
            std::fprintf(stderr, "démarrage %d sans premier dessin : %s\n", k, sortie.c_str());
            return 1;
        }
        if (k == 0) continue;
        if (const auto p = l->find("Rss"); p != std::string::npos) detail = l->substr(p);
        ms.push_back(static_cast<double>(peint - depart) / 1e6);
        mo.push_back(rss);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(mo.begin(), mo.end());
    std::printf("premier dessin : médiane %.0f ms (min %.0f, max %.0f) sur %zu démarrages ; cible ≤ 500 ms\n",
                ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
    std::printf("mémoire résidente au premier dessin : médiane %.1f Mo (max %.1f) ; cible ≤ 150 Mo\n", mo[mo.size() / 2],
                mo.back());
    std::printf("  dont (dernier démarrage, Mo) : %s\n", detail.c_str());

    // The idle states, each in a process of its own, and the floor in the same state; the floor's
    // window has the program's default size.
    std::printf("au repos, %d s par mesure ; part d'un cœur (programme | plancher : fenêtre nue de même taille, "
                "une étiquette changée toutes les 40 ms)\n", repos_s);
    const std::string w = "1180", h = "760";
    for (std::size_t e = 0; e < std::size(ETATS); ++e) {
        std::int64_t depart = 0;
        double cpu = 0, mur = 0, cpu_p = 0, mur_p = 0;
        char vue[32] = "";
        const std::optional<std::string> r = ligne(lancer({"--repos", std::to_string(repos_s), ETATS[e]}, depart), "repos");
        const std::optional<std::string> p =
            ligne(lancer({"--plancher", std::to_string(repos_s), ETATS[e], w, h}, depart), "repos");
        if (!r || std::sscanf(r->c_str(), "%*s %lf %lf %31s", &cpu, &mur, vue) < 2 || !p ||
            std::sscanf(p->c_str(), "%*s %lf %lf", &cpu_p, &mur_p) != 2) {
            std::fprintf(stderr, "mesure du repos « %s » impossible\n", NOMS_ETATS[e]);
            return 1;
        }
        const bool cache = e >= 3;
        std::printf("  %-28s %6.2f %% | %5.2f %%  (fenêtre %s) ; cible ≤ %s\n", NOMS_ETATS[e], 100.0 * cpu / mur,
                    100.0 * cpu_p / mur_p, vue, cache ? "0,2 %" : "1 %");
    }
    fs::remove_all(maison);
    return 0;
}
