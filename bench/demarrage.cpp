// Start-up of the program as a user meets it, with 2 000 sounds in 40 categories: the time from
// the start of the process to the first paint of the window and the resident memory then (the
// median of several warm starts), and the processor time that the shown, idle window uses over
// 30 s. On the caller's display, else on an Xvfb display of its own; on the JACK server that
// JACK_DEFAULT_SERVER names when one runs there, else without audio.
//   demarrage [secondes de repos]
// Each start is a process of its own (this program run with "--enfant" or "--repos"), which runs
// the application role itself, with the window's first paint observed.
#include "bench/wav_constant.h"
#include "app/application.h"
#include "app/fenetre/fenetre.h"
#include "app/unite.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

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

// The child: the application role, the first paint observed; prints "ns rss" (and, when it stays
// idle, the processor share) and ends.
int enfant(int argc, char** argv, int repos_s) {
    tambrel::programme_filtre = TAMBREL;
    bool peint = false;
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
    return tambrel::role_application(argc, argv, [&](tambrel::Fenetre& f) {
        f.installEventFilter(&observateur);
        observateur.premier_dessin = [&peint, &f, repos_s] {
            peint = true;
            std::printf("demarrage %lld %.1f %s\n", static_cast<long long>(maintenant_ns()), rss_mo(), rss_detail().c_str());
            std::fflush(stdout);
            if (repos_s <= 0) {
                QTimer::singleShot(0, &f, [&f] { f.close(); });
                return;
            }
            // Idle: two seconds for the start to settle, then the measured stretch.
            QTimer::singleShot(2000, &f, [&f, repos_s] {
                const double debut_cpu = temps_processeur_s();
                const std::int64_t debut = maintenant_ns();
                QTimer::singleShot(repos_s * 1000, &f, [&f, debut_cpu, debut] {
                    const double mur = static_cast<double>(maintenant_ns() - debut) / 1e9;
                    std::printf("repos %.3f %.3f\n", temps_processeur_s() - debut_cpu, mur);
                    std::fflush(stdout);
                    f.close();
                });
            });
        };
    });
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

// An Xvfb display of this program's own, ended by its pid.
struct Affichage {
    pid_t pid = -1;
    bool ouvrir() {
        int tube[2];
        if (::pipe(tube) != 0) return false;
        const std::string fd = std::to_string(tube[1]);
        std::vector<std::string> mots{"Xvfb", "-displayfd", fd, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& m : mots) argv.push_back(m.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        const int r = ::posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(tube[1]);
        if (r != 0) return false;
        std::string numero;
        char c;
        while (::read(tube[0], &c, 1) == 1 && c != '\n') numero += c;
        ::close(tube[0]);
        if (numero.empty()) return false;
        ::setenv("DISPLAY", (":" + numero).c_str(), 1);
        return true;
    }
    ~Affichage() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--enfant") return enfant(1, argv, 0);
    if (argc >= 3 && std::string(argv[1]) == "--repos") return enfant(1, argv, std::atoi(argv[2]));
    const int repos_s = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 30;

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
        if (std::sscanf(sortie.c_str(), "demarrage %lld %lf", &peint, &rss) != 2) {
            std::fprintf(stderr, "démarrage %d sans premier dessin : %s\n", k, sortie.c_str());
            return 1;
        }
        if (k == 0) continue;
        if (const auto p = sortie.find("Rss"); p != std::string::npos) detail = sortie.substr(p, sortie.find('\n', p) - p);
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

    std::int64_t depart = 0;
    const std::string sortie = lancer({"--repos", std::to_string(repos_s)}, depart);
    const auto p = sortie.find("repos ");
    double cpu = 0, mur = 0;
    if (p == std::string::npos || std::sscanf(sortie.c_str() + p, "repos %lf %lf", &cpu, &mur) != 2) {
        std::fprintf(stderr, "mesure du repos impossible : %s\n", sortie.c_str());
        return 1;
    }
    std::printf("au repos : %.3f s de processeur en %.1f s, soit %.2f %% d'un cœur ; cible ≤ 1 %%\n", cpu, mur,
                100.0 * cpu / mur);
    fs::remove_all(maison);
    return 0;
}
