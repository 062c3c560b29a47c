// Contact sheets of the set-up dialogs, the now-playing panel and the on-screen notice, in French
// and in English: each dialog in the states the user meets (at opening, after a failed check,
// waiting for a key, a key chosen, a taken name, a new category…), the panel with three sounds
// and empty, and the notice over a game picture. One PNG per dialog and language.
// Usage: planche_dialogues [dossier]
#include "bench/planche.h"
#include "config/i18n.h"
#include "config/reglages.h"
#include "icons/polices.h"
#include "library/son.h"
#include "plateforme/clavier.h"
#include "widgets/dialogues/carte_choix.h"
#include "widgets/dialogues/dialog_import.h"
#include "widgets/dialogues/dialog_nouveau_profil.h"
#include "widgets/dialogues/dialog_son_windows.h"
#include "widgets/dialogues/dialog_touche_ptt.h"
#include "widgets/dialogues/dialog_vbcable.h"
#include "widgets/dialogues/notif_ecran.h"
#include "widgets/dialogues/panneau_lecture.h"
#include "widgets/entrees_fixes.h"
#include "widgets/etat.h"
#include "widgets/style.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using tam_bench::FOND_PAGE;
using tam_bench::TEXTE;

// Puts real dialogs, a panel and a notice into chosen states and lays the pictures of each one
// side by side. Factory functions such as cable or panneau build fresh widgets, drive them through
// their buttons, fields or internal methods, and return a list of views; planche turns a list into
// one page. Dialogs are photographed through photo, while the panel and the notice are painted
// directly at double size. Keyboard, cable check and default devices are replaced by fixed
// answers, so the states do not depend on the machine. main installs its global replacements
// first, then sets the language before calling the factories.
constexpr int MARGE = 20;
constexpr int LEGENDE = 26;

// A keyboard service whose reads wait until they are cancelled: a capture that stays waiting.
class ClavierMuet : public tam_plateforme::Clavier {
public:
    // Blocks the thread that calls it until a stop is requested on the token, so it must not run
    // on the GUI thread: the click that starts a capture would never return and no picture would
    // follow.
    std::optional<std::string> lire_combinaison(std::stop_token arret) override {
        std::unique_lock<std::mutex> v(verrou_);
        // The condition is constantly false, so a wake-up alone does not end the wait; a stop
        // request does. An empty result then says that no key was read.
        cv_.wait(v, arret, [] { return false; });
        return std::nullopt;
    }
    tam_plateforme::Crochet crocheter_appui(std::string_view, tam_plateforme::RappelTouche) override { return 0; }
    tam_plateforme::Crochet crocheter_relache(std::string_view, tam_plateforme::RappelTouche) override { return 0; }
    void retirer(tam_plateforme::Crochet) override {}
    void tout_retirer() override {}
    bool enfonce(std::string_view) override { return false; }
    void appuyer(std::string_view) override {}
    void relacher(std::string_view) override {}

private:
    std::mutex verrou_;
    // The plain condition_variable has no wait that accepts a stop_token, hence the _any variant.
    std::condition_variable_any cv_;
};

// Ignores the path it is given: every logo gets the same drawing, so no logo file has to exist.
// The drawing is made on the first call and kept, which must come after QApplication is built,
// since a QPixmap needs it.
std::optional<QPixmap> logo_exemple(const QString&) {
    static const QPixmap image = [] {
        QPixmap pm(256, 256);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fond(0, 0, 0, 256);
        fond.setColorAt(0, QColor(220, 40, 60));
        fond.setColorAt(1, QColor(120, 10, 30));
        p.setPen(QPen(QColor(255, 235, 235), 10));
        p.setBrush(fond);
        // The 10-wide pen straddles the edge, so the frame reaches from 3 to 253 and stays inside
        // the 256 pixels.
        p.drawRoundedRect(QRectF(8, 8, 240, 240), 40, 40);
        QFont f(QStringLiteral("Segoe UI"));
        f.setPixelSize(84);
        f.setWeight(QFont::Black);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, 256, 256), Qt::AlignCenter, QStringLiteral("EMS"));
        return pm;
    }();
    return image;
}

bool sans_composition() { return false; }

// One picture of a widget in one state, with its caption.
struct Vue {
    QString legende;
    QImage image;
};

// Shows `w` offscreen, lets its layout settle and takes its picture.
QImage photo(QWidget& w) {
    w.show();
    // Handling one event can post others, so the queue is run several times before the size is
    // taken.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    // Comes after the state has been set: a message that appeared since the last picture changes
    // the size the dialog needs. The same dialog can be photographed again after each change.
    w.adjustSize();
    QApplication::processEvents();
    return w.grab().toImage();
}

// The views side by side on the page's background, captions above.
QImage planche(const std::vector<Vue>& vues) {
    // Sizes are summed before painting: two views of 400 × 300 give a width of 20 + 420 + 420 =
    // 860 and a height of 20 + 26 + 300 + 20 = 366. They are raw pixels, so a picture painted at a
    // higher pixel ratio has to come here with its ratio set back to 1.
    int largeur = MARGE, hauteur = 0;
    for (const Vue& v : vues) {
        largeur += v.image.width() + MARGE;
        hauteur = std::max(hauteur, v.image.height());
    }
    QImage page(largeur, MARGE + LEGENDE + hauteur + MARGE, QImage::Format_ARGB32_Premultiplied);
    page.fill(QColor::fromRgb(FOND_PAGE));
    QPainter p(&page);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(QColor::fromRgb(TEXTE));
    int x = MARGE;
    for (const Vue& v : vues) {
        p.drawText(QRectF(x, MARGE, v.image.width(), LEGENDE - 6), Qt::AlignLeft | Qt::AlignVCenter, v.legende);
        p.drawImage(QPointF(x, MARGE + LEGENDE), v.image);
        x += v.image.width() + MARGE;
    }
    return page;
}

std::vector<Vue> cable() {
    std::vector<Vue> vues;
    {
        // The check answers that there is no cable, whatever is installed on the machine, and the
        // second callback does nothing.
        tam_widgets::DialogVBCable d(nullptr, [] { return false; }, [] {});
        vues.push_back({QStringLiteral("à l'ouverture"), photo(d)});
        // click() runs its handlers before returning, so the failed check can be photographed at
        // once.
        d.b_verif->click();
        vues.push_back({QStringLiteral("après un contrôle sans câble"), photo(d)});
    }
    return vues;
}

std::vector<Vue> touche_ptt() {
    std::vector<Vue> vues;
    // Declared before the dialogs so that it outlives them: a capture may still be waiting inside
    // it when a dialog goes away.
    ClavierMuet muet;
    {
        tam_widgets::DialogTouchePTT d(nullptr, &muet);
        vues.push_back({QStringLiteral("à l'ouverture"), photo(d)});
        d.b_capter->click();
        vues.push_back({QStringLiteral("en attente de la touche"), photo(d)});
        // Closes the dialog while its capture is still unanswered; the silent keyboard would never
        // end it with a key.
        d.reject();
    }
    {
        tam_widgets::DialogTouchePTT d(nullptr, &muet);
        d.b_capter->click();
        // The silent keyboard never delivers a key, so the result is handed to the dialog's own
        // receiving method, as if a capture had ended with caps lock.
        d._recue(QStringLiteral("caps lock"));
        vues.push_back({QStringLiteral("touche choisie"), photo(d)});
    }
    return vues;
}

std::vector<Vue> son_defaut() {
    std::vector<Vue> vues;
    tam_widgets::DialogSonWindows d(
        nullptr, std::string("CABLE Input"), std::string("CABLE Output"),
        [] { return tam_widgets::DialogSonWindows::Defauts{std::nullopt, std::string("CABLE Output")}; },
        [] { return false; });
    vues.push_back({QStringLiteral("sortie et entrée"), photo(d)});
    d.b_verif->click();
    // Objects given to deleteLater are not removed by processEvents when no event loop has been
    // started, which is the case here. Without this call, widgets the check has discarded could
    // still appear in the second picture.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    vues.push_back({QStringLiteral("après un contrôle : entrée encore"), photo(d)});
    return vues;
}

std::vector<Vue> nouveau_profil() {
    std::vector<Vue> vues;
    const std::vector<std::string> pris = {"Principal", "Police"};
    {
        tam_widgets::DialogNouveauProfil d(nullptr, QStringLiteral("Principal"), pris);
        vues.push_back({QStringLiteral("à l'ouverture"), photo(d)});
        // Typed in lower case against the existing "Police": the caption expects names that differ
        // by case alone to clash.
        d.nom->setText(QStringLiteral("police"));
        vues.push_back({QStringLiteral("nom déjà pris"), photo(d)});
    }
    {
        tam_widgets::DialogNouveauProfil d(nullptr, QStringLiteral("Principal"), pris);
        d.nom->setText(QStringLiteral("EMS de nuit"));
        d.c_vide->setChecked(true);
        vues.push_back({QStringLiteral("profil vide, nom libre"), photo(d)});
    }
    return vues;
}

std::vector<Vue> import() {
    std::vector<Vue> vues;
    const std::vector<std::string> categories = {"Police", "EMS", "Sirènes d'été"};
    {
        // EMS is in the list, so the dialog opens on an existing category; Klaxons below is not,
        // which gives the new-category state.
        tam_widgets::DialogImport d(nullptr, 3, categories, QStringLiteral("EMS"), QStringLiteral("F"));
        vues.push_back({QStringLiteral("catégorie existante"), photo(d)});
    }
    {
        tam_widgets::DialogImport d(nullptr, 12, categories, QStringLiteral("Klaxons"));
        vues.push_back({QStringLiteral("nouvelle catégorie"), photo(d)});
    }
    return vues;
}

// Makes a sound from its key without needing a file. The category is the part before the slash:
// "Police/sirene_de_police.mp3" gives "Police". A key without a slash would give the whole key,
// since find then returns npos.
tam_library::PtrSon son(const std::string& cle, const std::string& icone, tam_library::Couleur c) {
    const tam_config::Reglages meta = {{"icone", icone}, {"couleur", {c.r, c.g, c.b}}, {"volume", 1.0}};
    return std::make_shared<tam_library::Son>(cle, "/planche/" + cle, cle.substr(0, cle.find('/')), 1, 0, meta);
}

QImage sur_colonne(QWidget& w) {
    // The panel fills no background: it is shown on the right-hand column's colour, twice as
    // large as on a plain screen so that its small parts can be looked at.
    QImage image(w.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(QColor(0x15, 0x18, 0x26));
    // DrawChildren without DrawWindowBackground leaves the filled colour visible behind the panel.
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Back to 1 so that planche, which counts raw pixels, shows the picture at its doubled size: a
    // 300-wide panel takes 600.
    image.setDevicePixelRatio(1);
    return image;
}

std::vector<Vue> panneau() {
    std::vector<Vue> vues;
    tam_widgets::PanneauLecture p;
    // Room for exactly three rows plus 6 pixels, so the first view shows all the sounds.
    p.resize(300, 3 * tam_widgets::PanneauLecture::LIGNE + 6);
    p.definir({
        {son("Police/sirene_de_police.mp3", "sirene", {80, 140, 255}), 0.35, 7.6},
        {son("EMS/ambulance_qui_arrive_en_urgence_au_centre_ville.mp3", "img:logos_ems/ems.png", {255, 70, 110}), 0.8,
         1.2},
        {son("Gang/klaxon.mp3", "klaxon", {250, 204, 21}), 0.05, 125.0},
    });
    vues.push_back({QStringLiteral("trois sons"), sur_colonne(p)});
    // A made-up move at x = 288, y = 49, with no button pressed. It is delivered directly to the
    // panel, so no real pointer or visible window is needed, but the rows must already have been
    // set by definir.
    QMouseEvent dessus(QEvent::MouseMove, QPointF(p.width() - 12, 34 + 15), QPointF(), Qt::NoButton, Qt::NoButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(&p, &dessus);
    vues.push_back({QStringLiteral("croix survolée"), sur_colonne(p)});
    // The three sounds stay in place and the height alone shrinks, which brings out the count of
    // those left out.
    p.resize(300, 60);
    vues.push_back({QStringLiteral("trop petit : +2"), sur_colonne(p)});
    p.definir({});
    vues.push_back({QStringLiteral("vide"), sur_colonne(p)});
    return vues;
}

QImage sur_jeu(const tam_widgets::NotifEcran& n) {
    // Twice as large as on a plain screen.
    QImage image((n.size() + QSize(40, 40)) * 2, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.scale(2, 2);
    QLinearGradient jeu(0, 0, image.width() / 2.0, image.height() / 2.0);
    jeu.setColorAt(0, QColor(90, 130, 70));
    jeu.setColorAt(1, QColor(150, 120, 80));
    // Covers the whole image, whose pixels are undefined until then. It must come before the
    // translate, which would shift the background along with the notice.
    p.fillRect(QRectF(0, 0, image.width() / 2.0, image.height() / 2.0), jeu);
    p.translate(20, 20);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Calls the notice's own painting directly, so it never has to be shown as a window.
    n.peindre(p);
    return image;
}

std::vector<Vue> notice() {
    std::vector<Vue> vues;
    // One notice serves for all three views, so a field keeps its value until it is changed: the
    // second view still has the first one's subtitle and keys, and the third has to empty touches
    // explicitly.
    tam_widgets::NotifEcran n;
    n.titre = QStringLiteral("Police");
    n.sous = QStringLiteral("2 / 5  ·  14 sons");
    n.touches = QStringLiteral("F5 · F6 · ctrl+shift+page down");
    n.glyphe = QStringLiteral("sirene");
    n.couleur = {80, 140, 255};
    vues.push_back({QStringLiteral("pastille"), sur_jeu(n)});
    n.titre = QStringLiteral("EMS");
    n.glyphe = QStringLiteral("img:logos_ems/ems.png");
    n.couleur = {255, 70, 110};
    vues.push_back({QStringLiteral("logo"), sur_jeu(n)});
    n.titre = QStringLiteral("Sirènes de la police nationale en intervention");
    n.sous = QStringLiteral("La roue est vide : glisse des sons sur ses cases");
    n.touches = QString();
    n.glyphe = QStringLiteral("roue");
    n.couleur = {150, 110, 255};
    vues.push_back({QStringLiteral("titre long, sans touches"), sur_jeu(n)});
    return vues;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tam_icons::installer_substitutions_polices();
    app.setStyleSheet(QString::fromUtf8(tam_widgets::QSS));
    app.setFont(QFont(QStringLiteral("Segoe UI"), 10));
    // Both replacements are global and have to be in place before the first widget is painted. The
    // second gives a constant answer about composition, whatever the desktop.
    tam_widgets::_pixmap_logo = logo_exemple;
    tam_widgets::NotifEcran::_composition = sans_composition;
    const QString dossier = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("planche_dialogues");
    QDir().mkpath(dossier);

    const std::pair<const char*, std::function<std::vector<Vue>()>> planches[] = {
        {"cable", cable},         {"touche_ptt", touche_ptt}, {"son_defaut", son_defaut},
        {"nouveau_profil", nouveau_profil}, {"import", import}, {"panneau", panneau},
        {"notif", notice},
    };
    int ecrites = 0;
    for (const char* langue : {"fr", "en"}) {
        // Set before the factories run, because they build their widgets anew for each language.
        // The captions are literals and stay in French on both sets.
        tam_i18n::set_langue(langue);
        for (const auto& [nom, faire] : planches) {
            // The three-argument arg replaces all markers in one pass, so a folder name that
            // contains "%2" is left intact. The first sheet is cable_fr.png.
            const QString fichier = QStringLiteral("%1/%2_%3.png").arg(dossier, QString::fromLatin1(nom), QString::fromLatin1(langue));
            // The first sheet that cannot be written ends the run; a complete run writes 7 × 2 =
            // 14.
            if (!planche(faire()).save(fichier, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(fichier));
                return 1;
            }
            ++ecrites;
        }
    }
    std::printf("%s: %d sheets\n", qPrintable(dossier), ecrites);
    return 0;
}
