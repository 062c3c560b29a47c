// The main window: one class written in several files, one per role. Its constructor builds the
// running application in a fixed order (construction.cpp); the other roles are the audio devices
// and their watchdog, the first-run help, saving and alerts, the status refresh, the page switch
// and the close. Each group of declarations below names the file that defines it; the pages,
// the play road and the wheel add their own groups when they come.
#pragma once

#include "app/maj/verificateur.h"
#include "audio/cache.h"
#include "audio/moteur.h"
#include "audio/peripheriques.h"
#include "audio/prechargeur.h"
#include "audio/tons.h"
#include "config/dossiers.h"
#include "config/reglages.h"
#include "library/bibliotheque.h"
#include "plateforme/clavier.h"
#include "plateforme/visibilite.h"
#include "system/bloqueur_souris.h"
#include "system/raccourcis.h"
#include "icons/logos.h"
#include "widgets/banniere/banniere.h"
#include "widgets/capteur_touche.h"
#include "widgets/dialogues/notif_ecran.h"
#include "widgets/dialogues/panneau_lecture.h"
#include "widgets/editeur/apercu_audio.h"
#include "widgets/entrees_fixes.h"
#include "widgets/garde_capture.h"
#include "widgets/grille.h"
#include "widgets/jauge.h"
#include "widgets/roue/editeur_roue.h"
#include "widgets/roue/roue_ecran.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QSize>
#include <QStackedWidget>
#include <QString>
#include <QTextBrowser>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace tambrel {

// One row of the now-playing list: the sound, its progress from 0 to 1, the seconds left.
using LigneLecture = tam_widgets::LigneLecture;

// What the mix plays, as the now-playing list and the tile grid show it: the rows in play order
// and each playing sound's progress by its id. Sources that are not library sounds (the test
// beep) and entries without frames are left out.
struct EtatLecture {
    std::vector<LigneLecture> lignes;
    std::map<std::uint64_t, double> progression;
};
EtatLecture etat_lecture(const std::vector<tam_audio::EnCours>& en_cours);

// The window's size limits from the available area of the primary screen (none without one):
// the area less 40 × 60 pixels, at most 1180 × 760, and never below 1040 × 680 where the area
// holds that much with the window system's frame around it.
struct TailleFenetre {
    QSize minimum;
    QSize taille;
};
TailleFenetre taille_fenetre(const std::optional<QRect>& zone);

// The engine settings as the window reads them: a value of the wrong kind, not finite, or a
// block size of 0 or less reads as its default.
int lire_blocksize(const tam_config::Reglages& cfg);
double lire_gain(const tam_config::Reglages& cfg, std::string_view cle);

// One line of the activity log: the local time as "HH:mm", three blanks, the message on one line
// (tam_texte::sur_une_ligne).
QString ligne_activite(const QTime& heure, const QString& msg);

// A typed profile name cleaned: runs of white space made one blank, the ends trimmed, cut to 40
// characters and trimmed again (the cut may end on a blank).
QString nettoyer_nom_profil(const QString& texte);

// A device name shown in the side summary: "—" for none, cut to 29 characters and "…" above 30.
QString nom_court(const std::optional<std::string>& nom);

// Opens a file or a folder with the desktop's program for it; raises tam_config::Erreur when it
// does not exist or no program takes it (fenetre/alertes.cpp).
void ouvrir_avec_le_bureau(const std::filesystem::path& chemin);
// What a desktop open that no program took says.
QString aucun_programme_du_bureau();

// A section title: the glyph `nom` in the accent colour, `taille` logical pixels wide, then the
// text (fenetre/cadre.cpp). A new widget without parent.
QWidget* entete_icone(const QString& nom, const QString& texte, int taille = 18);

// A glyph of a context menu: 16 pixels, the accent colour, light parts RGB (235, 238, 255)
// (soundboard/menu_son.cpp).
QIcon icone_menu(const QString& glyphe);

// Sends a file or a folder to the desktop's trash: none when it went, else the warning to show
// (the path; for a path still there, that nothing was deleted) (soundboard/suppression.cpp).
std::optional<QString> vers_corbeille(const std::filesystem::path& chemin);

// One step of the tab strip's scrolling while a tile is dragged, for the cursor at (x, y) in the
// strip's coordinates: negative to the left, positive to the right, 0 outside the edge zones
// (70 pixels at each end unless `zone` says otherwise) or beyond 30 pixels above or below the
// strip (soundboard/ordre.cpp). The wheel panel scrolls the same way, its axes swapped.
int pas_defil_glisser(int x, int y, int largeur, int hauteur, int zone = 70);

class Fenetre : public QMainWindow {
    Q_OBJECT

public:
    // The base-pack sounds of the first-run wheel, (folder that holds the file, sound name), in
    // the order in which they take the first slots.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> ROUE_DEPART = {{
        {"POLICE", "Menotte"},
        {"POLICE", "Radio On"},
        {"POLICE", "Sirene"},
        {"EMS", "Défibrilateur"},
        {"CIVIL", "Boire"},
        {"MECANO", "Klaxon"},
        {"DIVERS", "Applaudissement"},
        {"PROUT", "PET 1"},
    }};
    // Below this width the volume panel beside the wheel editor is hidden.
    static constexpr int LARGEUR_ROUE_CONFORT = 1400;

    // Builds the whole window, hidden (construction.cpp).
    Fenetre();
    ~Fenetre() override;

signals:
    // Each carries an event from another thread to the GUI thread (queued delivery).
    void sig_cle(const QString& combinaison);
    void sig_erreur(const QString& message);
    void sig_nav(int sens);
    void sig_roue(bool appui);
    // A press of Escape while the wheel is open.
    void sig_echap();
    void sig_disposition();

public:
    // ---- Settings and activity log
    tam_config::Reglages cfg;
    std::vector<QString> journal;  // newest first, at most 40
    QPointer<QListWidget> liste_journal;
    bool _alerte_sauvegarde = false;
    // The failure of the last save; none once a save succeeds.
    std::optional<std::string> _echec_sauvegarde;
    // Set by a close that the program asks for itself (an interruption, the display gone): it
    // asks the user nothing.
    bool _fermeture_sans_question = false;

    // ---- Audio
    std::unique_ptr<tam_audio::Moteur> moteur;
    std::unique_ptr<tam_audio::Cache> cache;
    std::unique_ptr<tam_audio::Prechargeur> precharg;
    std::shared_ptr<tam_audio::SourceBip> bip;
    tam_audio::ListeAppareils appareils_in;
    tam_audio::ListeAppareils appareils_out;
    std::optional<std::string> micro_nom;
    std::optional<std::string> sortie_nom;
    std::optional<std::string> casque_nom;

    // ---- Library and view
    int _sons_base_copies = 0;
    // The user's audio folder that this run could not use, and why; none once the library works
    // on the folder the user meant (another one picked in the settings).
    std::optional<tam_config::DossierEcarte> dossier_audio_ecarte;
    std::unique_ptr<tam_library::Bibliotheque> bib;
    std::optional<std::string> vue;
    std::string tri;
    tam_library::Genre genre;
    QString recherche;
    std::vector<tam_library::PtrSon> liste_vue;

    // ---- Keys and push-to-talk
    std::unique_ptr<tam_touches::Raccourcis> raccourcis;
    bool ptt_enfonce = false;
    // Until when the game's key stays held, in seconds of the monotonic `_horloge` (below): a
    // step of the wall clock never keeps the key held nor delays a sound.
    double ptt_fin = 0.0;
    QPointer<tam_widgets::CapteurTouche> capteur_ptt;
    // Keeps the window's widgets away from the keys typed for the wheel-key, talk-key and
    // navigation-key captures (up from capturer_* until the answer comes back).
    QPointer<tam_widgets::GardeCapture> garde_capture;

    // ---- Display
    std::optional<std::pair<bool, QString>> dernier_etat_chip;
    double niv_voix = 0.0;
    double niv_sons = 0.0;
    int page_courante = 0;

    // ---- Navigation between views
    std::map<std::string, QPointer<QAbstractButton>> btn_nav;
    std::optional<std::string> _cible_nav;
    std::shared_ptr<tam_audio::SourceTon> ton_suivant;
    std::shared_ptr<tam_audio::SourceTon> ton_precedent;
    std::map<std::string, QPointer<QAbstractButton>> boutons_onglets;

    // ---- Sound wheel
    std::unique_ptr<tam_systeme::BloqueurSouris> bloqueur;
    bool roue_ouverte = false;
    std::string _mode_roue = "jeu";
    double _roue_debut = 0.0;
    std::optional<std::pair<int, int>> _roue_ref;  // physical pixels, as the desktop gives the cursor

    // ---- The wheel over the game: its key (roue/touche_roue.cpp), its opening and the game's
    //      screen (roue/ouverture_roue.cpp), its ticks and its close (roue/suivi_roue.cpp)
    std::unique_ptr<tam_widgets::RoueEcran> roue_ecran;
    std::vector<tam_plateforme::Crochet> _crochets_roue;  // press first, then release
    QPointer<QTimer> timer_roue;
    QPointer<tam_widgets::CapteurTouche> capteur_roue;
    int _tic_roue = 0;
    std::optional<std::string> _mode_souris_note;
    // Set when the wheel closed while its key was still held (a click, Escape, the time-out):
    // the presses that the held key repeats are then ignored until it is released.
    bool _roue_attend_relache = false;
    // The hook of Escape's press, in place while the wheel is open (0: none).
    tam_plateforme::Crochet _crochet_echap = 0;
    // Where a sound chosen on the wheel goes.
    std::function<void(const tam_library::PtrSon&)> jouer_roue;

    // The wheel key in use: the setting's, or the key that stands for the default "²" on a
    // layout without it (the key left of 1) while the setting keeps the default; empty for none.
    std::string touche_roue_effective() const;
    // The key hooked in place of the default "²" (empty: none), and the wheel key that could not
    // be hooked at all (empty: hooked, or no key); both set by maj_raccourci_roue.
    std::string _roue_touche_place;
    std::string _roue_touche_absente;
    void maj_raccourci_roue();
    // Hooks the press and the release of `combo`'s main key, both or neither; fails as the
    // keyboard service does.
    void accrocher_touche_roue(const std::string& combo);
    void touche_roue(bool appui);
    void tester_roue();
    void ouvrir_roue(const std::string& mode);
    void suivre_roue();
    // One tick of the open wheel with the motion (physical pixels) and the clicks it read.
    void avancer_roue(double dx, double dy, const std::vector<tam_systeme::ClicSouris>& clics);
    void fermer_roue(bool jouer);
    // A close that is not the key's release (a click, Escape, the time-out): the presses that the
    // held key repeats are ignored until it comes up.
    void fermer_sans_relache(bool jouer);
    // Whether the wheel key's main key is down now; a question that fails counts as held.
    bool touche_roue_tenue();
    // Escape pressed: closes an open wheel without sound.
    void echap_roue();
    void retirer_crochet_echap();
    QScreen* ecran_jeu() const;
    // Whether pressing the push-to-talk key of `cfg` presses the main key of `combo`: while the
    // program holds the talk key, a press of that key is the program's own and must not reach
    // the wheel, a sound's hotkey or a navigation key (roue/touche_roue.cpp).
    static bool ptt_presse_touche(const tam_config::Reglages& cfg, const std::string& combo);

    // ---- The keyboard layout's changes (fenetre/disposition_clavier.cpp): a layout that the
    //      desktop applies after the start may know keys that could not be hooked then. The
    //      service's announcements come in bursts: the timer gathers them into one.
    QPointer<QTimer> timer_disposition;
    void suivre_disposition();
    void disposition_changee();

    // ---- Saving
    QPointer<QTimer> timer_save;

    // ---- Periodic ticks and audio watchdog
    QPointer<QTimer> timer_ui;
    bool _reprise = false;
    int _essais_reprise = 0;
    // The devices' version at the last device refresh.
    std::uint64_t _version_reprise = 0;
    bool _micro_muet_signale = false;
    QPointer<QTimer> timer_surveillance;
    // The chosen microphone, left out of the main stream because it held the stream still; none
    // while the microphone runs.
    std::optional<std::string> _micro_bloque;
    int _essais_micro = 0;
    bool _essai_micro_en_cours = false;
    // The devices' version at the last look for a chosen device that is missing.
    std::uint64_t _version_appareils = 0;
    // The first-run check of the cable waits for a sound server that answers.
    bool _assistant_cable_attendu = false;
    // Whether the status last showed the main stream as stalled.
    bool _bloque_montre = false;

    // ---- Widgets that the pages make and the methods here write; null until a page makes them.
    QPointer<QPushButton> chip;                  // the banner's status chip
    QPointer<QLabel> lbl_resume;                 // side summary of the devices
    QPointer<QStackedWidget> pile;               // the three pages
    std::vector<QPointer<QAbstractButton>> boutons_nav;  // their navigation buttons
    QPointer<tam_widgets::Jauge> jauge_voix;     // right-hand panel
    QPointer<tam_widgets::Jauge> jauge_sons;
    QPointer<QLabel> lbl_ptt;
    QPointer<QLabel> lbl_alertes;                // settings page
    QPointer<QLabel> lbl_etat;
    QPointer<QPushButton> btn_creer_cable;       // shown while the cable is missing
    QPointer<QLabel> lbl_creer_cable;
    QPointer<QLabel> lbl_bloc;                   // who sets the block size, the period in use
    QPointer<QCheckBox> chk_demarrage;

    // ---- Audio devices (appareils.cpp) and watchdog (surveillance.cpp)
    void resoudre_appareils();
    void demarrer_audio(bool silencieux = false);
    void actualiser_appareils(bool silencieux = false);
    // Called just before the engine closes its streams, which drops every sound of the mix.
    void avant_fermeture_flux();
    // The start's lines (latency, fallback, headset error), written once the latency is known
    // (annonce_depart.cpp): on PipeWire at the stream's first block, or its stall. Lines still
    // waiting when the streams close are written first.
    struct AnnonceDepart {
        QString secours;  // empty: no such line
        QString erreur;
    };
    std::optional<AnnonceDepart> _annonce_depart;
    QPointer<QTimer> timer_annonce;
    void annoncer_depart();
    void suivre_annonce();
    void dire_depart();
    void surveiller_audio();
    // The watchdog's parts: a sound server looked for while none answers or found gone while the
    // streams are closed, a stream that stalls,
    // the audio back after a loss (surveillance.cpp); a chosen device that comes back while a
    // stand-in plays in its place (choix_revenus.cpp); the microphone left out while it holds the
    // stream still, and tried again (micro_bloque.cpp).
    void chercher_serveur();
    void serveur_perdu();
    void traiter_blocage();
    void suivre_reprise();
    bool choix_absent() const;
    void reprendre_choix();
    void micro_a_bloque();
    void essayer_micro();
    // The user chose devices or asked for a refresh: the microphone is tried as it is.
    void oublier_micro_bloque();
    // Whether the main stream is open but its blocks stopped coming (or never came).
    bool audio_bloque() const;

    // ---- First-run help (assistant.cpp, roue_depart.cpp)
    void assistant_demarrage();
    void verifier_cable();
    bool cable_installe() const;
    void proposer_vbcable();
    void verifier_son_windows();
    void demander_ptt();
    void preremplir_roue();

    // ---- Saving (sauvegarde.cpp), alerts and journal access (alertes.cpp), activity log
    //      (activite.cpp)
    void sauver();
    void planifier_sauvegarde();
    // Stores one setting and asks for the debounced save.
    void maj_cfg(const std::string& cle, tam_config::Reglages valeur);
    QString texte_erreur() const;
    void alerte_erreur(const QString& msg);
    // The box of the first failed save: shown over the window without stopping what runs.
    void alerte_sauvegarde(const QString& erreur);
    void ouvrir_journal();
    void ouvrir_dans_explorateur(const std::filesystem::path& chemin, bool fichier = false);
    void sur_demarrage(bool actif);
    void log(const QString& msg);

    // ---- Status refresh (statut.cpp)
    void maj_ui();
    void maj_alertes();
    // The settings page's engine state: running with its latency, or stopped, and the error.
    void maj_etat_moteur();
    void maj_resume();

    // ---- Pages (pages.cpp)
    void aller(int n);

    // ---- The push-to-talk key's setting (reglages/touche_ptt.cpp): true when the captured key
    //      became the talk key (false for a cancel, a failed read or a key already used).
    bool ptt_recue(const QString& combinaison);
    // Why `combo` cannot be the talk key (another key of the program uses it); none when it can.
    std::optional<QString> refus_ptt(const std::string& combo) const;

    // ---- Play road (lecture/jouer.cpp, lecture/coupes.cpp), the game's push-to-talk key
    //      (lecture/ptt.cpp) and the 20 ms tick with its queue (lecture/attente.cpp), sound
    //      hotkeys (lecture/raccourcis_sons.cpp), the sound editor's preview table
    //      (lecture/apercu.cpp), view navigation by hotkeys (lecture/navigation.cpp) and its two
    //      keys (lecture/touches_nav.cpp)

    // A sound waiting for the push-to-talk delay: its start time (seconds of `_horloge`), the
    // sound itself and its trimmed samples. A sound stands at most once in the queue.
    struct EntreeAttente {
        double debut = 0.0;
        tam_library::PtrSon son;
        tam_audio::Decode donnees;
    };
    std::vector<EntreeAttente> en_attente;
    // The sounds whose play waits for their samples (being decoded), in request order; one stop
    // takes a sound out, and its samples then start nothing.
    std::vector<tam_library::PtrSon> en_decodage;
    // The monotonic clock of the push-to-talk times (`ptt_fin`, the queue), in seconds; a test
    // puts its own. The wall clock only dates the plays (`Son::dernier`).
    std::function<double()> _horloge = tam_audio::horloge;
    // A failed press is reported once per run of failures: set by the report, cleared by a press
    // that works.
    bool _ptt_echec_signale = false;
    QPointer<QTimer> timer_audio;
    // Wakes the tick at the first queued sound's start, so that it starts on time rather than at
    // the next 20 ms tick.
    QPointer<QTimer> timer_attente;

    // Trimmed samples by (path, file version, start, end). Emptied whole before an entry is added
    // when it holds more than MAX_COUPES entries or the new samples would take it past
    // `_limite_coupes` bytes.
    using CleCoupe = std::tuple<std::string, std::int64_t, std::optional<double>, std::optional<double>>;
    struct CacheCoupes {
        std::map<CleCoupe, tam_audio::Decode> d;
        std::size_t octets = 0;
    };
    static constexpr std::size_t MAX_COUPES = 40;
    std::optional<CacheCoupes> _cache_coupes;
    // A quarter of the decoded-sound cache's limit (set by the constructor).
    std::size_t _limite_coupes = 0;

    // View navigation: the capture of its keys and the notice shown over the game.
    QPointer<tam_widgets::CapteurTouche> capteur_nav;
    std::unique_ptr<tam_widgets::NotifEcran> notif;

    // Plays `s` (a tile click, a hotkey, the wheel), or stops it when it plays or waits. Safe to
    // connect to a signal directly: a failure goes to the journal, never into the event loop.
    void jouer(const tam_library::PtrSon& s);
    // The samples of a sound of `en_decodage` arrived (null: it cannot be read).
    void echantillons_recus(const tam_library::PtrSon& s, const tam_audio::Decode& donnees);
    // The play road from the samples on: the trim, the count, the start or the queue.
    void lancer_son(const tam_library::PtrSon& s, tam_audio::Decode donnees);
    tam_audio::Decode donnees_coupees(const tam_library::Son& s, const tam_audio::Decode& donnees);
    void arreter_son(const tam_library::PtrSon& s);
    void tout_arreter();
    // What tout_arreter does, without its activity line: also the change of audio folder.
    void vider_lecture();
    void ptt_appuyer();
    void ptt_relacher();
    // A sound left the mix or the queue before its planned end (stopped, its file moved or went,
    // the streams reopened): the game's key, which that end held, stays down no longer than the
    // hold after now, unless what still plays or waits keeps it (the tick).
    void ecourter_ptt();
    void maj_audio();
    // Points `timer_attente` at the first start time of the queue (stopped when it is empty).
    void _armer_attente();
    // The 20 ms tick sleeps while nothing of the window can be seen and nothing waits, plays or
    // holds the game's key; a sound that starts, or the window seen again, wakes it.
    void reveiller_audio();
    void maj_raccourcis();
    void declencher_cle(const QString& cle);
    tam_widgets::ApercuAudio audio_apercu();
    // The samples of `s` for `suite` on the GUI thread, never decoded there: at once when cached,
    // else once the preloader's thread decoded them (null and the failure's message when it
    // could not); nothing when `destinataire` is gone by then (lecture/decodage_fond.cpp).
    void decoder_au_fond(const tam_library::PtrSon& s, QObject* destinataire,
                         std::function<void(const tam_audio::Decode&, const std::string&)> suite);
    std::vector<std::string> vues_navigables() const;
    void naviguer(int sens);
    void aller_vue(const std::string& nouvelle);
    void maj_nav_raccourcis();
    void capturer_nav(const std::string& cle);
    void nav_recue(const QString& combo);
    void effacer_nav(const std::string& cle);
    void maj_boutons_nav();

    // ==== The window's content and the soundboard page: the frame and the language switch
    //      (fenetre/cadre.cpp, fenetre/pages.cpp), the page (soundboard/page.cpp), what it shows
    //      (soundboard/affichage.cpp), the right-hand panel (soundboard/panneau_droit.cpp), the
    //      tab strip (soundboard/onglets.cpp), tiles dropped on tabs (soundboard/depot_onglet.cpp),
    //      the folder watch and rescans (soundboard/surveillance_dossier.cpp). Every control is a
    //      child of the central widget, which a language switch replaces: the window holds them
    //      through QPointers, null until built; the button groups belong to the window and each
    //      build deletes the previous one.
    // Frame.
    QPointer<tam_widgets::Banniere> banniere;
    QPointer<QButtonGroup> groupe_nav;
    QPointer<QPushButton> btn_fr;
    QPointer<QPushButton> btn_en;
    // Page.
    QPointer<QLineEdit> champ_recherche;
    QPointer<QPushButton> btn_profil;
    QPointer<QButtonGroup> groupe_genre;
    std::map<std::string, QPointer<QAbstractButton>> boutons_genre;  // FEMME, HOMME
    QPointer<QPushButton> btn_roue_barre;
    QPointer<tam_widgets::ComboFixe> combo_tri;
    QPointer<QPushButton> btn_dossier;
    QPointer<QHBoxLayout> ligne_onglets;
    QPointer<tam_widgets::DefilHorizontal> defil_onglets;
    QPointer<tam_widgets::GrilleSons> grille;
    QPointer<tam_widgets::ComboFixe> combo_cat_roue;
    QPointer<QWidget> panneau_roue;  // the wheel view's panel (construire_panneau_roue)
    QPointer<QLabel> titre_journal;
    QPointer<QWidget> panneau_volumes;
    // Right-hand panel (the meters and the push-to-talk label are declared above).
    QPointer<tam_widgets::CurseurFixe> sl_voix;
    QPointer<tam_widgets::CurseurFixe> sl_sons;
    QPointer<tam_widgets::CurseurFixe> sl_retour;
    QPointer<QPushButton> btn_mute;
    QPointer<tam_widgets::PanneauLecture> panneau_lecture;
    // Tab strip.
    QPointer<QButtonGroup> _groupe_onglets;
    std::optional<std::string> _vue_avant_roue;
    // Folder watch: the watcher, the 400 ms debounce and the 8 s poll.
    QPointer<QFileSystemWatcher> watcher;
    QPointer<QTimer> timer_scan;
    QPointer<QTimer> timer_poll;
    std::optional<tam_icons::SignatureLogos> _signature_logos;

    void construire();
    void changer_langue(const std::string& code);
    QWidget* page_soundboard();
    QWidget* panneau_droit();
    void basculer_mute();
    void rafraichir_grille(bool garder = true);
    void choisir_genre(const std::string& code);
    void choisir_vue(const std::string& nom_vue);
    void sur_recherche(const QString& texte);
    void sur_tri(int index);
    void ouvrir_dossier_audio();
    void rafraichir_onglets();
    void maj_selection_vue();
    void basculer_vue_roue();
    void deplacer_son_vers(const QString& cle, const std::string& categorie);
    void son_vers_favoris(const QString& cle);
    void armer_surveillance();
    void planifier_scan(const QString& dossier);
    void rescanner(bool force = false);
    // The sounds of the library that the mix plays or the queue holds now.
    std::vector<tam_library::PtrSon> _sons_en_jeu() const;
    bool logos_categories_changes();
    void apres_scan(const tam_library::ResumeScan& r, bool silencieux = false);
    // The 8 s poll: a rescan, unless a burst of changes is still being waited out.
    void _sonder_dossier();
    // What the mix plays, handed to the tile grid and the now-playing list (fenetre/statut.cpp).
    void maj_lecture();

    // ---- The wheel view's panel beside the tile grid: its build, the width rule of the volume
    //      panel, the category filter, the refresh and the page buttons (roue/vue_roue.cpp); the
    //      changes of its slots and the slot menu (roue/cases_roue.cpp). The panel, like the
    //      page, is rebuilt with the interface; the wheel itself lives in the sounds' slots.
    QPointer<QLabel> lbl_aide_roue;
    // What the panel shows scrolls in it when the window is too short for it: every slot of the
    // editor can be brought into view, also during a drag (_pas_defil_glisser).
    QPointer<QScrollArea> defil_roue;
    QPointer<QButtonGroup> groupe_pages_roue;
    std::vector<QPointer<QPushButton>> boutons_pages_roue;  // index = page
    QPointer<tam_widgets::EditeurRoue> editeur_roue;

    // A new panel, hidden, its editor's signals connected.
    QFrame* construire_panneau_roue();
    void maj_panneau_volumes();
    void remplir_combo_cat_roue();
    void rafraichir_roue();
    void maj_boutons_pages_roue();
    void _apres_modif_roue();
    // The slot's name for the activity log ("top right · page 2").
    static QString nom_case_roue(int case_);
    // Each ignores a slot outside 0 … 23; placer_dans_roue also a key that names no sound.
    void placer_dans_roue(const QString& cle, int case_);
    void echanger_cases_roue(int a, int b);
    void vider_case_roue(std::optional<int> case_);
    void menu_case_roue(int case_);

    // ---- Settings page, profiles, guide page and update prompts (app/reglages/): profiles
    //      (profils.cpp) and their menu (menu_profils.cpp); the settings page (page_reglages.cpp)
    //      with its audio and library cards (cartes_audio.cpp) and its game cards
    //      (cartes_jeu.cpp); the device lists, block size and test beep (reglages_audio.cpp); the
    //      audio folder and window options (options.cpp); the push-to-talk key (touche_ptt.cpp);
    //      the wheel key (reglage_touche_roue.cpp); the guide page (guide.cpp); the update prompts
    //      (mise_a_jour.cpp).
    QPointer<tam_widgets::ComboFixe> combo_micro;
    QPointer<tam_widgets::ComboFixe> combo_sortie;
    QPointer<tam_widgets::ComboFixe> combo_casque;
    QPointer<tam_widgets::ComboFixe> combo_bloc;
    QPointer<QLabel> lbl_dossier_audio;
    QPointer<QPushButton> btn_ptt;
    QPointer<tam_widgets::SpinFixe> spin_delai;
    QPointer<tam_widgets::SpinFixe> spin_maint;
    QPointer<QCheckBox> chk_nav_notif;
    QPointer<QCheckBox> chk_nav_bip;
    QPointer<QPushButton> btn_roue;
    // Under it, shown only while the wheel key cannot be hooked on this keyboard.
    QPointer<QLabel> lbl_roue_absente;
    // The wheel view's own wheel-key button, made with its panel; its texts are the key setting's.
    QPointer<QPushButton> btn_roue_editeur;
    // Under each key's capture row on the settings page, by its setting ("ptt", "nav_suivant",
    // "nav_precedent", "roue_touche"), and under the wheel view's key button: why the key last
    // pressed for it was refused; hidden while there is nothing to say.
    std::map<std::string, QPointer<QLabel>> lbl_refus_touche;
    QPointer<QLabel> lbl_refus_roue_vue;
    QPointer<QCheckBox> chk_roue_fivem;
    QPointer<tam_widgets::ComboFixe> combo_langue;
    QPointer<QCheckBox> chk_dessus;
    // The update checker, made at the end of the construction; destroying it ends its check.
    std::unique_ptr<tam_maj::VerificateurMaj> maj;

    void init_profils();
    tam_config::Reglages etat_profil() const;
    void capturer_profil();
    void appliquer_profil(const std::string& nom);
    void changer_profil(const std::string& nom);
    void remplir_combo_profil();
    void menu_profils();
    std::optional<QString> _demander_nom_profil(const QString& titre, const QString& defaut = {});
    void nouveau_profil();
    void renommer_profil();
    void supprimer_profil();

    // One card of the settings page: its frame (not yet placed) and the layout to fill.
    std::pair<QFrame*, QVBoxLayout*> carte(const QString& glyphe, const QString& titre, const QString& intro = {});
    // One field of a card: the bold label (none when empty), the control, the help line.
    void champ(QVBoxLayout* layout, const QString& libelle, const QString& aide, QWidget* widget);
    void champ(QVBoxLayout* layout, const QString& libelle, const QString& aide, QLayout* rangee);
    QScrollArea* page_reglages();

    void remplir_combos();
    // A choice in one of the three device lists (`liste`; all three when none): that list's
    // device becomes the user's choice, the others keep theirs.
    void sur_choix_audio(int index = -1, const QComboBox* liste = nullptr);
    void sur_choix_bloc(int index = -1);
    // The block size's note: who sets it here, and the period the sound server gives.
    QString texte_bloc();
    // The note, and the latency that the chip and the settings page show, follow the period the
    // sound server gives now.
    void maj_bloc();
    void envoyer_bip();

    void sur_dessus(bool actif);
    void changer_dossier_audio();
    // The audio folder becomes `chemin` (already chosen): the library is emptied and rescanned.
    void utiliser_dossier_audio(const QString& chemin);
    void maj_bouton_ptt();
    void capturer_ptt();
    void effacer_ptt();

    // Says under the captures of the key `cle` why the key pressed for it was refused; none hides
    // the line (a new capture, a key taken, a key cleared).
    void dire_refus_touche(const std::string& cle, const std::optional<QString>& refus);

    void maj_bouton_roue();
    void capturer_roue();
    void roue_recue(const QString& combinaison);
    void effacer_roue();

    QTextBrowser* page_guide();

    void proposer_mise_a_jour(const tam_maj::InfosMaj& infos, bool manuel = false);
    void verifier_maj_manuel();
    void resultat_verif_maj(const std::optional<tam_maj::InfosMaj>& infos, const QString& erreur);

    // ==== Actions on sounds and categories. Every box, question, input, file chooser and menu
    //      they open goes through the page's dialogs (soundboard/dialogues_page.h), which tests
    //      answer. Applying the sound editor's choices (soundboard/edition_son.cpp); logos
    //      (soundboard/logos_page.cpp); the sound's menu (soundboard/menu_son.cpp); tiles dropped on
    //      tabs (soundboard/depot_onglet.cpp); the manual order and the strip's scrolling during a
    //      drag (soundboard/ordre.cpp); deletion (soundboard/suppression.cpp); imports
    //      (soundboard/import.cpp); categories (soundboard/categories.cpp). The wheel slots that the
    //      menu sets are the wheel view's (roue/cases_roue.cpp).
    void editer_son(const tam_library::PtrSon& s);
    // Why `touche` cannot be a sound's hotkey (it switches views, opens the wheel or is the game's
    // talk key), none when it can.
    std::optional<QString> refus_touche_son(const std::string& touche) const;
    void renommer_cle_profils(const std::string& ancienne, const std::string& nouvelle);
    // Forgets, in every profile, the hotkey and wheel slot of a sound key, or of every key under a
    // category given as its name and "/": the sounds were deleted through the program.
    void oublier_cle_profils(const std::string& cle_ou_dossier);
    // The logo name of a sound: its file name without extension, after "femme_" or "homme_" for a
    // sound of a gender folder.
    static std::string nom_logo_son(const std::string& cle, const tam_library::Genre& genre);
    void _relire_logos();
    void appliquer_logo_son(const std::string& cle, const std::string& categorie, const tam_library::Genre& genre,
                            const std::optional<QString>& image);
    void logo_categorie_choisir(const std::string& cat, bool retirer = false);
    // The sound's automatic logo picture goes with it to the key `arrivee` its file has now (a
    // move, a rename or both): copied into the category it reached under the name its own file
    // has, or, when its name changed, under its new logo name; never over a logo that is there.
    void copier_logo_vers(const tam_library::Son& s, const std::string& arrivee);
    void menu_son(const tam_library::PtrSon& s);
    void ranger_son(const QString& cle, int index);
    void defiler_onglets_pendant_glisser(bool actif);
    void _pas_defil_glisser();
    QPointer<QTimer> _timer_defil_glisser;
    void supprimer_son(const tam_library::PtrSon& s);
    // Takes a sound out of what plays and of what waits to play, before its file moves or goes.
    void retirer_du_mix(const tam_library::PtrSon& s);
    void ajouter_sons(const std::optional<std::string>& categorie = std::nullopt);
    void importer_chemins(const std::vector<std::filesystem::path>& chemins,
                          const std::optional<std::string>& categorie = std::nullopt);
    void nouvelle_categorie();
    void menu_categorie(const std::string& cat);
    void renommer_categorie(const std::string& cat);
    void supprimer_categorie(const std::string& cat);
    void _liberer_surveillance();

protected:
    // The ordered shut-down (fermeture.cpp).
    void closeEvent(QCloseEvent* e) override;
    // Set once the close has run: what was still to come (the first-run help) asks nothing then.
    bool _fermee = false;
    // Set when the close begins: its own failed save is said by the close, before the window goes.
    bool _fermeture_en_cours = false;
    // Files and folders dropped from the file manager are imported (soundboard/import.cpp).
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    // The width rule of the volume panel again (roue/vue_roue.cpp).
    void resizeEvent(QResizeEvent* e) override;
    // Whether the window can be seen follows its showing, hiding and minimising (visibilite.cpp).
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

public:
    // Whether anything of the window can be seen: shown, not minimised, mapped and not hidden by
    // the window manager (the platform's watch). While nothing can be seen, the banner's scene,
    // the wheel editor's breathing, the 33 ms status tick, the folder poll (while the folder
    // watch works) and, once nothing plays, the 20 ms play tick stop; they go on from where they
    // were once the window can be seen again (fenetre/visibilite.cpp).
    bool fenetre_vue() const { return _fenetre_vue; }
    // Whether the kernel watches the audio folder (else the poll alone follows it).
    bool veille_dossier_active() const { return _veille_active; }
    void maj_visibilite();
    // Hands the state to the animated widgets (also to those a rebuild of the content made).
    void appliquer_visibilite();

private:
    bool _fenetre_vue = true;
    std::unique_ptr<tam_plateforme::VeilleVisibilite> _veille_visibilite;

private:
    // What the last status tick wrote, so that a tick that finds the same state builds no text.
    std::optional<std::tuple<std::optional<std::string>, bool, std::string, const QLabel*>> _etat_ptt;
    std::optional<std::tuple<bool, bool, int, std::string>> _etat_chip;

    // The audio folder of step 8 of the construction, created; the user's folder passed over for
    // another (with its reason) and a folder that cannot be made are reported in the activity log.
    std::filesystem::path _dossier_audio_construction();

    // The folder watch (soundboard/surveillance_dossier.cpp): false when the kernel gave no watch
    // at the start (then only the poll rescans); the number of folders the kernel accepted before
    // it refused one, which later arms keep to; whether that limit was reported.
    bool _veille_active = true;
    std::optional<std::size_t> _plafond_surveillance;
    bool _veille_signalee = false;

    // The tab strip's icons, kept across its rebuilds (soundboard/onglets.cpp): each category's
    // automatic icon, valid for the logo index it was chosen with, and the glyph icons drawn, by
    // name, size and colour (a glyph is always drawn the same; logo pictures are never kept here).
    std::map<std::string, QString, std::less<>> _icones_categories;
    std::optional<tam_icons::SignatureLogos> _signature_icones;
    std::map<std::tuple<QString, int, QRgb>, QIcon> _glyphes_onglets;
    QString _icone_categorie(const std::string& categorie);
    QIcon _icone_onglet(const QString& nom, int taille, const QColor& couleur);
    // One tab as the strip wants it, and what the strip shown was built with: its row, its icon
    // size, and each tab's view, glyph and colour, in order.
    struct Onglet {
        std::string vue;
        QString texte;
        QString glyphe;
        QColor couleur;
    };
    QPointer<QHBoxLayout> _ligne_forme;
    int _taille_forme = 0;
    std::vector<std::tuple<std::string, QString, QRgb>> _forme_onglets;
    // Whether `voulus` are the tabs shown, up to their texts.
    bool memes_onglets(const std::vector<Onglet>& voulus, int taille) const;
    // The cards of the settings page, each added to the page's layout once it is filled.
    void _carte_audio(QVBoxLayout* page);
    void _carte_bibliotheque(QVBoxLayout* page);
    void _carte_ptt(QVBoxLayout* page);
    void _carte_navigation(QVBoxLayout* page);
    void _carte_roue(QVBoxLayout* page);
    // A new refusal line for the capture of the key `cle`, known to dire_refus_touche.
    QLabel* _ligne_refus(const std::string& cle);
    void _carte_interface(QVBoxLayout* page);
    void _carte_aide(QVBoxLayout* page);
};

} // namespace tambrel
