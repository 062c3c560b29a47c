// Speed of the soundboard page with 10 000 sounds in 100 categories (one of them holds 500): one
// keystroke of the search field (the shown list computed again, searched across the library and
// sorted, and handed to the grid), one click on a category tab, and the rescan that a new file in
// the category of 500 triggers (scan, tabs, grid, watch), against the bare stat walk of the whole
// tree. The window runs offscreen, shown, without audio; medians and worst cases in milliseconds.
//   bench_page [folder to build the tree in]
#include "app/application.h"
#include "app/fenetre/dialogues_assistant.h"
#include "app/fenetre/fenetre.h"
#include "app/soundboard/surveillance_dossier.h"
#include "audio/decodage.h"
#include "bench/marche_nue.h"
#include "config/i18n.h"

#include <QApplication>
#include <QElapsedTimer>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

namespace {

constexpr int CATEGORIES = 100;
constexpr int SONS = 10000;
constexpr int GRANDE = 500;  // sounds of the first category
constexpr int ESSAIS = 9;

const char* const MOTS[] = {"Sirène", "klaxon", "Radio", "rire", "Menotte", "pas", "Éclat", "porte", "Straße", "boire",
                            "Alarme", "zèbre", "Tir", "moteur", "Cri", "applaudissement"};

// The folder (relative to its category) of sound i of category c: gender folders in every fifth
// category, nested folders in every third.
std::string sous_dossier(int c, int i) {
    if (c % 5 == 0) return i % 3 == 0 ? "" : (i % 3 == 1 ? "Femme/" : "Homme/");
    if (c % 3 == 0) return i % 2 == 0 ? "" : "Longs/";
    return "";
}

void ecrire(const fs::path& p, std::int64_t ns) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << "RIFF----WAVEfmt ";
    const struct timespec temps[2] = {{0, UTIME_OMIT}, {ns / 1'000'000'000, ns % 1'000'000'000}};
    ::utimensat(AT_FDCWD, p.c_str(), temps, 0);
}

void construire(const fs::path& audio) {
    std::int64_t ns = 1'700'000'000'000'000'000;
    const int autres = (SONS - GRANDE) / (CATEGORIES - 1);
    int reste = (SONS - GRANDE) % (CATEGORIES - 1);
    for (int c = 0; c < CATEGORIES; ++c) {
        const fs::path cat = audio / ("Catégorie " + std::to_string(100 + c));
        const int n = c == 0 ? GRANDE : autres + (reste-- > 0 ? 1 : 0);
        for (int i = 0; i < n; ++i) {
            const std::string nom = std::string(MOTS[(c * 7 + i) % 16]) + " " + std::to_string(i);
            ns += 1'000'003;
            ecrire(cat / (sous_dossier(c, i) + nom + ".ogg"), ns);
        }
    }
}

double ms(Horloge::time_point a, Horloge::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double mesurer(const std::function<void()>& f) {
    const auto debut = Horloge::now();
    f();
    return ms(debut, Horloge::now());
}

void laisser_peindre() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

struct Serie {
    std::vector<double> v;
    double mediane() const {
        auto c = v;
        std::sort(c.begin(), c.end());
        return c[c.size() / 2];
    }
    double pire() const { return *std::max_element(v.begin(), v.end()); }
};

void imprimer(const char* nom, const Serie& s, double cible) {
    std::printf("  %-58s : médiane %7.2f  pire %7.2f  (%zu mesures, cible %.0f ms : %s)\n", nom, s.mediane(), s.pire(),
                s.v.size(), cible, s.mediane() <= cible ? "tenue" : "MANQUÉE");
}

} // namespace

int main(int argc, char** argv) {
    std::string modele = (argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path()) / "tambrel-page-XXXXXX";
    if (::mkdtemp(modele.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path base = modele;
    ::setenv("HOME", (base / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (base / "home" / ".config").c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::unsetenv("DISPLAY");
    fs::create_directories(base / "home" / ".config" / "Tambrel");
    std::ofstream(base / "home" / ".config" / "Tambrel" / "padboard_config.json") << R"({"ptt_demande": true})";
    const fs::path audio = base / "home" / "Documents" / "Tambrel" / "Audio";
    construire(audio);
    fs::create_directories(base / "programme");

    int n = 1;
    QApplication app(n, argv);
    // This program is not the executable: decoding goes through the executable's decoder role.
    tam_audio::configurer_decodeur(TAMBREL);
    tambrel::initialiser_unites(base / "programme");
    tambrel::preparer_application(app);
    tambrel::remplacer_dialogues_assistant([] { return std::unique_ptr<tambrel::DialoguesAssistant>(); });
    int code = 0;
    {
        tambrel::Fenetre f;
        // Only the page's own work is measured: no decoding beside it, no poll in between.
        f.precharg->arreter();
        f.timer_poll->stop();
        f.resize(1400, 900);
        f.show();
        f.aller(0);
        laisser_peindre();
        std::printf("bibliothèque : %zu sons, %zu catégories, dans %s\n", f.bib->sons.size(), f.bib->categories.size(),
                    base.c_str());
        if (f.bib->sons.size() != static_cast<std::size_t>(SONS)) code = 1;
        const std::string grande = f.bib->categories.front();
        f.choisir_vue(grande);
        laisser_peindre();

        // One keystroke after another, as the search is typed and then rubbed out.
        const std::vector<QString> frappes = {"s", "so", "son", "son ", "son 1", "son 12", "son 1", "son", "s", "",
                                              "r", "ra", "rad", "radi", "radio", "radio 4", "radio 42", "", "É", "Éc"};
        Serie recherche, recherche_peinte;
        for (int essai = 0; essai < ESSAIS; ++essai) {
            for (const QString& texte : frappes) {
                recherche.v.push_back(mesurer([&] { f.champ_recherche->setText(texte); }));
                recherche_peinte.v.push_back(mesurer([&] { f.grille->viewport()->repaint(); }));
                laisser_peindre();
            }
        }

        // Clicks on tabs: the large category and others in turn.
        Serie onglets;
        for (int essai = 0; essai < ESSAIS; ++essai) {
            for (int c = 0; c < CATEGORIES; c += 7) {
                QAbstractButton* b = f.boutons_onglets.at(f.bib->categories[static_cast<std::size_t>(c)]);
                onglets.v.push_back(mesurer([&] { b->click(); }));
                laisser_peindre();
            }
        }
        Serie roue;
        for (int essai = 0; essai < ESSAIS; ++essai) {
            roue.v.push_back(mesurer([&] { f.btn_roue_barre->click(); }));
            laisser_peindre();
            f.btn_roue_barre->click();
            laisser_peindre();
        }

        // A file arrives in the category of 500, shown; the rescan that the watch asks for.
        f.choisir_vue(grande);
        laisser_peindre();
        Serie nue, rescan, scan_seul;
        std::int64_t ns = 1'800'000'000'000'000'000;
        for (int essai = 0; essai < ESSAIS; ++essai) {
            nue.v.push_back(mesurer([&] { marche_nue(audio.string()); }));
            ecrire(audio / grande / ("arrivée " + std::to_string(essai) + ".ogg"), ns += 1'000'003);
            rescan.v.push_back(mesurer([&] { f.rescanner(); }));
            laisser_peindre();
            ecrire(audio / grande / ("témoin " + std::to_string(essai) + ".ogg"), ns += 1'000'003);
            scan_seul.v.push_back(mesurer([&] { f.bib->scanner(); }));
            f.apres_scan(tam_library::ResumeScan{}, true);
            laisser_peindre();
        }

        // What the refresh after a scan is made of.
        Serie t_onglets, t_grille, t_veille, t_dossiers;
        for (int essai = 0; essai < ESSAIS; ++essai) {
            t_onglets.v.push_back(mesurer([&] { f.rafraichir_onglets(); }));
            t_grille.v.push_back(mesurer([&] { f.rafraichir_grille(); }));
            t_veille.v.push_back(mesurer([&] { f.armer_surveillance(); }));
            t_dossiers.v.push_back(mesurer([&] { tambrel::dossiers_a_surveiller(*f.bib, tambrel::LIMITE_SURVEILLANCE); }));
            laisser_peindre();
        }

        std::printf("médianes sur %d essais (ms) :\n", ESSAIS);
        imprimer("frappe dans la recherche (liste, recherche, tri, grille)", recherche, 16);
        std::printf("  %-58s : médiane %7.2f  pire %7.2f\n", "  puis une image de la grille", recherche_peinte.mediane(),
                    recherche_peinte.pire());
        imprimer("clic sur un onglet de catégorie", onglets, 16);
        std::printf("  %-58s : médiane %7.2f  pire %7.2f\n", "passage à la vue roue (10 000 tuiles)", roue.mediane(),
                    roue.pire());
        const double plancher = nue.mediane();
        std::printf("  %-58s : médiane %7.2f\n", "marche nue de l'arbre (plancher)", plancher);
        std::printf("  %-58s : médiane %7.2f  (%.2f x)\n", "scan seul après un fichier", scan_seul.mediane(),
                    scan_seul.mediane() / plancher);
        std::printf("  %-58s : médiane %7.2f  pire %7.2f  (%.2f x le plancher, cible 2 x : %s)\n",
                    "nouveau scan et rafraîchissement après un fichier", rescan.mediane(), rescan.pire(),
                    rescan.mediane() / plancher, rescan.mediane() <= 2 * plancher ? "tenue" : "MANQUÉE");
        std::printf("  %-58s : onglets %.2f, grille %.2f, surveillance %.2f (dont la liste des dossiers %.2f)\n",
                    "  dont le rafraîchissement", t_onglets.mediane(), t_grille.mediane(), t_veille.mediane(),
                    t_dossiers.mediane());
        f.close();
    }
    fs::remove_all(base);
    return code;
}
