// Test support for the main window: a home, settings and program folder of the test's own, the
// stream layer made of tables in place of PortAudio (devices that the test lists), a keyboard
// service that records what the window asks of it, and the first-run dialogs as scripted
// stand-ins.
#pragma once

#include "app/fenetre/dialogues_assistant.h"
#include "app/fenetre/fenetre.h"
#include "app/unite.h"
#include "audio/decodage.h"
#include "config/dossiers.h"
#include "config/i18n.h"
#include "plateforme/clavier.h"
#include "tests/audio/couche_factice.h"
#include "tests/outils/dossier_temporaire.h"
#include "tests/outils/faux_programmes.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace tam_tests {

namespace fs = std::filesystem;

// Runs the event loop until `condition` holds; false after `ms` milliseconds without it.
template <class F>
bool attendre(F condition, int ms = 10000) {
    QElapsedTimer chrono;
    chrono.start();
    while (!condition()) {
        if (chrono.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// Hands the window the samples that its plays wait for, as the event loop would, without running
// its timers (the play road's tick stays the test's); false after `ms` milliseconds.
inline bool attendre_echantillons(tambrel::Fenetre& f, int ms = 30000) {
    QElapsedTimer chrono;
    chrono.start();
    while (!f.en_decodage.empty()) {
        if (chrono.elapsed() > ms) return false;
        QCoreApplication::sendPostedEvents();
        QThread::msleep(2);
    }
    return true;
}

// Runs the event loop for `ms` milliseconds.
inline void patienter(int ms) {
    QElapsedTimer chrono;
    chrono.start();
    while (chrono.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}

// The files and folders that the window handed to the desktop's opener (a fake of the test's own),
// after waiting for `n` openings.
inline std::vector<QString> chemins_ouverts(FauxProgrammes& ouvreur, std::size_t n) {
    std::vector<QString> chemins;
    for (const std::string& a : ouvreur.adresses(n)) chemins.push_back(QUrl(QString::fromStdString(a)).toLocalFile());
    return chemins;
}

// What the fake keyboard service and the fake stream layer were asked, in one order.
struct Evenements {
    std::mutex verrou;
    std::vector<std::string> liste;
    void noter(std::string e) {
        std::lock_guard<std::mutex> v(verrou);
        liste.push_back(std::move(e));
    }
    std::vector<std::string> lire() {
        std::lock_guard<std::mutex> v(verrou);
        return liste;
    }
    std::size_t position(const std::string& e) {
        const auto l = lire();
        return static_cast<std::size_t>(std::find(l.begin(), l.end(), e) - l.begin());
    }
};

class FauxClavier final : public tam_plateforme::Clavier {
public:
    explicit FauxClavier(Evenements& evenements) : evenements_(evenements) {}

    bool retrait_refuse = false;  // removing one hook fails
    bool appui_refuse = false;    // pressing a key for the game fails
    std::set<std::string> crochets_refuses;  // keys whose hooking fails

    tam_plateforme::Crochet crocheter_appui(std::string_view nom, tam_plateforme::RappelTouche rappel) override {
        evenements_.noter("crochet " + std::string(nom));
        if (crochets_refuses.contains(std::string(nom))) throw tam_config::Erreur("crochet refusé");
        appuis_[++prochain_] = {std::string(nom), std::move(rappel)};
        return prochain_;
    }
    tam_plateforme::Crochet crocheter_relache(std::string_view nom, tam_plateforme::RappelTouche rappel) override {
        evenements_.noter("crochet relache " + std::string(nom));
        relaches_[++prochain_] = {std::string(nom), std::move(rappel)};
        return prochain_;
    }
    void retirer(tam_plateforme::Crochet c) override {
        evenements_.noter("retirer");
        appuis_.erase(c);
        relaches_.erase(c);
        if (retrait_refuse) throw tam_config::Erreur("retrait refusé");
    }
    void tout_retirer() override {
        evenements_.noter("tout_retirer");
        appuis_.clear();
        relaches_.clear();
    }
    bool enfonce(std::string_view) override { return false; }
    std::optional<std::string> lire_combinaison(std::stop_token) override { return std::nullopt; }
    void appuyer(std::string_view c) override {
        if (appui_refuse) throw tam_config::Erreur("touche inconnue : " + std::string(c));
        evenements_.noter("appuyer " + std::string(c));
    }
    void relacher(std::string_view c) override { evenements_.noter("relacher " + std::string(c)); }

    // The user presses and releases the key `nom`: its hooks are called as the service's thread
    // would call them, here on the caller's thread.
    void frapper(const std::string& nom) {
        for (auto* crochets : {&appuis_, &relaches_}) {
            const auto copie = *crochets;
            for (const auto& [id, c] : copie)
                if (c.first == nom) c.second({nom, crochets == &appuis_});
        }
    }
    // The keys that have a press hook now.
    std::set<std::string> crochetees() const {
        std::set<std::string> n;
        for (const auto& [id, c] : appuis_) n.insert(c.first);
        return n;
    }

private:
    Evenements& evenements_;
    tam_plateforme::Crochet prochain_ = 0;
    std::map<tam_plateforme::Crochet, std::pair<std::string, tam_plateforme::RappelTouche>> appuis_, relaches_;
};

// The stream layer of tables, which also notes each stream it closes.
class CoucheNotee final : public CoucheFactice {
public:
    explicit CoucheNotee(Evenements& evenements) : evenements_(evenements) {}
    void fermer(void* f) noexcept override {
        try {
            evenements_.noter("flux fermé");
        } catch (...) {
        }
        CoucheFactice::fermer(f);
    }

private:
    Evenements& evenements_;
};

// The first-run dialogs: each opening is noted, and the answer is the test's.
struct ScriptDialogues {
    std::vector<std::string> ouverts;  // "cable", "defauts", "ptt", in order
    tambrel::DefautsSurCable defauts_recus;
    // Each may call the re-check it is given.
    std::function<bool(const std::function<bool()>&)> cable = [](const std::function<bool()>&) { return false; };
    std::function<tambrel::ReponseSonDefaut(const std::function<tambrel::DefautsSurCable()>&)> defauts =
        [](const std::function<tambrel::DefautsSurCable()>&) { return tambrel::ReponseSonDefaut{}; };
    std::function<tambrel::ReponseTouchePtt()> ptt = [] { return tambrel::ReponseTouchePtt{}; };
};

class DialoguesScriptes final : public tambrel::DialoguesAssistant {
public:
    explicit DialoguesScriptes(ScriptDialogues& s) : s_(s) {}
    bool cable_virtuel(QWidget*, std::function<bool()> verifier) override {
        s_.ouverts.push_back("cable");
        return s_.cable(verifier);
    }
    tambrel::ReponseSonDefaut defauts_systeme(QWidget*, const tambrel::DefautsSurCable& d,
                                              std::function<tambrel::DefautsSurCable()> verifier) override {
        s_.ouverts.push_back("defauts");
        s_.defauts_recus = d;
        return s_.defauts(verifier);
    }
    tambrel::ReponseTouchePtt touche_ptt(QWidget*, RefusTouche) override {
        s_.ouverts.push_back("ptt");
        return s_.ptt();
    }

private:
    ScriptDialogues& s_;
};

class FixtureFenetre : public testing::Test {
protected:
    FixtureFenetre() {
        fs::create_directories(home() / ".config");
        fs::create_directories(programme());
        tam_config::initialiser(programme());
        jack = couche.hote_("JACK");
        tambrel::programme_filtre = TAMBREL;
        // Decoding starts the executable in its decoder role, not this test program.
        tam_audio::configurer_decodeur(TAMBREL);
        tam_i18n::set_langue("fr");
        sans_dialogues();
    }
    ~FixtureFenetre() override {
        tambrel::keyboard = nullptr;
        sans_dialogues();
    }

    fs::path home() const { return tmp / "home"; }
    fs::path programme() const { return tmp / "programme"; }
    // The audio folder that a fresh home gets.
    fs::path audio() const { return home() / "Documents" / "Tambrel" / "Audio"; }

    // A microphone, the cable's playback side and a headset.
    void appareils_standard() {
        couche.ajouter("Micro test", jack, 1, 0);
        couche.ajouter("CABLE Input", jack, 0, 2);
        couche.ajouter("Casque test", jack, 0, 2);
    }

    // Writes the settings file that the window will load.
    void reglages(const tam_config::Reglages& cfg) {
        fs::create_directories(tam_config::CONFIG().parent_path());
        ecrire_fichier(tam_config::CONFIG(), cfg.dump(1));
    }
    tam_config::Reglages fichier_reglages() const {
        return tam_config::Reglages::parse(lire_fichier(tam_config::CONFIG()));
    }

    // An (empty) sound file of the audio folder, by its path below it.
    void son(const fs::path& relatif) { ecrire_fichier(audio() / relatif, "x"); }

    // No set-up dialog at all: a modal dialog would wait for a click that never comes.
    static void sans_dialogues() {
        tambrel::remplacer_dialogues_assistant([] { return std::unique_ptr<tambrel::DialoguesAssistant>(); });
    }
    void dialogues_scriptes() {
        tambrel::remplacer_dialogues_assistant([this] { return std::make_unique<DialoguesScriptes>(script); });
    }
    void clavier_factice() { tambrel::keyboard = &clavier; }

    // The activity lines without their time.
    static std::vector<QString> messages(const tambrel::Fenetre& f) {
        std::vector<QString> m;
        for (const QString& l : f.journal) m.push_back(l.mid(8));
        return m;
    }
    static bool a_ecrit(const tambrel::Fenetre& f, const QString& message) {
        const auto m = messages(f);
        return std::find(m.begin(), m.end(), message) != m.end();
    }

    // Every stream as if its callbacks had just run.
    static void rappels_frais(tambrel::Fenetre& f) {
        f.moteur->dernier_rappel = tam_audio::horloge();
        f.moteur->dernier_rappel_casque = tam_audio::horloge();
    }

    DossierTemporaire tmp;
    Variable home_{"HOME", (tmp / "home").string()};
    Variable xdg_{"XDG_CONFIG_HOME", (tmp / "home" / ".config").string()};
    Evenements evenements;
    CoucheNotee couche{evenements};
    FauxClavier clavier{evenements};
    ScriptDialogues script;
    int jack = -1;
};

} // namespace tam_tests
