// Where the soundboard page's dialogs come from: the real ones, run modally with the main window
// as parent and the product's name as the title of every box, unless a test put stand-ins in
// their place. The boxes quote names of sounds and categories: they show their texts as plain
// text.
#include "app/soundboard/dialogues_page.h"

#include "app/unite.h"
#include "config/constantes.h"
#include "widgets/dialogues/dialog_import.h"
#include "widgets/editeur/dialog_son.h"
#include "widgets/entrees_fixes.h"
#include "widgets/texte_litteral.h"

#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace tambrel {

namespace {

// Hands out the object that runs the page's dialogs, made by a replaceable factory held in one
// function-local static. dialogues_page() tries that factory first and otherwise builds a
// DialoguesReels, which has no fields, so callers can create one per question and drop it at once.
// Its methods block until the user has answered, then give back plain values. The editor and
// import dialogs are locals, so their answers are copied out before the method returns.
std::function<std::unique_ptr<DialoguesPage>()>& remplacante() {
    static std::function<std::unique_ptr<DialoguesPage>()> f;
    return f;
}

QString nom_app() { return QString::fromUtf8(tam_config::NOM_APP.data(), tam_config::NOM_APP.size()); }

// An entry without data becomes none, while a valid, non-null empty string stays an empty string:
// the two are kept distinct.
std::optional<std::string> texte_ou_rien(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString().toStdString();
}

class DialoguesReels final : public DialoguesPage {
public:
    std::optional<ChoixSon> editer_son(QWidget* parent, const tam_library::PtrSon& son,
                                       const std::vector<std::string>& categories,
                                       std::optional<tam_widgets::ApercuAudio> audio, RefusTouche refus) override {
        tam_widgets::DialogSon d(parent, son, categories, std::move(audio), keyboard);
        // Set before exec(), so that the refusal is in force for as long as the editor is open.
        d.refus_touche = std::move(refus);
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        ChoixSon c;
        // The other fields are filled even when deletion was asked for; Fenetre::editer_son tests
        // this flag before it reads them.
        c.supprimer = d.supprimer;
        c.nom = d.nom->text();
        c.categorie = d.cat->currentText().toStdString();
        c.genre = texte_ou_rien(d.genre->currentData());
        c.touche = d.touche;
        // Kept as a whole percent: 150 here becomes 1.5 when Fenetre::editer_son divides it by
        // 100.
        c.volume = d.vol->value();
        c.coupe = d.coupe();
        c.couleur = d.couleur;
        c.icone = d.icone;
        c.favori = d.chk_fav->isChecked();
        c.epingle = d.chk_pin->isChecked();
        c.logo_choisi = d.logo_choisi;
        c.logo_retire = d.logo_retire;
        return c;
    }

    std::optional<ChoixImport> importer(QWidget* parent, int nb, const std::vector<std::string>& categories,
                                        const QString& defaut, const std::optional<QString>& genre) override {
        tam_widgets::DialogImport d(parent, nb, categories, defaut, genre);
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        return ChoixImport{d.categorie(), d.genre()};
    }

    bool question(QWidget* parent, const QString& texte) override {
        return tam_widgets::boite_litterale(parent, QMessageBox::Question, nom_app(), texte,
                                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }

    void avertir(QWidget* parent, const QString& texte) override {
        tam_widgets::boite_litterale(parent, QMessageBox::Warning, nom_app(), texte);
    }

    std::optional<QString> demander_texte(QWidget* parent, const QString& titre, const QString& label,
                                          const QString& texte) override {
        bool ok = false;
        const QString r = QInputDialog::getText(parent, titre, label, QLineEdit::Normal, texte, &ok);
        // The flag, not the text, tells a cancel apart: an accepted empty line comes back as an
        // empty string, not as none.
        if (!ok) return std::nullopt;
        return r;
    }

    QString choisir_fichier(QWidget* parent, const QString& titre, const QString& filtre) override {
        return QFileDialog::getOpenFileName(parent, titre, QString(), filtre);
    }

    QStringList choisir_fichiers(QWidget* parent, const QString& titre, const QString& filtre) override {
        return QFileDialog::getOpenFileNames(parent, titre, QString(), filtre);
    }

    // The returned action belongs to the caller's menu, which compares it by pointer with its own
    // entries.
    QAction* menu(QMenu& menu) override { return menu.exec(QCursor::pos()); }
};

} // namespace

std::unique_ptr<DialoguesPage> dialogues_page() {
    if (remplacante()) return remplacante()();
    return std::make_unique<DialoguesReels>();
}

// Takes effect at the next dialogues_page() call. One edit may call it several times (the editor,
// then a warning), so answers scripted across dialogs must live outside the object the factory
// makes.
void remplacer_dialogues_page(std::function<std::unique_ptr<DialoguesPage>()> fabrique) {
    remplacante() = std::move(fabrique);
}

} // namespace tambrel
