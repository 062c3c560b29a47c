// Test support for the actions on sounds and categories: the page's fixture with the page's
// dialogs answered by the test (each opening noted, warnings and questions kept), the choices of
// a sound editor opened on a sound and closed without a change, menu entries found by their
// texts, and the files of the audio and logo folders listed.
#pragma once

#include "tests/app/fixture_page.h"

#include "app/soundboard/dialogues_page.h"
#include "config/dossiers.h"

#include <QAction>
#include <QImage>
#include <QMenu>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tam_tests {

struct ScriptPage {
    std::vector<std::string> ouverts;  // "editeur", "import", "question", "avertir", "texte", "fichier", "fichiers", "menu"
    std::vector<QString> avertissements;
    std::function<void()> pendant_avertir = [] {};  // runs while a warning is shown
    std::vector<QString> questions;
    std::function<std::optional<tambrel::ChoixSon>(const tam_library::PtrSon&)> editeur = [](const tam_library::PtrSon&) {
        return std::optional<tambrel::ChoixSon>();
    };
    struct Import {
        int nb = 0;
        std::vector<std::string> categories;
        QString defaut;
        std::optional<QString> genre;
    };
    std::optional<Import> import_recu;
    std::function<std::optional<tambrel::ChoixImport>(const Import&)> import = [](const Import&) {
        return std::optional<tambrel::ChoixImport>();
    };
    bool oui = false;  // the answer to every question
    struct Texte {
        QString titre, label, texte;
    };
    std::optional<Texte> texte_recu;
    std::optional<QString> texte;  // the answer to the one-line input (none: cancelled)
    QString fichier;               // the chosen file (empty: cancelled)
    QStringList fichiers;
    // The entry chosen in a menu (null: dismissed); the menu may be looked at meanwhile.
    std::function<QAction*(QMenu&)> menu = [](QMenu&) { return static_cast<QAction*>(nullptr); };
};

class DialoguesPageScriptes final : public tambrel::DialoguesPage {
public:
    explicit DialoguesPageScriptes(ScriptPage& s) : s_(s) {}
    std::optional<tambrel::ChoixSon> editer_son(QWidget*, const tam_library::PtrSon& son, const std::vector<std::string>&,
                                                std::optional<tam_widgets::ApercuAudio>, RefusTouche) override {
        s_.ouverts.push_back("editeur");
        return s_.editeur(son);
    }
    std::optional<tambrel::ChoixImport> importer(QWidget*, int nb, const std::vector<std::string>& categories,
                                                 const QString& defaut, const std::optional<QString>& genre) override {
        s_.ouverts.push_back("import");
        s_.import_recu = ScriptPage::Import{nb, categories, defaut, genre};
        return s_.import(*s_.import_recu);
    }
    bool question(QWidget*, const QString& texte) override {
        s_.ouverts.push_back("question");
        s_.questions.push_back(texte);
        return s_.oui;
    }
    void avertir(QWidget*, const QString& texte) override {
        s_.ouverts.push_back("avertir");
        s_.avertissements.push_back(texte);
        s_.pendant_avertir();
    }
    std::optional<QString> demander_texte(QWidget*, const QString& titre, const QString& label, const QString& texte) override {
        s_.ouverts.push_back("texte");
        s_.texte_recu = ScriptPage::Texte{titre, label, texte};
        return s_.texte;
    }
    QString choisir_fichier(QWidget*, const QString&, const QString&) override {
        s_.ouverts.push_back("fichier");
        return s_.fichier;
    }
    QStringList choisir_fichiers(QWidget*, const QString&, const QString&) override {
        s_.ouverts.push_back("fichiers");
        return s_.fichiers;
    }
    QAction* menu(QMenu& m) override {
        s_.ouverts.push_back("menu");
        return s_.menu(m);
    }

private:
    ScriptPage& s_;
};

class FixtureActions : public FixturePage {
protected:
    FixtureActions() {
        tambrel::remplacer_dialogues_page([this] { return std::make_unique<DialoguesPageScriptes>(page); });
    }
    ~FixtureActions() override { tambrel::remplacer_dialogues_page({}); }

    // What an editor opened on `s` holds when the user changes nothing.
    static tambrel::ChoixSon choix_de(const tam_library::Son& s) {
        tambrel::ChoixSon c;
        c.nom = QString::fromStdString(s.nom);
        c.categorie = s.categorie;
        c.genre = s.genre;
        c.touche = s.touche;
        c.volume = static_cast<int>(s.volume() * 100.0 + 0.5);
        c.coupe = {s.debut, s.fin};
        c.couleur = s.couleur;
        c.icone = s.icone;
        c.favori = s.favori;
        c.epingle = s.epingle;
        return c;
    }
    // Opens the editor on the sound of `cle` and closes it with `modifier` applied to its choices.
    void editer(const std::string& cle, const std::function<void(tambrel::ChoixSon&)>& modifier) {
        page.editeur = [modifier](const tam_library::PtrSon& s) {
            tambrel::ChoixSon c = choix_de(*s);
            modifier(c);
            return std::optional<tambrel::ChoixSon>(c);
        };
        const auto s = f->bib->sons.trouver(cle);
        ASSERT_TRUE(s) << cle;
        f->editer_son(s);
    }

    // The entry of `menu` reached through the sub-menus named by `chemin`, by text; null if none.
    static QAction* entree(QMenu& menu, const std::vector<QString>& chemin) {
        QMenu* courant = &menu;
        for (std::size_t i = 0; i < chemin.size(); ++i) {
            QAction* trouve = nullptr;
            for (QAction* a : courant->actions())
                if (a->text() == chemin[i]) trouve = a;
            if (!trouve) return nullptr;
            if (i + 1 == chemin.size()) return trouve;
            courant = trouve->menu();
            if (!courant) return nullptr;
        }
        return nullptr;
    }
    // The texts of a menu's entries, "-" for a separator.
    static std::vector<QString> textes(const QMenu& menu) {
        std::vector<QString> l;
        for (QAction* a : menu.actions()) l.push_back(a->isSeparator() ? QStringLiteral("-") : a->text());
        return l;
    }

    // The regular files below `dossier`, relative, sorted.
    static std::vector<std::string> fichiers(const fs::path& dossier) {
        std::vector<std::string> l;
        std::error_code err;
        for (fs::recursive_directory_iterator it(dossier, err), fin; !err && it != fin; it.increment(err))
            if (it->is_regular_file()) l.push_back(fs::relative(it->path(), dossier).generic_string());
        std::sort(l.begin(), l.end());
        return l;
    }
    static fs::path logos() { return tam_config::dossier_logos_utilisateur(); }

    // A picture file of `l` × `h` pixels.
    void image(const fs::path& chemin, int l, int h) {
        fs::create_directories(chemin.parent_path());
        QImage img(l, h, QImage::Format_ARGB32);
        img.fill(Qt::red);
        ASSERT_TRUE(img.save(QString::fromStdString(chemin.string())));
    }

    ScriptPage page;
};

} // namespace tam_tests
