// The text table: the same keys in both languages, placeholders, the look-up's fallbacks and
// argument filling, the conventions of the two languages and the guide page's markup.
#include "config/erreur.h"
#include "config/i18n.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using namespace tam_i18n;

namespace {

// Every key, in the order the interface's screens group them.
const std::vector<std::string_view> CLES = {
    // Window frame, side navigation and status
    "sous_titre", "nav_sb", "nav_set", "nav_guide", "resume_appareils", "actif", "arret", "lat", "banniere_pour",
    // Soundboard page
    "tab_fav", "tab_rec", "recherche_ph", "tri_az", "tri_za", "tri_recent", "tri_ancien", "tri_utilises",
    "tri_perso", "ordre_active", "ouvrir_audio", "vide_biblio", "vide_dossier_inutilisable", "vide_cat",
    "vide_fav", "vide_rec", "vide_recherche", "activite", "pn_voix", "pn_voix_aide", "mute", "mute_on", "pn_sons",
    "pn_sons_aide", "pn_retour", "pn_retour_aide", "niv_voix", "niv_sons", "stop", "ptt", "ptt_off", "ptt_on",
    "ptt_press",
    // Menu of a sound
    "m_modifier", "m_fav", "m_unfav", "m_pin", "m_unpin", "m_dossier", "m_suppr", "supprimer_q",
    // Activity-log lines of playback and library
    "joue", "stoppe", "mute_log_on", "mute_log_off", "audio_demarre", "audio_arrete_msg", "illisible",
    "lib_maj", "son_renomme", "lib_cat", "lib_cat_sup", "supprime", "corbeille_rien", "migration", "touche_prise",
    // Errors and audio-device state
    "err_nom", "err_audio_dossier", "err_operation", "err_no_mic", "err_no_cable", "err_flux", "err_casque",
    "err_sauvegarde", "err_sauvegarde_long", "err_sauvegarde_fermeture", "reglages_inutilisables",
    "dossier_audio_inutilisable", "ouvrir_aucun_programme", "alerte_micro_muet", "micro_muet_log", "audio_perdu",
    "audio_retrouve",
    "audio_secours", "err_serveur", "alerte_serveur", "resume_sans_serveur", "serveur_trouve", "appareil_revenu",
    "audio_bloque", "err_bloque", "micro_bloque_log", "alerte_micro_bloque", "micro_debloque_log",
    // Failures of file operations, key presses and audio streams
    "fic_creer_dossier", "fic_creer", "fic_deplacer", "fic_retirer", "fic_renommer", "fic_cle_invalide",
    "copie_creation", "copie_renommage", "copie_lecture", "copie_source", "copie_cible",
    "ecrit_liens", "ecrit_pas_ordinaire", "ecrit_ecriture", "ecrit_remplacement",
    "clavier_inconnue", "clavier_affichage_perdu", "clavier_rien", "clavier_sans_xtest", "clavier_refus",
    "audio_hote_inconnu", "audio_inconnu", "audio_interfaces", "audio_bloc", "jack_injoignable", "jack_taux",
    "jack_port", "jack_trop", "jack_canaux", "jack_client", "jack_connexion",
    // Virtual-cable dialog
    "vb_titre", "vb_intro", "vb_etapes", "vb_gratuit", "vb_telecharger", "vb_verifier", "vb_plus_tard",
    "vb_introuvable", "vb_ok_log", "cable_err_serveur", "cable_err_liste", "cable_err_refus", "cable_err_relier",
    "cable_err_absent", "cable_err_fichier", "cable_err_dossier", "cable_err_aucun_moyen", "outil_introuvable",
    "outil_muet", "outil_echec",
    // Windows default-devices dialog
    "sw_titre", "sw_intro", "sw_sortie", "sw_sortie_bon", "sw_entree", "sw_entree_bon", "sw_ou", "sw_ouvrir",
    "sw_ouvrir_rien", "sw_verifier", "sw_plus_tard", "sw_encore", "sw_ne_plus", "sw_log", "sw_ok_log",
    // Push-to-talk key question
    "pttq_titre", "pttq_intro", "pttq_cliquer", "pttq_choisie", "pttq_aide", "pttq_aucune", "pttq_valider",
    "pttq_plus_tard", "pttq_log",
    // Wheel overlay and wheel view
    "roue_viser", "roue_relacher", "roue_case_vide", "roue_touche", "tab_roue", "roue_titre", "roue_aide",
    "roue_aide_sans_touche", "roue_aide_absente", "roue_touche_btn", "roue_touche_choisir", "roue_touche_aide",
    // Profiles
    "profil", "profil_defaut", "profil_bouton", "profil_aide", "profil_titre", "profil_nouveau", "profil_renommer",
    "profil_supprimer", "profil_nom", "profil_existe", "profil_copier_q", "profil_dernier",
    "profil_supprimer_q", "profil_charge", "profil_cree", "profil_nouveau_titre", "profil_nouveau_intro",
    "profil_nom_court", "profil_nom_ph", "profil_depart", "profil_copie_titre", "profil_copie_texte",
    "profil_vide_titre", "profil_vide_texte", "profil_creer",
    // Trim editor and sections of the sound dialog
    "dlg_coupe", "coupe_debut", "coupe_fin", "coupe_ecouter", "coupe_stop", "coupe_tout", "coupe_tout_aide",
    "coupe_duree", "coupe_aide", "coupe_puissance", "coupe_sature", "coupe_illisible", "coupe_audio_arrete",
    "coupe_decodage",
    "dlg_sec_son", "dlg_sec_touche", "dlg_sec_apparence", "dlg_apparence_aide", "dlg_puissance",
    // Help card, unexpected errors, base pack
    "aide_t", "aide_intro", "aide_journal", "aide_donnees", "err_inattendue", "err_inattendue_long",
    "pack_copie",
    // Update check
    "maj_titre", "maj_texte", "maj_telecharger", "maj_plus_tard", "maj_ignorer", "maj_verifier",
    "maj_verif_cours", "maj_a_jour", "maj_erreur", "maj_pas_configure",
    "maj_err_non_https", "maj_err_delai", "maj_err_illisible", "maj_err_interrompue", "maj_err_utf8",
    "maj_err_bom", "maj_err_json",
    // Start with Windows
    "demarrage_l", "demarrage_a", "demarrage_err", "demarrage_on", "demarrage_off",
    // Logos
    "logo_changer", "logo_origine", "logo_origine_ok", "logo_filtre", "logo_ok", "cat_m_logo",
    "cat_m_logo_origine",
    // Wheel editor, wheel overlay and wheel settings
    "roue_tester", "roue_fenetre", "roue_glisse", "roue_commence", "roue_centre", "roue_page_n",
    "roue_page_suivante", "roue_page_aide", "roue_souris_separe", "roue_souris_local", "roue_souris_aucun",
    "roue_page_btn", "roue_bandeau", "roue_compte", "roue_cat_toutes", "vide_roue_sons", "m_roue",
    "m_roue_retirer", "m_jouer", "case_haut", "case_haut_droite", "case_droite", "case_bas_droite",
    "case_bas", "case_bas_gauche", "case_gauche", "case_haut_gauche", "roue_log_place", "roue_log_retire",
    "roue_cliquer", "roue_test_sous", "roue_vide_notif", "roue_touche_absente", "roue_touche_absente_reg", "roue_reg_t",
    "roue_alerte_ecran", "roue_reg_intro", "roue_touche_l", "roue_touche_a", "roue_fivem_l", "roue_fivem_a",
    // Sound dialog
    "dlg_titre", "dlg_nom", "dlg_nom_corrige", "dlg_nom_vide", "dlg_cat", "dlg_icone", "dlg_auto", "dlg_couleur", "dlg_vol",
    "dlg_touche", "dlg_touche_btn", "dlg_touche_aide", "dlg_fav", "dlg_pin", "dlg_ok", "dlg_annuler", "dlg_suppr",
    "effacer", "ptt_attente",
    // Import dialog
    "imp_titre", "imp_texte", "imp_cat", "imp_nouvelle", "imp_nom", "imp_ok", "imp_resultat", "imp_rien", "imp_illisible", "imp_caches",
    // Now-playing panel
    "lecture_t", "lecture_vide", "lecture_aide", "arrete_son",
    // For-whom (gender) filter and tags
    "genre_f", "genre_h", "genre_commun", "genre_f_aide", "genre_h_aide", "genre_log", "dlg_genre",
    "imp_genre", "imp_genre_aide",
    // Categories, moves and file filters
    "btn_ajouter_sons", "btn_ajouter_sons_aide", "cat_nouvelle", "cat_nouvelle_aide", "cat_nom",
    "cat_renommer_t", "cat_nouveau_nom", "cat_m_ajouter", "cat_m_renommer", "cat_m_dossier", "cat_m_suppr",
    "cat_suppr_q", "cat_existe", "cat_nom_invalide", "cat_creee", "cat_renommee", "cat_supprimee",
    "cat_onglet_aide", "son_deplace", "son_deplace_touche", "son_favori", "fichiers_audio",
    // Settings page
    "set_titre", "audio_t", "audio_intro", "micro_l", "micro_a", "sortie_l", "sortie_a", "casque_l",
    "casque_a", "aucun", "actualiser", "actualiser_a", "bip", "bip_a", "blocs_l", "blocs_a", "bloc_256",
    "bloc_512", "bloc_1024", "bloc_note", "bloc_pipewire", "bloc_pipewire_autre", "bloc_jack", "cable_creer_a", "alerte_sans_micro", "alerte_micro", "alerte_sortie", "alerte_boucle", "ok_config",
    "ptt_t", "ptt_intro", "ptt_l", "ptt_a", "ptt_btn", "ptt_touche", "ptt_delai_l", "ptt_delai_a",
    "ptt_maint_l", "ptt_maint_a", "nav_t", "nav_intro", "nav_suivant_l", "nav_suivant_a", "nav_precedent_l",
    "nav_precedent_a", "nav_btn", "nav_touche", "nav_notif_l", "nav_notif_a", "nav_bip_l", "nav_bip_a",
    "nav_sub", "nav_touches", "nav_aucune_touche", "nav_log", "nav_conflit", "nav_touche_prise", "ptt_touche_prise",
    "lib_t",
    "lib_intro", "lib_dossier", "lib_changer", "lib_changer_a", "lib_choisir", "itf_t", "langue_l",
    "langue_a", "dessus_l", "dessus_a", "banniere_l", "banniere_a", "banniere_choisir", "banniere_retirer",
    "fichiers_images",
    // Guide page
    "guide_html",

};

// Texts shown in rich-text labels; every other text is plain.
const std::set<std::string_view> RICHES = {"vb_intro", "vb_etapes", "sw_intro", "sw_ou",
                                           "pttq_intro", "roue_alerte_ecran", "guide_html"};

// Counts the "{}" marks without overlap by resuming two characters after each hit: "+{} / −{}"
// gives 2. A mark with anything between its braces is not counted.
std::size_t emplacements(std::string_view texte) {
    std::size_t n = 0;
    for (std::size_t p = texte.find("{}"); p != std::string_view::npos; p = texte.find("{}", p + 2)) ++n;
    return n;
}

// Looks a language up by its code, whatever its place in the table. A missing language throws, so
// the test fails with a message and no caller has to deal with a null result.
const Langue& table(std::string_view code) {
    for (const Langue& l : TXT()) {
        if (l.code() == code) return l;
    }
    throw std::logic_error("langue absente");
}

// Converts to UTF-8, so that results compare directly with the literals and print readably in
// failure messages.
std::string u8(const QString& s) { return s.toStdString(); }

// The current language is shared by the whole process. Going back to French after each test lets
// the next one start from the state it expects, even when a check failed half-way. Tests that call
// set_langue belong in this fixture, while the others read a table directly and do not depend on
// the current language.
class Langues : public ::testing::Test {
protected:
    void TearDown() override { set_langue("fr"); }
};

} // namespace

TEST(TableTextes, LesDeuxLanguesOntLesMemesClesDansLOrdreDesEcrans) {
    // An ASSERT, because the two lines after it index the table. French must come first and
    // English second.
    ASSERT_EQ(TXT().size(), 2u);
    EXPECT_EQ(TXT()[0].code(), "fr");
    EXPECT_EQ(TXT()[1].code(), "en");
    // A new key has to be added to CLES, to this count and to both language tables, at the same
    // place in each.
    ASSERT_EQ(CLES.size(), 440u);
    for (const Langue& l : TXT()) {
        std::vector<std::string_view> cles;
        for (const Texte& e : l.textes()) cles.push_back(e.cle);
        // Comparing whole lists finds a missing key, an extra one, a repeated one and one out of
        // order, all at once.
        EXPECT_EQ(cles, CLES) << l.code();
    }
}

TEST(TableTextes, ChaqueCleALeMemeNombreDEmplacementsDansLesDeuxLangues) {
    const Langue& fr = table("fr");
    const Langue& en = table("en");
    // Walking the French table alone is enough: a key that only English had would already fail the
    // test of the key lists.
    for (const Texte& e : fr.textes()) {
        const std::string* anglais = en.trouver(e.cle);
        // The pointer is dereferenced just below, so the test stops at the first key English does
        // not have.
        ASSERT_NE(anglais, nullptr) << e.cle;
        // The caller passes the same arguments whatever the language. A translation with one mark
        // too many would make t throw, and one with a mark too few would silently drop an
        // argument.
        EXPECT_EQ(emplacements(e.texte), emplacements(*anglais)) << e.cle;
        EXPECT_FALSE(e.texte.empty()) << e.cle;
        EXPECT_FALSE(anglais->empty()) << e.cle;
        for (const std::string* texte : {&e.texte, anglais}) {
            std::string reste = *texte;
            // The loop has no step because each turn shortens the text: it ends when no "{}" is
            // left. A mark such as "{0}" is never erased, so its braces are found by the check
            // that follows.
            for (std::size_t p; (p = reste.find("{}")) != std::string::npos;) reste.erase(p, 2);
            EXPECT_EQ(reste.find_first_of("{}"), std::string::npos) << e.cle << " : autre forme d'emplacement";
        }
    }
}

TEST(TableTextes, LesTextesFixesSontRepris) {
    struct Cas {
        std::string_view cle, fr, en;
    };
    // These texts are fixed to the character. The sign before the second number of "lib_maj" is a
    // true minus, not a hyphen, and the line breaks are part of the text, so retyping one of them
    // by hand can break the comparison.
    const Cas cas[] = {
        {"err_operation", "Opération impossible : {}", "Operation failed: {}"},
        {"nav_suivant_l", "Touche « catégorie suivante »", "\"Next category\" key"},
        {"roue_bandeau", "TAMBREL  ·  ROUE DE SONS", "TAMBREL  ·  SOUND WHEEL"},
        {"ok_config", "✓ Configuration cohérente.", "✓ Configuration looks good."},
        {"lib_maj", "Bibliothèque mise à jour : +{} / −{}", "Library updated: +{} / −{}"},
        {"profil_copier_q", "Partir des raccourcis et de la roue du profil « {} » ?\n\nOui : copie\nNon : profil vide",
         "Start from the hotkeys and wheel of profile \"{}\"?\n\nYes: copy\nNo: empty profile"},
        {"cat_onglet_aide", "Glisse un son ici pour le déplacer dans cette catégorie.\nClic droit : ajouter des sons, renommer, supprimer…",
         "Drop a sound here to move it to this category.\nRight-click: add sounds, rename, delete…"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(*table("fr").trouver(c.cle), c.fr) << c.cle;
        EXPECT_EQ(*table("en").trouver(c.cle), c.en) << c.cle;
    }
}

TEST(TableTextes, LAdresseDuCableEstUneSeuleConstante) {
    // A std::string copy allows the concatenation with the parentheses below. Both texts are
    // searched for the constant's current value, so a change of address must reach the two
    // languages together.
    const std::string site(SITE_CABLE);
    for (const Langue& l : TXT()) {
        EXPECT_NE(l.trouver("vb_gratuit")->find("(" + site + ")"), std::string::npos) << l.code();
        EXPECT_NE(l.trouver("guide_html")->find(site), std::string::npos) << l.code();
    }
}

// What the engine's errors, the start-at-login line and the settings page tell the user to do
// exists on this system: they speak of the sound server and the session, never of Windows, of an
// installer or of running as administrator.
TEST(TableTextes, LesErreursAudioDisentCeQueCeSystemeFait) {
    for (const Langue& l : TXT()) {
        for (std::string_view cle : {"err_no_cable", "err_flux", "alerte_micro_muet", "micro_muet_log", "demarrage_on",
                                     "demarrage_l", "audio_intro", "sortie_a", "actualiser_a", "bip_a", "ptt_a",
                                     "roue_alerte_ecran"}) {
            const std::string& texte = *l.trouver(cle);
            EXPECT_EQ(texte.find("Windows"), std::string::npos) << l.code() << " " << cle;
            EXPECT_EQ(texte.find(std::string(SITE_CABLE)), std::string::npos) << l.code() << " " << cle;
            EXPECT_EQ(texte.find("VB-"), std::string::npos) << l.code() << " " << cle;
            // The shortened word matches the French and the English forms alike, "administrateur"
            // as well as "administrator".
            EXPECT_EQ(texte.find("administr"), std::string::npos) << l.code() << " " << cle;
        }
        // Beyond the forbidden words, the two error texts must name what the user will find on
        // this system: the cable's output and the sound server.
        EXPECT_NE(l.trouver("err_no_cable")->find("CABLE Input"), std::string::npos) << l.code();
        EXPECT_NE(l.trouver("err_flux")->find("PipeWire"), std::string::npos) << l.code();
    }
}

TEST(TableTextes, LeFrancaisTutoieEspaceSaPonctuationEtCiteEntreGuillemets) {
    // The look-behind finds a colon or question mark with no space before it: "Opération
    // impossible : {}" passes, "Opération impossible: {}" does not. A text beginning with one of
    // these signs is caught too.
    const QRegularExpression sans_blanc_avant(QStringLiteral("(?<! )[:?]"));
    // Two alternatives, one for each side: an opening guillemet not followed by a space, or a
    // closing one not preceded by a space.
    const QRegularExpression guillemets_colles(QStringLiteral("«(?! )|(?<! )»"));
    for (const Texte& e : table("fr").textes()) {
        // The rich texts are left out of all four checks below, so these rules hold for plain
        // texts only.
        if (RICHES.contains(e.cle)) continue;
        QString texte = QString::fromStdString(e.texte);
        texte.remove(QStringLiteral("://"));
        EXPECT_FALSE(sans_blanc_avant.match(texte).hasMatch()) << e.cle << " : " << e.texte;
        EXPECT_FALSE(guillemets_colles.match(texte).hasMatch()) << e.cle << " : " << e.texte;
        // Straight quotes are refused in French, while the English test below refuses guillemets
        // and curly quotes. A text pasted into the wrong table is therefore likely to be noticed.
        EXPECT_EQ(e.texte.find('"'), std::string::npos) << e.cle;
        // The spaces around the word keep "rendez-vous" from counting as a formal address.
        EXPECT_EQ(e.texte.find(" vous "), std::string::npos) << e.cle;
    }
}

TEST(TableTextes, LAnglaisCiteEntreGuillemetsDroits) {
    // No text is skipped here, so the guide and the other rich texts must follow the English rules
    // too.
    for (const Texte& e : table("en").textes()) {
        for (std::string_view signe : {"«", "»", "“", "”"}) EXPECT_EQ(e.texte.find(signe), std::string::npos) << e.cle;
        // A space before a colon or a question mark is French typography, a usual leftover when a
        // text is translated from the other table.
        EXPECT_EQ(e.texte.find(" :"), std::string::npos) << e.cle;
        EXPECT_EQ(e.texte.find(" ?"), std::string::npos) << e.cle;
    }
}

// Deleted files go to the desktop's trash: the English texts say so, in the desktop's own word.
TEST(TableTextes, LAnglaisParleDeLaCorbeilleDuBureau) {
    for (const Texte& e : table("en").textes()) {
        // Lower case first, so that "Recycle" at the start of a word group is found as well.
        const QString texte = QString::fromStdString(e.texte).toLower();
        EXPECT_FALSE(texte.contains(QStringLiteral("recycle"))) << e.cle;
    }
    // The search is made in the text as written, so these entries must contain "trash" in lower
    // case: "Trash" alone would fail.
    for (std::string_view cle : {"m_suppr", "supprimer_q", "supprime", "cat_m_suppr", "cat_suppr_q", "cat_supprimee"})
        EXPECT_NE(table("en").trouver(cle)->find("trash"), std::string::npos) << cle;
}

TEST(TableTextes, SeulsLesTextesRichesPortentDesBalises) {
    for (const Langue& l : TXT()) {
        for (const Texte& e : l.textes()) {
            const bool balise = e.texte.find('<') != std::string::npos;
            // The equality works both ways. A plain text with a "<" fails, even one used as a sign
            // and not as a tag, and so does a text listed in RICHES that has none. Adding markup
            // to a text therefore means adding its key to RICHES, and taking it out means removing
            // the key.
            EXPECT_EQ(balise, RICHES.contains(e.cle)) << l.code() << " " << e.cle;
        }
    }
}

TEST(TableTextes, LesAvertissementsEtLeFeuVertOntLeurSigne) {
    for (const Langue& l : TXT()) {
        for (std::string_view cle : {"alerte_sans_micro", "alerte_micro", "alerte_sortie", "alerte_boucle", "alerte_micro_muet"}) {
            // rfind with position 0 can only match at the very start, so this is a test of the
            // prefix. It returns 0 when the text begins with the sign and its space, and npos
            // otherwise.
            EXPECT_EQ(l.trouver(cle)->rfind("⚠ ", 0), 0u) << l.code() << " " << cle;
        }
        EXPECT_EQ(l.trouver("ok_config")->rfind("✓ ", 0), 0u) << l.code();
    }
}

// The guide page: one document of the allowed elements and entities, its title and twelve sections.
TEST(Guide, NUtiliseQueLesElementsEtEntitesPermis) {
    // Three groups are captured: the slash of a closing tag, the element's name, and whatever
    // follows the name. The third must stay empty, which rules out attributes and also a space
    // before the closing bracket.
    const QRegularExpression balise(QStringLiteral("<(/?)([a-zA-Z0-9]+)([^>]*)>"));
    // The final semicolon is optional on purpose. A bare ampersand, as in "A & B", or an entity
    // left unfinished is then matched too and refused by the comparison further down, where it
    // would otherwise go unseen.
    const QRegularExpression entite(QStringLiteral("&[^;\\s]*;?"));
    const std::set<QString> permis = {"h1", "h2", "p", "ul", "li", "b", "i", "code"};
    for (const Langue& l : TXT()) {
        const QString guide = QString::fromStdString(*l.trouver("guide_html"));
        // The open elements are kept on a stack: an opening tag is pushed, and a closing tag must
        // match the top. For "<ul><li></ul>" the top is "li" when "ul" closes, and the check
        // fails.
        std::vector<QString> pile;
        int listes_imbriquees = 0, profondeur_listes = 0;
        for (auto it = balise.globalMatch(guide); it.hasNext();) {
            const auto m = it.next();
            const QString nom = m.captured(2);
            EXPECT_TRUE(permis.contains(nom)) << l.code() << " <" << u8(nom) << ">";
            EXPECT_TRUE(m.captured(3).isEmpty()) << l.code() << " attributs sur <" << u8(nom) << ">";
            if (m.captured(1).isEmpty()) {
                pile.push_back(nom);
                // The depth grows only for "ul", since the right side of && is not evaluated for
                // other elements. With "<ul><li><ul>" it goes to 1, then to 2, and reaching 2
                // counts one nested list. Moving the increment out of the condition would count
                // every element.
                if (nom == "ul" && ++profondeur_listes == 2) ++listes_imbriquees;
                EXPECT_LE(profondeur_listes, 2) << l.code();
            } else {
                // An ASSERT is needed here because back() and pop_back() on an empty vector are
                // undefined behaviour.
                ASSERT_FALSE(pile.empty()) << l.code() << " </" << u8(nom) << "> sans ouverture";
                // A mismatch is reported but the element is popped all the same, so one misplaced
                // tag can produce several messages. The first is the one to look at.
                EXPECT_EQ(pile.back(), nom) << l.code();
                pile.pop_back();
                if (nom == "ul") --profondeur_listes;
            }
        }
        // Anything left on the stack was opened and never closed.
        EXPECT_TRUE(pile.empty()) << l.code();
        // Each language must have exactly one list inside another, so adding or removing a nested
        // list in the guide means changing this number.
        EXPECT_EQ(listes_imbriquees, 1) << l.code();
        for (auto it = entite.globalMatch(guide); it.hasNext();) {
            const QString e = it.next().captured(0);
            // Only the right arrow and the backslash, whose character number is 92, may be written
            // as entities. Other special characters go into the guide directly as UTF-8.
            EXPECT_TRUE(e == "&rarr;" || e == "&#92;") << l.code() << " " << u8(e);
        }
    }
}

TEST(Guide, ATitreEtDouzeSectionsDansLOrdre) {
    struct Attendu {
        std::string_view code, titre;
        std::vector<std::string> sections;
    };
    const Attendu attendus[] = {
        {"fr", "Guide de démarrage",
         {"1. À quoi sert Tambrel ?", "2. Comment ça marche", "3. Installation (une seule fois)",
          "4. Premier réglage (2 minutes)", "5. Tes sons : le dossier « Documents/Tambrel »",
          "6. Ranger et régler tes sons", "7. Raccourcis clavier", "8. Les profils", "9. Retrouver un son vite",
          "10. Dans le jeu (GTA V / FiveM)", "11. La roue de sons", "12. Dépannage"}},
        {"en", "Getting started",
         {"1. What is Tambrel for?", "2. How it works", "3. Installation (once)", "4. First setup (2 minutes)",
          "5. Your sounds: the \"Documents/Tambrel\" folder", "6. Arrange and tune your sounds", "7. Hotkeys",
          "8. Profiles", "9. Find a sound fast", "10. In game (GTA V / FiveM)", "11. The sound wheel",
          "12. Troubleshooting"}},
    };
    const QRegularExpression titre(QStringLiteral("<h1>(.*?)</h1>"));
    // The lazy group stops at the nearest closing tag; a greedy one would swallow several headings
    // standing on the same line. The dot does not match a line break, so a heading split over two
    // lines would be missing from the result.
    const QRegularExpression section(QStringLiteral("<h2>(.*?)</h2>"));
    for (const Attendu& a : attendus) {
        const QString guide = QString::fromStdString(*table(a.code).trouver("guide_html"));
        // The title has to be the very first thing in the document, with no space or line break
        // before it. The length is passed along because a string_view need not end with a null
        // character.
        EXPECT_TRUE(guide.startsWith("<h1>" + QString::fromUtf8(a.titre.data(), a.titre.size()) + "</h1>")) << a.code;
        EXPECT_EQ(guide.count("<h1>"), 1) << a.code;
        std::vector<std::string> lues;
        for (auto it = section.globalMatch(guide); it.hasNext();) lues.push_back(u8(it.next().captured(1)));
        // The numbers are part of the headings, so inserting a section means renumbering those
        // after it here and in both guides.
        EXPECT_EQ(lues, a.sections) << a.code;
    }
}

TEST_F(Langues, LesTextesSontFrancaisAuDepartEtSeulsFrEtEnSontAcceptes) {
    // This is the starting state, checked before any call to set_langue in this test. It also
    // holds after the other tests of the fixture, thanks to their TearDown.
    EXPECT_EQ(langue(), "fr");
    EXPECT_EQ(u8(t("tab_fav")), "Favoris");
    // Codes are compared exactly: capitals and a trailing space are refused like an unknown
    // language, without an exception.
    for (std::string_view code : {"de", "", "EN", "en "}) {
        set_langue(code);
        EXPECT_EQ(langue(), "fr") << code;
    }
    set_langue("en");
    EXPECT_EQ(langue(), "en");
    EXPECT_EQ(u8(t("tab_fav")), "Favorites");
    set_langue("de");
    // The refused code is tried again while English is current. This shows that a refusal keeps
    // the language in use and does not go back to French.
    EXPECT_EQ(langue(), "en");
    set_langue("fr");
    EXPECT_EQ(u8(t("tab_fav")), "Favoris");
}

TEST_F(Langues, UneCleInconnueDonneLaCleElleMeme) {
    EXPECT_EQ(u8(t("cle_qui_n_existe_pas")), "cle_qui_n_existe_pas");
    // Arguments given with an unknown key are dropped without error, since the key shown in place
    // of the text has no mark to fill.
    EXPECT_EQ(u8(t("cle_qui_n_existe_pas", 3, "x")), "cle_qui_n_existe_pas");
    set_langue("en");
    EXPECT_EQ(u8(t("cle_qui_n_existe_pas")), "cle_qui_n_existe_pas");
}

TEST_F(Langues, LesEmplacementsNeSontRemplisQuAvecDesArguments) {
    // With no argument at all the text comes back untouched, its mark still visible. That is not
    // treated as a missing argument.
    EXPECT_EQ(u8(t("err_operation")), "Opération impossible : {}");
    EXPECT_EQ(u8(t("err_operation", "disque plein")), "Opération impossible : disque plein");
    // Surplus arguments are ignored: "a" fills the only mark and "b" is not used.
    EXPECT_EQ(u8(t("err_operation", "a", "b")), "Opération impossible : a");
    set_langue("en");
    EXPECT_EQ(u8(t("lib_maj", 3, 1)), "Library updated: +3 / −1");
}

TEST_F(Langues, TropPeuDArgumentsEstUneErreur) {
    // The text has two marks and receives one argument. Once at least one argument is given, every
    // mark must have its own, or the call throws.
    EXPECT_THROW(t("lib_maj", 1), tam_config::Erreur);
    EXPECT_THROW(t("touche_prise", "f5", "Sirène"), tam_config::Erreur);
    // The same text with no argument does not throw, because filling is skipped altogether.
    EXPECT_NO_THROW(t("lib_maj"));
}

// The search goes on after the text just inserted, not from the start. In the first case the
// argument "{}" lands in the first mark, is passed over, and "b" goes to the second, which gives
// "{} et b". Starting again each time would put "b" inside the first argument.
TEST(Remplir, UnSeulPassageDeGaucheADroite) {
    // an argument that holds "{}" is not filled again by the next one
    EXPECT_EQ(detail::remplir("{} et {}", "k", {Argument("{}"), Argument("b")}), "{} et b");
    EXPECT_EQ(detail::remplir("{}{}", "k", {Argument("a"), Argument("b")}), "ab");
    // Doubled braces are not an escape. The pair in the middle is the mark and the outer braces
    // remain as ordinary characters, hence "{x}".
    EXPECT_EQ(detail::remplir("{{}}", "k", {Argument("x")}), "{x}");
    EXPECT_EQ(detail::remplir("sans", "k", {Argument("x")}), "sans");
    EXPECT_EQ(detail::remplir("", "k", {Argument("x")}), "");
    // Three marks for two arguments: the call throws, so no half-filled text is returned.
    EXPECT_THROW(detail::remplir("{} {} {}", "k", {Argument("a"), Argument("b")}), tam_config::Erreur);
}

TEST(Remplir, LesArgumentsPrennentLeurFormeTexteOrdinaire) {
    // One argument for each kind of value. The largest 64-bit unsigned number would come out as -1
    // if it passed through a signed type, the accented text must come out in UTF-8, and the path
    // must appear without the quotes that a stream would put around it.
    const std::vector<Argument> args = {Argument(-42),
                                        Argument(std::numeric_limits<std::uint64_t>::max()),
                                        Argument(std::size_t{0}),
                                        Argument(QStringLiteral("é²")),
                                        Argument(std::string("texte")),
                                        Argument(std::filesystem::path("/tmp/Audio"))};
    EXPECT_EQ(detail::remplir("{}|{}|{}|{}|{}|{}", "k", args), "-42|18446744073709551615|0|é²|texte|/tmp/Audio");
}

TEST(Choisir, UnTexteAbsentOuVideSeRabatSurLeFrancaisPuisSurLaCle) {
    // These small tables are made for the test, so the result depends neither on the real texts
    // nor on the current language. "v" is empty in French, and "w" exists in English alone.
    std::vector<Langue> tables;
    tables.emplace_back("fr", std::vector<Texte>{{"a", "A fr"}, {"b", "B fr"}, {"c", "C fr"}, {"v", ""}});
    tables.emplace_back("en", std::vector<Texte>{{"a", "A en"}, {"b", ""}, {"w", "W en"}});
    EXPECT_EQ(detail::choisir(tables, "en", "a"), "A en");
    EXPECT_EQ(detail::choisir(tables, "en", "b"), "B fr"); // empty in English
    EXPECT_EQ(detail::choisir(tables, "en", "c"), "C fr"); // missing in English
    EXPECT_EQ(detail::choisir(tables, "en", "w"), "W en");
    // Missing from both tables, so the key itself is the last resort.
    EXPECT_EQ(detail::choisir(tables, "en", "z"), "z");
    EXPECT_EQ(detail::choisir(tables, "fr", "v"), ""); // found in French, even empty
    // The fallback goes one way only: a key that French lacks is not looked up in English, and the
    // key is returned.
    EXPECT_EQ(detail::choisir(tables, "fr", "w"), "w");
}
