// The construction of the main window, in its fixed order: settings and language, size, the
// engine with its cache, preloader and tones, the devices, the audio folder with the base pack,
// the library and the first-run wheel, keys and the mouse blocker, the folder watch and the
// timers, the whole interface, then the audio start and, 600 ms later, the first-run help. The
// constructor catches nothing: a failure ends the start and reaches the journal.
#include "app/fenetre/fenetre.h"
#include "app/soundboard/surveillance_dossier.h"

#include "app/unite.h"
#include "config/constantes.h"
#include "config/dossiers.h"
#include "config/garde.h"
#include "config/i18n.h"
#include "config/journal.h"
#include "config/pack_base.h"
#include "icons/icone_app.h"
#include "library/constantes.h"
#include "library/migration.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

namespace tambrel {

namespace fs = std::filesystem;
using tam_config::lire;
using tam_i18n::t;

namespace {

const QSize MINIMUM(1040, 680);
const QSize PREMIERE(1180, 760);
// What the window system's frame (title bar, borders) takes around the window: a screen whose
// area holds the minimum with it gets the whole minimum.
const QSize CADRE(16, 40);

} // namespace

TailleFenetre taille_fenetre(const std::optional<QRect>& zone) {
    QSize place = PREMIERE;
    QSize minimum = MINIMUM;
    if (zone && zone->isValid()) {
        place = zone->size() - QSize(40, 60);
        if (zone->width() - CADRE.width() < MINIMUM.width()) minimum.setWidth(std::min(MINIMUM.width(), place.width()));
        if (zone->height() - CADRE.height() < MINIMUM.height())
            minimum.setHeight(std::min(MINIMUM.height(), place.height()));
    }
    return {minimum, place.boundedTo(PREMIERE).expandedTo(minimum)};
}

int lire_blocksize(const tam_config::Reglages& cfg) {
    const int defaut = tam_config::DEFAUT()["blocksize"].get<int>();
    const auto it = cfg.find("blocksize");
    if (it == cfg.end() || !it->is_number()) return defaut;
    // A real counts by its integer part, as a block size typed with a decimal point means.
    const double n = it->get<double>();
    if (!std::isfinite(n) || n < 1.0 || n > static_cast<double>(std::numeric_limits<int>::max())) return defaut;
    return static_cast<int>(std::trunc(n));
}

double lire_gain(const tam_config::Reglages& cfg, std::string_view cle) { return lire<double>(cfg, cle); }

Fenetre::Fenetre() : QMainWindow(nullptr) {
    using tam_journal::garder;

    // Window and settings.
    cfg = tam_config::charger();
    tam_i18n::set_langue(lire<std::string>(cfg, "langue"));
    if (const auto raison = tam_config::reglages_inutilisables())
        log(QStringLiteral("⚠ ") + t("reglages_inutilisables", *raison));
    setWindowTitle(QString::fromUtf8(tam_config::NOM_APP.data(), tam_config::NOM_APP.size()) + u' ' +
                   QString::fromUtf8(tam_config::VERSION.data(), tam_config::VERSION.size()));
    setWindowIcon(tam_icons::icone_app());
    std::optional<QRect> zone;
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) zone = ecran->availableGeometry();
    const TailleFenetre taille = taille_fenetre(zone);
    setMinimumSize(taille.minimum);
    resize(taille.taille);
    setAcceptDrops(true);

    // Audio objects: nothing is opened yet.
    moteur = std::make_unique<tam_audio::Moteur>();
    moteur->blocksize = lire_blocksize(cfg);
    moteur->gain_sons = lire_gain(cfg, "master");
    moteur->gain_micro = lire_gain(cfg, "gain_voix");
    moteur->gain_retour = lire_gain(cfg, "retour");
    cache = std::make_unique<tam_audio::Cache>(400);
    _limite_coupes = cache->limite() / 4;
    precharg = std::make_unique<tam_audio::Prechargeur>(*cache);
    bip = std::make_shared<tam_audio::SourceBip>();
    appareils_in = tam_audio::lister(true);
    appareils_out = tam_audio::lister(false);
    resoudre_appareils();

    // Audio folder and library; the settings' "meta" is the library's own record map.
    tam_config::preparer_dossier_utilisateur();
    const fs::path racine = _dossier_audio_construction();
    bib = std::make_unique<tam_library::Bibliotheque>(racine, cfg);
    const int migres = tam_library::migrer_ancienne_config(cfg, *bib);
    bib->scanner();
    init_profils();
    preremplir_roue();

    // View state: the soundboard always opens on the wheel view.
    vue = std::string(tam_library::ROUE);
    tri = lire<std::string>(cfg, "tri");
    const std::string g = lire<std::string>(cfg, "genre");
    genre = (g == tam_library::FEMME || g == tam_library::HOMME) ? g : std::string(tam_library::HOMME);

    // Keys, capture objects, overlays. The mouse blocker starts its filter process now, so that
    // the first opening of the wheel does not wait for a process to start.
    if (keyboard != nullptr) raccourcis = std::make_unique<tam_touches::Raccourcis>(*keyboard);
    garde_capture = new tam_widgets::GardeCapture(this);
    capteur_ptt = new tam_widgets::CapteurTouche(keyboard, this);
    connect(capteur_ptt, &tam_widgets::CapteurTouche::resultat, this,
            [this](const QString& combinaison) { garder([&] { ptt_recue(combinaison); }); });
    connect(this, &Fenetre::sig_nav, this, [this](int sens) { garder([&] { naviguer(sens); }); });
    capteur_nav = new tam_widgets::CapteurTouche(keyboard, this);
    connect(capteur_nav, &tam_widgets::CapteurTouche::resultat, this,
            [this](const QString& combinaison) { garder([&] { nav_recue(combinaison); }); });
    ton_suivant = std::make_shared<tam_audio::SourceTon>(700, 1100);
    ton_precedent = std::make_shared<tam_audio::SourceTon>(1100, 700);
    notif = std::make_unique<tam_widgets::NotifEcran>();
    roue_ecran = std::make_unique<tam_widgets::RoueEcran>();
    bloqueur = std::make_unique<tam_systeme::BloqueurSouris>(programme_filtre);
    bloqueur->prechauffer();
    // The wheel key's hooks emit from the keyboard service's thread: always queued, so that the
    // GUI thread handles the press after whatever it is doing now.
    connect(this, &Fenetre::sig_roue, this, [this](bool appui) { garder([&] { touche_roue(appui); }); },
            Qt::QueuedConnection);
    connect(this, &Fenetre::sig_echap, this, [this] { garder([&] { echap_roue(); }); }, Qt::QueuedConnection);
    timer_roue = new QTimer(this);
    connect(timer_roue, &QTimer::timeout, this, [this] { garder([&] { suivre_roue(); }); });
    capteur_roue = new tam_widgets::CapteurTouche(keyboard, this);
    connect(capteur_roue, &tam_widgets::CapteurTouche::resultat, this,
            [this](const QString& combinaison) { garder([&] { roue_recue(combinaison); }); });
    jouer_roue = [this](const tam_library::PtrSon& s) { jouer(s); };
    connect(this, &Fenetre::sig_cle, this, [this](const QString& cle) { garder([&] { declencher_cle(cle); }); });

    // Folder watch, rescans and saving. Without any inotify instance left for this user, Qt's
    // watcher would list every watched folder each second: then nothing is watched and the poll
    // alone follows the folder.
    _veille_active = _veille_possible();
    if (!_veille_active)
        tam_journal::diagnostic("Surveillance du dossier Audio impossible (plus d'instance inotify pour cet utilisateur) : "
                                "il est relu toutes les 8 s");
    watcher = new QFileSystemWatcher(this);
    connect(watcher, &QFileSystemWatcher::directoryChanged, this,
            [this](const QString& dossier) { garder([&] { planifier_scan(dossier); }); });
    timer_scan = new QTimer(this);
    timer_scan->setSingleShot(true);
    connect(timer_scan, &QTimer::timeout, this, [this] { garder([&] { rescanner(); }); });
    timer_poll = new QTimer(this);
    connect(timer_poll, &QTimer::timeout, this, [this] { garder([&] { _sonder_dossier(); }); });
    timer_poll->start(8000);
    timer_save = new QTimer(this);
    timer_save->setSingleShot(true);
    // Never before its 1500 ms: a coarse timer may fire up to 5 % early.
    timer_save->setTimerType(Qt::PreciseTimer);
    connect(timer_save, &QTimer::timeout, this, [this] { garder([&] { sauver(); }); });

    // The whole interface.
    construire();

    // The update checker; the one automatic check comes 15 s later and speaks only of a newer
    // version.
    maj = std::make_unique<tam_maj::VerificateurMaj>(
        QString::fromUtf8(tam_config::URL_MISE_A_JOUR.data(), static_cast<qsizetype>(tam_config::URL_MISE_A_JOUR.size())),
        QString::fromUtf8(tam_config::VERSION.data(), static_cast<qsizetype>(tam_config::VERSION.size())));
    connect(maj.get(), &tam_maj::VerificateurMaj::trouvee, this,
            [this](const tam_maj::InfosMaj& infos) { garder([&] { proposer_mise_a_jour(infos, false); }); });
    connect(maj.get(), &tam_maj::VerificateurMaj::resultat, this,
            [this](const std::optional<tam_maj::InfosMaj>& infos, const QString& erreur) {
                garder([&] { resultat_verif_maj(infos, erreur); });
            });
    QTimer::singleShot(15000, this, [this] { garder([&] { maj->verifier(); }); });

    if (_sons_base_copies != 0) log(t("pack_copie", _sons_base_copies, bib->racine));
    setWindowFlag(Qt::WindowStaysOnTopHint, lire<bool>(cfg, "dessus"));

    // Global keys: the sound hotkeys, the two navigation keys, the wheel key; then the folder watch.
    maj_raccourcis();
    maj_nav_raccourcis();
    maj_raccourci_roue();
    suivre_disposition();
    // The texts that name the wheel key name the key hooked for it.
    rafraichir_roue();
    armer_surveillance();

    // Periodic ticks and the audio watchdog. The play road's tick also wakes at the first queued
    // sound's start time, to the millisecond.
    timer_audio = new QTimer(this);
    connect(timer_audio, &QTimer::timeout, this, [this] { garder([&] { maj_audio(); }); });
    timer_audio->start(20);
    timer_attente = new QTimer(this);
    timer_attente->setSingleShot(true);
    timer_attente->setTimerType(Qt::PreciseTimer);
    connect(timer_attente, &QTimer::timeout, this, [this] { garder([&] { maj_audio(); }); });
    timer_ui = new QTimer(this);
    connect(timer_ui, &QTimer::timeout, this, [this] { garder([&] { maj_ui(); }); });
    timer_ui->start(33);
    timer_surveillance = new QTimer(this);
    connect(timer_surveillance, &QTimer::timeout, this, [this] { garder([&] { surveiller_audio(); }); });
    timer_surveillance->start(2000);

    if (migres != 0) log(t("migration", migres));
    demarrer_audio(false);
    if (moteur->erreur || !moteur->en_marche()) aller(1);
    QTimer::singleShot(600, this, [this] { garder([&] { assistant_demarrage(); }); });
}

Fenetre::~Fenetre() {
    // The keyboard service outlives the window: it must not announce a layout to it any more.
    if (keyboard != nullptr && timer_disposition) tam_journal::garder([&] { keyboard->suivre_disposition({}); });
}

fs::path Fenetre::_dossier_audio_construction() {
    std::vector<tam_config::DossierEcarte> ecartes;
    const auto dossier = tam_config::dossier_audio(cfg, ecartes);
    const fs::path utilise = dossier ? *dossier : tam_config::DATA() / "Audio";
    // The first folder passed over is the user's own (their choice, else the default one): a run
    // on another folder has none of their sounds, and says which folder it could not use, why,
    // and which one it works on.
    if (!ecartes.empty() && !tam_config::meme_dossier(ecartes.front().dossier, utilise)) {
        dossier_audio_ecarte = ecartes.front();
        log(QStringLiteral("⚠ ") +
            t("dossier_audio_inutilisable", ecartes.front().dossier, ecartes.front().raison, utilise));
    }
    _sons_base_copies = 0;
    if (dossier) {
        // The base sounds wait for a folder of the user's choice: offered to the stand-in, they
        // would never reach it.
        const auto choisi = tam_config::dossier_choisi(cfg);
        if (!choisi || tam_config::meme_dossier(*choisi, *dossier))
            _sons_base_copies = tam_config::synchroniser_pack_base(dossier);
        return *dossier;
    }
    std::error_code err;
    fs::create_directories(utilise, err);
    // The program still opens: the library stays empty and the user learns why.
    if (err) log(QStringLiteral("⚠ ") + t("err_audio_dossier", utilise.string() + " (" + err.message() + ")"));
    return utilise;
}

} // namespace tambrel
