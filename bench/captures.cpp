// Pictures of the real program: runs the application role (with the executable's folder, so the
// base pack is there) on the caller's display and saves one PNG per entry of PLANS. Run through
// scripts/captures, which gives it a display, a home of its own and the test sound server.
//   captures DOSSIER
// Adding a picture is adding one entry: its file name and what to show (a page, a dialog opened
// without waiting, the window in another state); the function returns the widget to picture.
#include "app/application.h"
#include "app/fenetre/dialogues_assistant.h"
#include "app/fenetre/fenetre.h"
#include "app/soundboard/dialogues_page.h"
#include "app/unite.h"
#include "audio/decodage.h"
#include "config/i18n.h"
#include "library/constantes.h"
#include "widgets/glisser.h"
#include "widgets/roue/geometrie.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QPixmap>
#include <QScrollArea>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using tambrel::Fenetre;

namespace {

struct Plan {
    const char* nom;                        // the PNG's file name, without ".png"
    std::function<QWidget*(Fenetre&)> montrer;
};

// Lets the event loop run for `ms` milliseconds (the audio start, the wizard's 600 ms, painting).
void laisser_tourner(int ms) {
    QElapsedTimer chrono;
    chrono.start();
    while (chrono.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// A page of the window on its own, built in `langue`, at `largeur` and tall enough to show all
// of it (a scrolling page is as tall as its content); it goes when its picture is taken.
QWidget* page_entiere(Fenetre& f, const char* langue, int largeur, QWidget* (*construire)(Fenetre&)) {
    const std::string avant = tam_i18n::langue();
    tam_i18n::set_langue(langue);
    QWidget* page = construire(f);
    tam_i18n::set_langue(avant);
    page->setAttribute(Qt::WA_DeleteOnClose);
    // No scroll bar: the content gets the whole width, as it will once the page is tall enough.
    if (auto* cadre = qobject_cast<QAbstractScrollArea*>(page)) cadre->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->resize(largeur, 900);
    page->show();
    laisser_tourner(100);
    // The content's own height at the width it was given, and the frame around it.
    int contenu = 0;
    if (auto* zone = qobject_cast<QScrollArea*>(page)) {
        QWidget* w = zone->widget();
        contenu = w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
    } else if (auto* texte = qobject_cast<QTextEdit*>(page)) {
        contenu = static_cast<int>(texte->document()->size().height());
    }
    if (auto* cadre = qobject_cast<QAbstractScrollArea*>(page))
        page->resize(largeur, contenu + page->height() - cadre->viewport()->height());
    return page;
}

QWidget* reglages(Fenetre& f) { return f.page_reglages(); }
QWidget* guide(Fenetre& f) { return f.page_guide(); }

// A stand-in for the game over the whole screen: a dusk sky, a street and a few buildings, so that
// what the overlay covers and what it lets through can be told apart.
class JeuFactice : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QLinearGradient ciel(0, 0, 0, height());
        ciel.setColorAt(0.0, QColor(40, 60, 120));
        ciel.setColorAt(0.6, QColor(230, 140, 90));
        ciel.setColorAt(1.0, QColor(60, 50, 60));
        p.fillRect(rect(), ciel);
        for (int i = 0; i < 14; ++i) {
            const int l = 90 + (i * 37) % 80;
            const int h = 220 + (i * 131) % 360;
            p.fillRect(i * width() / 14, height() * 7 / 10 - h, l, h, QColor(30 + i * 5, 30, 45));
        }
        p.fillRect(0, height() * 7 / 10, width(), height(), QColor(45, 45, 50));
        p.setPen(QPen(QColor(240, 220, 120), 6, Qt::DashLine));
        p.drawLine(0, height() * 17 / 20, width(), height() * 17 / 20);
    }
};

// The screen as the player sees it: the wheel open over the game (test mode, as the wheel view's
// try button opens it), a slot aimed.
QWidget* roue_sur_le_jeu(Fenetre& f) {
    JeuFactice jeu;
    jeu.setWindowFlag(Qt::FramelessWindowHint);
    jeu.setGeometry(QGuiApplication::primaryScreen()->geometry());
    jeu.show();
    laisser_tourner(300);
    f.tester_roue();
    f.avancer_roue(150, -150, {});
    laisser_tourner(400);
    const QPixmap ecran = QGuiApplication::primaryScreen()->grabWindow(0);
    if (f.roue_ouverte) f.fermer_roue(false);
    auto* image = new QLabel;
    image->setAttribute(Qt::WA_DeleteOnClose);
    image->setPixmap(ecran);
    image->resize(ecran.size());
    return image;
}

// The soundboard page in a language and at a size, on the base pack's first category or on the
// wheel view.
QWidget* soundboard(Fenetre& f, const char* langue, const QString& recherche, QSize taille, bool roue = false) {
    f.changer_langue(langue);
    QCoreApplication::processEvents();
    f.showNormal();
    f.resize(taille);
    f.aller(0);
    if (roue) f.choisir_vue(std::string(tam_library::ROUE));
    else if (!f.bib->categories.empty()) f.choisir_vue(f.bib->categories.front());
    if (f.champ_recherche) f.champ_recherche->setText(recherche);
    return &f;
}

const QSize NORMALE(1180, 760);
const QSize COMPACTE(1040, 680);
const QSize LARGE(1600, 900);

// The page's dialogs for the menu pictures: a menu is shown over the window with the sub-menus
// named in `chemin` open, photographed with the window behind it, and closed without a choice.
class MenusPhotographies final : public tambrel::DialoguesPage {
public:
    MenusPhotographies(Fenetre& f, std::vector<QString> chemin, QPixmap& photo) : f_(f), chemin_(std::move(chemin)), photo_(photo) {}
    std::optional<tambrel::ChoixSon> editer_son(QWidget*, const tam_library::PtrSon&, const std::vector<std::string>&,
                                                std::optional<tam_widgets::ApercuAudio>, RefusTouche) override {
        return std::nullopt;
    }
    std::optional<tambrel::ChoixImport> importer(QWidget*, int, const std::vector<std::string>&, const QString&,
                                                 const std::optional<QString>&) override {
        return std::nullopt;
    }
    bool question(QWidget*, const QString&) override { return false; }
    void avertir(QWidget*, const QString&) override {}
    std::optional<QString> demander_texte(QWidget*, const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString choisir_fichier(QWidget*, const QString&, const QString&) override { return {}; }
    QStringList choisir_fichiers(QWidget*, const QString&, const QString&) override { return {}; }
    QAction* menu(QMenu& menu) override {
        const QRect fenetre = f_.frameGeometry();
        menu.popup(f_.mapToGlobal(QPoint(320, 250)));
        laisser_tourner(200);
        QRect zone = fenetre.united(menu.geometry());
        QMenu* courant = &menu;
        for (const QString& texte : chemin_) {
            QAction* suivante = nullptr;
            for (QAction* a : courant->actions())
                if (a->text() == texte) suivante = a;
            if (!suivante || !suivante->menu()) break;
            courant->setActiveAction(suivante);
            const QRect ligne = courant->actionGeometry(suivante);
            suivante->menu()->popup(courant->mapToGlobal(ligne.topRight()));
            laisser_tourner(200);
            courant = suivante->menu();
            zone = zone.united(courant->geometry());
        }
        laisser_tourner(200);
        photo_ = QGuiApplication::primaryScreen()->grabWindow(0, zone.x(), zone.y(), zone.width(), zone.height());
        menu.close();
        return nullptr;
    }

private:
    Fenetre& f_;
    std::vector<QString> chemin_;
    QPixmap& photo_;
};

// A menu of the soundboard page (a tile's or a tab's) over the window, as a picture.
QWidget* photo_menu(Fenetre& f, const char* langue, bool de_son) {
    soundboard(f, langue, {}, NORMALE);
    laisser_tourner(300);
    QPixmap photo;
    std::vector<QString> chemin;
    if (de_son) chemin = {tam_i18n::t("m_roue"), tam_i18n::t("roue_page_btn", 1)};
    tambrel::remplacer_dialogues_page([&] { return std::make_unique<MenusPhotographies>(f, chemin, photo); });
    if (de_son) {
        // A sound that the first-run wheel holds, so that its slot shows ticked.
        tam_library::PtrSon son;
        for (const auto& s : f.bib->roue())
            if (s) {
                son = s;
                break;
            }
        if (!son && !f.bib->sons.empty()) son = *f.bib->sons.begin();
        if (son) f.menu_son(son);
    } else if (!f.bib->categories.empty()) {
        f.menu_categorie(f.bib->categories.front());
    }
    tambrel::remplacer_dialogues_page({});
    auto* image = new QLabel;
    image->setAttribute(Qt::WA_DeleteOnClose);
    image->setPixmap(photo);
    image->resize(photo.size());
    return image;
}

// The wheel view at `taille` in `langue`: a first page with filled and empty slots, a sound of the
// grid held over an empty slot (the drop target lit), the page buttons under the help line.
QWidget* vue_roue(Fenetre& f, const char* langue, QSize taille) {
    f.changer_langue(langue);
    QCoreApplication::processEvents();
    f.showNormal();
    f.resize(taille);
    f.aller(0);
    if (f.vue != tam_library::ROUE) f.basculer_vue_roue();
    f.vider_case_roue(2);
    f.vider_case_roue(5);
    if (!f.bib->sons.empty()) f.placer_dans_roue(QString::fromStdString(f.bib->sons.liste().back()->cle), 11);
    f.editeur_roue->aller_page(0);
    laisser_tourner(200);
    QMimeData d;
    d.setData(QString::fromLatin1(tam_widgets::MIME_SON), "tuile");
    const auto [centre, rayon] = f.editeur_roue->_geo();
    f.editeur_roue->_survoler_depot(&d, f.grille, tam_widgets::centre_case(centre, rayon, 2));
    return &f;
}

const std::vector<Plan> PLANS = {
    {"fenetre", [](Fenetre& f) -> QWidget* { return &f; }},
    {"roue", roue_sur_le_jeu},
    {"soundboard_fr", [](Fenetre& f) { return soundboard(f, "fr", {}, NORMALE); }},
    {"soundboard_recherche_fr", [](Fenetre& f) { return soundboard(f, "fr", QStringLiteral("ra"), NORMALE); }},
    {"soundboard_compacte_fr", [](Fenetre& f) { return soundboard(f, "fr", {}, COMPACTE); }},
    {"soundboard_large_fr", [](Fenetre& f) { return soundboard(f, "fr", {}, LARGE); }},
    {"soundboard_en", [](Fenetre& f) { return soundboard(f, "en", {}, NORMALE); }},
    {"soundboard_recherche_en", [](Fenetre& f) { return soundboard(f, "en", QStringLiteral("ra"), NORMALE); }},
    {"soundboard_compacte_en", [](Fenetre& f) { return soundboard(f, "en", {}, COMPACTE); }},
    {"soundboard_large_en", [](Fenetre& f) { return soundboard(f, "en", {}, LARGE); }},
    {"soundboard_roue_fr", [](Fenetre& f) { return soundboard(f, "fr", {}, NORMALE, true); }},
    {"soundboard_roue_en", [](Fenetre& f) { return soundboard(f, "en", {}, NORMALE, true); }},
    {"reglages_fr", [](Fenetre& f) { return page_entiere(f, "fr", 900, reglages); }},
    {"reglages_en", [](Fenetre& f) { return page_entiere(f, "en", 900, reglages); }},
    {"guide_fr", [](Fenetre& f) { return page_entiere(f, "fr", 900, guide); }},
    {"guide_en", [](Fenetre& f) { return page_entiere(f, "en", 900, guide); }},
    {"menu_son_fr", [](Fenetre& f) { return photo_menu(f, "fr", true); }},
    {"menu_son_en", [](Fenetre& f) { return photo_menu(f, "en", true); }},
    {"menu_categorie_fr", [](Fenetre& f) { return photo_menu(f, "fr", false); }},
    {"menu_categorie_en", [](Fenetre& f) { return photo_menu(f, "en", false); }},
    {"vue_roue_fr", [](Fenetre& f) { return vue_roue(f, "fr", NORMALE); }},
    {"vue_roue_large_en", [](Fenetre& f) { return vue_roue(f, "en", LARGE); }},
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage : captures DOSSIER\n");
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dossier);
    tambrel::programme_filtre = TAMBREL;
    // This program is not the executable: decoding goes through the executable's decoder role.
    tam_audio::configurer_decodeur(TAMBREL);
    // No first-run dialog: a modal dialog would wait for a click (a dialog gets a plan of its own).
    tambrel::remplacer_dialogues_assistant([] { return std::unique_ptr<tambrel::DialoguesAssistant>(); });
    int echecs = 0;
    int n = 1;
    const int code = tambrel::role_application(
        n, argv,
        [&](Fenetre& f) {
            QTimer::singleShot(0, &f, [&] {
                laisser_tourner(1500);
                for (const Plan& plan : PLANS) {
                    QWidget* w = plan.montrer(f);
                    laisser_tourner(300);
                    const QString fichier = dossier + u'/' + QString::fromUtf8(plan.nom) + QStringLiteral(".png");
                    if (w == nullptr || !w->grab().save(fichier)) {
                        std::fprintf(stderr, "image impossible : %s\n", plan.nom);
                        ++echecs;
                    } else {
                        std::printf("%s\n", fichier.toLocal8Bit().constData());
                    }
                    if (w != &f && w != nullptr) w->close();
                }
                // What the window reported meanwhile, so that a picture can be read with it.
                for (auto it = f.journal.rbegin(); it != f.journal.rend(); ++it)
                    std::printf("  %s\n", it->toLocal8Bit().constData());
                f.close();
            });
        },
        fs::path(TAMBREL).parent_path());
    return code != 0 ? code : (echecs != 0 ? 1 : 0);
}
