// Pictures of the real program: runs the application role (with the executable's folder, so the
// base pack is there) on the caller's display and saves one PNG per entry of PLANS. Run through
// scripts/captures, which gives it a display, a home of its own and the test sound server.
//   captures DOSSIER            the pictures of PLANS (a 1920 × 1080 screen)
//   captures DOSSIER PREFIXE    the pictures of PLANS_ECRAN, named PREFIXE_…: the window at the
//                               size it opens with on the caller's screen (another size, scale 2)
// Adding a picture is adding one entry: its file name and what to show (a page, a dialog in one
// of its states, the window in another state); the function returns the widget to picture.
#include "app/application.h"
#include "app/fenetre/dialogues_assistant.h"
#include "app/fenetre/fenetre.h"
#include "app/soundboard/dialogues_page.h"
#include "app/unite.h"
#include "audio/decodage.h"
#include "config/i18n.h"
#include "library/constantes.h"
#include "widgets/dialogues/carte_choix.h"
#include "widgets/dialogues/dialog_import.h"
#include "widgets/dialogues/dialog_nouveau_profil.h"
#include "widgets/dialogues/dialog_son_windows.h"
#include "widgets/dialogues/dialog_touche_ptt.h"
#include "widgets/dialogues/dialog_vbcable.h"
#include "widgets/entrees_fixes.h"
#include "widgets/glisser.h"
#include "widgets/roue/geometrie.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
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

// The soundboard page in a language and at a size (none: the size the window opened with), on
// the base pack's first category or on the wheel view.
QWidget* soundboard(Fenetre& f, const char* langue, const QString& recherche, QSize taille, bool roue = false) {
    f.changer_langue(langue);
    QCoreApplication::processEvents();
    f.showNormal();
    if (taille.isValid()) f.resize(taille);
    f.aller(0);
    if (roue) f.choisir_vue(std::string(tam_library::ROUE));
    else if (!f.bib->categories.empty()) f.choisir_vue(f.bib->categories.front());
    if (f.champ_recherche) f.champ_recherche->setText(recherche);
    return &f;
}

const QSize NORMALE(1180, 760);
const QSize COMPACTE(1040, 680);
// The window on a 1366 × 768 laptop screen.
const QSize PORTABLE(1180, 708);
const QSize LARGE(1600, 900);
// The size the window opened with.
const QSize OUVERTE;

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

// The wheel view at `taille` (none: as the window opened) in `langue`: a first page with filled and
// empty slots, a sound of the grid held over an empty slot (the drop target lit), the page buttons
// under the help line.
QWidget* vue_roue(Fenetre& f, const char* langue, QSize taille) {
    f.changer_langue(langue);
    QCoreApplication::processEvents();
    f.showNormal();
    if (taille.isValid()) f.resize(taille);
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

// The settings page as the window shows it, at the size the window opened with.
QWidget* reglages_fenetre(Fenetre& f, const char* langue) {
    f.changer_langue(langue);
    QCoreApplication::processEvents();
    f.showNormal();
    f.aller(1);
    return &f;
}

// One dialog of the program over the window, in `langue`, in each of its states one after the
// other from its opening (a state the user brings it to once it is shown: a choice, a failed
// check, a key pressed): one picture with the states side by side, each as the dialog lays
// itself out then, under its name.
using Etats = std::vector<std::pair<QString, std::function<void(QDialog&)>>>;
QWidget* dialogue(Fenetre& f, const char* langue, const std::function<QDialog*(Fenetre&)>& ouvrir, const Etats& etats) {
    f.changer_langue(langue);
    QCoreApplication::processEvents();
    QDialog* d = ouvrir(f);
    d->show();
    laisser_tourner(400);
    std::vector<std::pair<QString, QPixmap>> photos;
    for (const auto& [nom, faire] : etats) {
        if (faire) faire(*d);
        laisser_tourner(400);
        photos.emplace_back(nom, d->grab());
    }
    d->close();
    delete d;
    constexpr int MARGE = 16;
    constexpr int LEGENDE = 24;
    int largeur = MARGE;
    int hauteur = 0;
    for (const auto& [nom, photo] : photos) {
        largeur += photo.width() / photo.devicePixelRatio() + MARGE;
        hauteur = std::max(hauteur, static_cast<int>(photo.height() / photo.devicePixelRatio()));
    }
    QPixmap planche(QSize(largeur, MARGE + LEGENDE + hauteur + MARGE) * f.devicePixelRatio());
    planche.setDevicePixelRatio(f.devicePixelRatio());
    planche.fill(QColor(13, 15, 24));
    QPainter p(&planche);
    QFont police(QStringLiteral("Segoe UI"));
    police.setPixelSize(13);
    p.setFont(police);
    p.setPen(QColor(183, 189, 216));
    int x = MARGE;
    for (const auto& [nom, photo] : photos) {
        const int l = static_cast<int>(photo.width() / photo.devicePixelRatio());
        p.drawText(QRect(x, MARGE, l, LEGENDE - 6), Qt::AlignLeft | Qt::AlignVCenter, nom);
        p.drawPixmap(QPoint(x, MARGE + LEGENDE), photo);
        x += l + MARGE;
    }
    p.end();
    auto* image = new QLabel;
    image->setAttribute(Qt::WA_DeleteOnClose);
    image->setPixmap(planche);
    image->resize(planche.deviceIndependentSize().toSize());
    return image;
}

QWidget* dialogue_import(Fenetre& f, const char* langue) {
    return dialogue(
        f, langue,
        [](Fenetre& w) -> QDialog* {
            return new tam_widgets::DialogImport(&w, 3, w.bib->categories,
                                                 QString::fromStdString(w.bib->categories.empty() ? std::string()
                                                                                                   : w.bib->categories.front()));
        },
        {{QStringLiteral("ouvert"), {}},
         {QStringLiteral("nouvelle catégorie choisie"),
          [](QDialog& d) {
              auto& i = static_cast<tam_widgets::DialogImport&>(d);
              i.combo->setCurrentIndex(i.combo->count() - 1);
          }},
         {QStringLiteral("nom tapé, pour les femmes"), [](QDialog& d) {
              auto& i = static_cast<tam_widgets::DialogImport&>(d);
              i.nouveau->setText(QStringLiteral("Klaxons de nuit"));
              i.combo_genre->setCurrentIndex(1);
          }}});
}

QWidget* dialogue_profil(Fenetre& f, const char* langue) {
    return dialogue(
        f, langue,
        [](Fenetre& w) -> QDialog* {
            return new tam_widgets::DialogNouveauProfil(&w, QStringLiteral("Principal"),
                                                        std::vector<std::string>{"Principal", "Patrouille de nuit"});
        },
        {{QStringLiteral("ouvert"), {}},
         {QStringLiteral("nom pris"),
          [](QDialog& d) { static_cast<tam_widgets::DialogNouveauProfil&>(d).nom->setText(QStringLiteral("principal")); }},
         {QStringLiteral("nom libre, profil vide"), [](QDialog& d) {
              auto& n = static_cast<tam_widgets::DialogNouveauProfil&>(d);
              n.nom->setText(QStringLiteral("EMS de nuit"));
              n.c_vide->setChecked(true);
          }}});
}

QWidget* dialogue_cable(Fenetre& f, const char* langue) {
    return dialogue(
        f, langue,
        [](Fenetre& w) -> QDialog* {
            return new tam_widgets::DialogVBCable(&w, [] { return false; }, tam_widgets::DialogVBCable::Creation{});
        },
        {{QStringLiteral("ouvert"), {}},
         {QStringLiteral("contrôle sans câble"),
          [](QDialog& d) { static_cast<tam_widgets::DialogVBCable&>(d).b_verif->click(); }},
         {QStringLiteral("création impossible"),
          [](QDialog& d) { static_cast<tam_widgets::DialogVBCable&>(d).b_creer->click(); }}});
}

QWidget* dialogue_touche(Fenetre& f, const char* langue) {
    return dialogue(
        f, langue, [](Fenetre& w) -> QDialog* { return new tam_widgets::DialogTouchePTT(&w, tambrel::keyboard); },
        {{QStringLiteral("ouvert"), {}},
         {QStringLiteral("en attente"), [](QDialog& d) { static_cast<tam_widgets::DialogTouchePTT&>(d).b_capter->click(); }},
         {QStringLiteral("longue touche choisie"), [](QDialog& d) {
              static_cast<tam_widgets::DialogTouchePTT&>(d)._recue(QStringLiteral("ctrl+shift+alt gr+page down"));
          }}});
}

QWidget* dialogue_defauts(Fenetre& f, const char* langue) {
    return dialogue(
        f, langue,
        [](Fenetre& w) -> QDialog* {
            return new tam_widgets::DialogSonWindows(
                &w, std::string("CABLE Input"), std::string("CABLE Output"),
                [] { return tam_widgets::DialogSonWindows::Defauts{std::nullopt, std::string("CABLE Output")}; },
                [] { return false; });
        },
        {{QStringLiteral("ouvert"), {}},
         {QStringLiteral("contrôle : entrée encore"),
          [](QDialog& d) { static_cast<tam_widgets::DialogSonWindows&>(d).b_verif->click(); }},
         {QStringLiteral("aucun réglage du son"),
          [](QDialog& d) { static_cast<tam_widgets::DialogSonWindows&>(d).b_ouvrir->click(); }}});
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
    {"vue_roue_compacte_fr", [](Fenetre& f) { return vue_roue(f, "fr", COMPACTE); }},
    {"vue_roue_compacte_en", [](Fenetre& f) { return vue_roue(f, "en", COMPACTE); }},
    {"vue_roue_portable_fr", [](Fenetre& f) { return vue_roue(f, "fr", PORTABLE); }},
    {"vue_roue_portable_en", [](Fenetre& f) { return vue_roue(f, "en", PORTABLE); }},
    {"soundboard_portable_fr", [](Fenetre& f) { return soundboard(f, "fr", {}, PORTABLE); }},
    {"soundboard_portable_en", [](Fenetre& f) { return soundboard(f, "en", {}, PORTABLE); }},
    {"dialogue_import_fr", [](Fenetre& f) { return dialogue_import(f, "fr"); }},
    {"dialogue_import_en", [](Fenetre& f) { return dialogue_import(f, "en"); }},
    {"dialogue_profil_fr", [](Fenetre& f) { return dialogue_profil(f, "fr"); }},
    {"dialogue_profil_en", [](Fenetre& f) { return dialogue_profil(f, "en"); }},
    {"dialogue_cable_fr", [](Fenetre& f) { return dialogue_cable(f, "fr"); }},
    {"dialogue_cable_en", [](Fenetre& f) { return dialogue_cable(f, "en"); }},
    {"dialogue_touche_fr", [](Fenetre& f) { return dialogue_touche(f, "fr"); }},
    {"dialogue_touche_en", [](Fenetre& f) { return dialogue_touche(f, "en"); }},
    {"dialogue_defauts_fr", [](Fenetre& f) { return dialogue_defauts(f, "fr"); }},
    {"dialogue_defauts_en", [](Fenetre& f) { return dialogue_defauts(f, "en"); }},
};

// On another screen: the window as it opens there, and its pages at that size.
const std::vector<Plan> PLANS_ECRAN = {
    {"fenetre", [](Fenetre& f) -> QWidget* { return &f; }},
    {"soundboard_fr", [](Fenetre& f) { return soundboard(f, "fr", {}, OUVERTE); }},
    {"soundboard_en", [](Fenetre& f) { return soundboard(f, "en", {}, OUVERTE); }},
    {"vue_roue_fr", [](Fenetre& f) { return vue_roue(f, "fr", OUVERTE); }},
    {"vue_roue_en", [](Fenetre& f) { return vue_roue(f, "en", OUVERTE); }},
    {"reglages_fr", [](Fenetre& f) { return reglages_fenetre(f, "fr"); }},
    {"dialogue_import_fr", [](Fenetre& f) { return dialogue_import(f, "fr"); }},
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage : captures DOSSIER [PREFIXE]\n");
        return 2;
    }
    const QString dossier = QString::fromLocal8Bit(argv[1]);
    const QString prefixe = argc > 2 ? QString::fromLocal8Bit(argv[2]) + u'_' : QString();
    const std::vector<Plan>& plans = prefixe.isEmpty() ? PLANS : PLANS_ECRAN;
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
                // The window as it opened on this screen, before any picture resizes it.
                std::printf("fenêtre %d × %d, au moins %d × %d, écran %d × %d\n", f.width(), f.height(), f.minimumWidth(),
                            f.minimumHeight(), QGuiApplication::primaryScreen()->availableGeometry().width(),
                            QGuiApplication::primaryScreen()->availableGeometry().height());
                for (const Plan& plan : plans) {
                    QWidget* w = plan.montrer(f);
                    laisser_tourner(300);
                    const QString fichier = dossier + u'/' + prefixe + QString::fromUtf8(plan.nom) + QStringLiteral(".png");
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
