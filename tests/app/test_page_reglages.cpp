// The settings page and the guide page: building the page writes nothing and shows the stored
// values; the device lists with their marks, a choice saved with the three lists, the block size,
// the test beep, the refresh; the wheel over the page's inputs; the window options and the audio
// folder; the guide in both languages.
#include "tests/app/fixture_fenetre.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>

using tambrel::Fenetre;
using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

// One wheel notch over `w`, handed on as the windowing system's would be: to `w`, then to each
// parent while it is ignored (Qt hands on no wheel event that the program sends itself).
void molette(QWidget* w) {
    // The notch is aimed at the centre of the widget. The global point stays the same for each
    // receiver, while the local one is worked out again in that receiver's own coordinates.
    const QPointF global = QPointF(w->mapToGlobal(w->rect().center()));
    for (QWidget* cible = w; cible != nullptr; cible = cible->parentWidget()) {
        // A fresh event for each receiver, so that one widget's ignoring it does not carry over to
        // the next. An angle of -120 is one notch towards the user, which scrolls a page down and
        // raises its scroll bar's value.
        QWheelEvent e(QPointF(cible->mapFromGlobal(global.toPoint())), global, QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        // The climb ends at the first widget that accepts the event, or at the window, past which
        // Qt would not hand it on either.
        if ((QApplication::sendEvent(cible, &e) && e.isAccepted()) || cible->isWindow()) break;
    }
}

// Builds the settings page without showing the window's stack. The tests then act through the
// window's public fields, which point at the widgets of the page built last.
class PageReglages : public FixtureFenetre {
protected:
    // The page as the window's stack would hold it, for the test's lifetime.
    QScrollArea* page(Fenetre& f) {
        // The new page is built before reset() deletes the previous one. The fixture holds the
        // page, so it outlives a window that is local to the test body.
        page_.reset(f.page_reglages());
        return page_.get();
    }
    // Gives the texts as the user sees them, marks included. The device's own name is in the item
    // data, which has to be read separately.
    static QStringList textes(const QComboBox& c) {
        QStringList l;
        for (int i = 0; i < c.count(); ++i) l << c.itemText(i);
        return l;
    }
    std::unique_ptr<QScrollArea> page_;
};

TEST_F(PageReglages, ConstruireLaPageNeChangeAucunReglageEtMontreLesValeursEnregistrees) {
    appareils_standard();
    reglages({{"dessus", true}, {"ptt_delai", 5000}, {"ptt_maintien", 420}, {"nav_notif", false},
              {"roue_fivem_seulement", true}, {"blocksize", 512}, {"ptt", "ctrl+v"}, {"nav_suivant", "f9"}});
    Fenetre f;
    // Saving first settles what the file and f.cfg hold, so that a difference found after the page
    // is built can come from nothing but the building.
    f.sauver();
    const Reglages avant = f.cfg;
    const std::string fichier = lire_fichier(tam_config::CONFIG());
    page(f);
    EXPECT_EQ(f.cfg, avant);
    EXPECT_FALSE(f.timer_save->isActive());
    EXPECT_EQ(lire_fichier(tam_config::CONFIG()), fichier);

    // The stored 5000 is shown as the field's maximum, while the comparison above has checked that
    // f.cfg still holds 5000.
    EXPECT_EQ(f.spin_delai->value(), 2000);
    EXPECT_EQ(f.spin_maint->value(), 420);
    EXPECT_FALSE(f.chk_nav_notif->isChecked());
    // nav_bip is not among the stored settings, so this checks its default; likewise the
    // nav_precedent button shows its plain text and the wheel button the key "²".
    EXPECT_TRUE(f.chk_nav_bip->isChecked());
    EXPECT_TRUE(f.chk_roue_fivem->isChecked());
    EXPECT_TRUE(f.chk_dessus->isChecked());
    EXPECT_EQ(f.combo_bloc->currentData().toInt(), 512);
    EXPECT_EQ(f.combo_langue->currentData().toString(), "fr");
    EXPECT_EQ(f.btn_ptt->text(), t("ptt_touche", "CTRL+V"));
    EXPECT_EQ(f.btn_nav["nav_suivant"]->text(), t("nav_touche", "F9"));
    EXPECT_EQ(f.btn_nav["nav_precedent"]->text(), t("nav_btn"));
    EXPECT_EQ(f.btn_roue->text(), t("nav_touche", "²"));
    EXPECT_EQ(f.lbl_dossier_audio->text(), t("lib_dossier", audio()));
    EXPECT_EQ(f.combo_micro->currentText(), "Micro test");
    EXPECT_EQ(f.combo_sortie->currentText(), "✓ CABLE Input");
    EXPECT_EQ(f.combo_casque->currentText(), "Casque test");
    EXPECT_EQ(f.lbl_alertes->text(), t("ok_config"));
}

TEST_F(PageReglages, LesCartesDansLeurOrdreEtLaCarteInterfaceSansIntroduction) {
    Fenetre f;
    QScrollArea* p = page(f);
    QStringList titres;
    for (QLabel* l : p->widget()->findChildren<QLabel*>(QStringLiteral("titre"))) titres << l->text();
    EXPECT_EQ(titres, (QStringList{t("audio_t"), t("lib_t"), t("ptt_t"), t("nav_t"), t("roue_reg_t"), t("itf_t"),
                                   t("aide_t")}));
    // Direct children only, so that a frame nested inside a card would not be counted as a card
    // and shift the index used below.
    const auto cartes = p->widget()->findChildren<QFrame*>(QStringLiteral("carte"), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(cartes.size(), 7);
    // Interface: the title row, then at once the language field's label.
    auto* lay = qobject_cast<QVBoxLayout*>(cartes[5]->layout());
    ASSERT_NE(lay, nullptr);
    // An introduction would be a label too, so the cast alone proves little: it is the text
    // compared below that shows the language label comes right after the title row.
    auto* premier = qobject_cast<QLabel*>(lay->itemAt(1)->widget());
    ASSERT_NE(premier, nullptr);
    EXPECT_EQ(premier->text(), t("langue_l"));
    EXPECT_EQ(qobject_cast<QLabel*>(p->widget()->layout()->itemAt(0)->widget())->text(), t("set_titre"));
}

// What is shown and what is stored are kept apart: the fields clamp or replace an unusable value
// for display, and a save writes back the original one as long as the user has not touched the
// field.
TEST_F(PageReglages, UnDelaiEnregistreMontreSaValeurBorneeEtResteTelQuel) {
    struct Cas {
        Reglages stocke;
        int montre;
    };
    // 150.9 loses its fraction, numbers out of range go to the nearest bound of 0 to 2000, and
    // values that are not numbers give the default. true is one of these: it is not read as 1.
    const std::vector<Cas> cas = {
        {5000, 2000}, {-40, 0}, {150.9, 150}, {2000, 2000}, {"beaucoup", 150}, {nullptr, 150}, {true, 150},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.stocke.dump());
        reglages({{"ptt_delai", c.stocke}, {"ptt_maintien", c.stocke}});
        Fenetre f;
        page(f);
        EXPECT_EQ(f.spin_delai->value(), c.montre);
        // The two fields share their bounds but not their default, which is 300 here against 150
        // for the delay.
        EXPECT_EQ(f.spin_maint->value(), c.stocke.is_number() ? c.montre : 300);
        f.sauver();
        EXPECT_EQ(fichier_reglages()["ptt_delai"], c.stocke);
        EXPECT_EQ(fichier_reglages()["ptt_maintien"], c.stocke);
    }
}

TEST_F(PageReglages, ChaqueChangementDUnChampPasseAussitotDansLesReglagesEtSeSauvePlusTard) {
    Fenetre f;
    page(f);
    // setValue and setChecked emit the same change signals as a user's action, so nothing has to
    // be emitted by hand here, unlike for the lists, which react to activated.
    f.spin_delai->setValue(455);
    f.chk_nav_bip->setChecked(false);
    EXPECT_EQ(f.cfg["ptt_delai"], 455);
    EXPECT_EQ(f.cfg["nav_bip"], false);
    EXPECT_TRUE(f.timer_save->isActive());
}

TEST_F(PageReglages, LaMoletteSurUneListeOuUnChampFaitDefilerLaPageSansChangerLaValeur) {
    appareils_standard();
    // With a single microphone the wheel could not move the list to another item, and an unchanged
    // index would prove nothing.
    couche.ajouter("Micro deux", jack, 1, 0);
    Fenetre f;
    QScrollArea* p = page(f);
    // The page has to be taller than its viewport, and laid out by show(), for the scroll bar to
    // have a range to move in.
    p->resize(700, 300);
    p->show();
    for (QWidget* w : std::vector<QWidget*>{f.combo_micro, f.combo_bloc, f.spin_delai, f.combo_langue}) {
        SCOPED_TRACE(w->metaObject()->className());
        // Back to the top before each widget, so that there is room left to scroll down.
        p->verticalScrollBar()->setValue(0);
        const int defil = p->verticalScrollBar()->value();
        const auto index = qobject_cast<QComboBox*>(w) ? qobject_cast<QComboBox*>(w)->currentIndex() : -1;
        const int valeur = f.spin_delai->value();
        molette(w);
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            EXPECT_EQ(c->currentIndex(), index);
        }
        EXPECT_EQ(f.spin_delai->value(), valeur);
        EXPECT_GT(p->verticalScrollBar()->value(), defil);
    }
    EXPECT_EQ(f.micro_nom, "Micro test");
    EXPECT_FALSE(f.timer_save->isActive());
}

TEST_F(PageReglages, LesListesMarquentLeCableEtLesEntreesVirtuelles) {
    couche.ajouter("Micro USB", jack, 1, 0);
    couche.ajouter("CABLE Output (VB-Audio Virtual Cable)", jack, 1, 0);
    couche.ajouter("VoiceMeeter Out B1", jack, 1, 0);
    couche.ajouter("CABLE Input (VB-Audio Virtual Cable)", jack, 0, 2);
    couche.ajouter("CABLE-A Input", jack, 0, 2);
    couche.ajouter("Casque USB", jack, 0, 2);
    Fenetre f;
    page(f);
    // A virtual input gets a warning mark because it is no real microphone. In the output list the
    // tick goes to CABLE Input but not to CABLE-A Input, and the headset list carries no marks.
    EXPECT_EQ(textes(*f.combo_micro),
              (QStringList{"Micro USB", "⚠ CABLE Output (VB-Audio Virtual Cable)", "⚠ VoiceMeeter Out B1"}));
    EXPECT_EQ(textes(*f.combo_sortie),
              (QStringList{"✓ CABLE Input (VB-Audio Virtual Cable)", "CABLE-A Input", "Casque USB"}));
    EXPECT_EQ(textes(*f.combo_casque),
              (QStringList{t("aucun"), "CABLE Input (VB-Audio Virtual Cable)", "CABLE-A Input", "Casque USB"}));
    // The item data is the device's own name.
    EXPECT_EQ(f.combo_micro->itemData(1).toString(), "CABLE Output (VB-Audio Virtual Cable)");
    // The "none" item has no data at all, which is how it differs from an item that names a
    // device.
    EXPECT_FALSE(f.combo_casque->itemData(0).isValid());
}

TEST_F(PageReglages, QuandToutesLesEntreesSontVirtuellesAucunMicroNEstChoisiNiEnregistre) {
    couche.ajouter("CABLE Output", jack, 1, 0);
    couche.ajouter("CABLE Input", jack, 0, 2);
    couche.ajouter("Casque test", jack, 0, 2);
    Fenetre f;
    page(f);
    ASSERT_FALSE(f.micro_nom);
    // The list does hold an item, but none is selected. Were the first one selected, the save made
    // by a choice in another list would store CABLE Output as the microphone.
    EXPECT_EQ(f.combo_micro->currentIndex(), -1);
    // A later choice in another list saves what the lists show: still no microphone.
    f.combo_casque->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt keeps for the user's own choices, so the
    // test emits it to play that part.
    emit f.combo_casque->activated(0);
    EXPECT_FALSE(f.micro_nom);
    EXPECT_TRUE(fichier_reglages()["micro"].is_null());
    EXPECT_TRUE(fichier_reglages()["casque"].is_null());
    EXPECT_EQ(fichier_reglages()["sortie"], "CABLE Input");
}

TEST_F(PageReglages, UnChoixEnregistreLesTroisListesEtRedemarreLAudio) {
    appareils_standard();
    couche.ajouter("Micro deux", jack, 1, 0);
    Fenetre f;
    page(f);
    ASSERT_TRUE(f.moteur->en_marche());
    // The count of opened streams is taken before the choice; a higher count afterwards shows that
    // the audio was really restarted with the new device.
    const auto ouvertures = couche.ouvertures.size();
    f.combo_micro->setCurrentIndex(f.combo_micro->findData(QStringLiteral("Micro deux")));
    emit f.combo_micro->activated(f.combo_micro->currentIndex());
    EXPECT_EQ(f.micro_nom, "Micro deux");
    EXPECT_EQ(fichier_reglages()["micro"], "Micro deux");
    EXPECT_EQ(fichier_reglages()["casque"], "Casque test");
    EXPECT_GT(couche.ouvertures.size(), ouvertures);
    EXPECT_TRUE(a_ecrit(f, t("audio_demarre", f.moteur->latence_ms)));
    // "None" in the headset list: no headset stream.
    f.combo_casque->setCurrentIndex(0);
    emit f.combo_casque->activated(0);
    EXPECT_FALSE(f.casque_nom);
    EXPECT_TRUE(fichier_reglages()["casque"].is_null());
    EXPECT_EQ(f.moteur->flux_casque, nullptr);
    EXPECT_TRUE(f.moteur->en_marche());
}

TEST_F(PageReglages, UnChoixDansUneListeGardeLeChoixDUnAppareilAbsentDansLesAutres) {
    // Of these three stored devices only CABLE Input is plugged in below. The other two names must
    // survive in the file although other devices are used in their place.
    reglages({{"micro", "Micro USB"}, {"sortie", "CABLE Input"}, {"casque", "Casque USB"}});
    couche.ajouter("Micro intégré", jack, 1, 0);
    couche.ajouter("CABLE Input", jack, 0, 2);
    couche.ajouter("Haut-parleurs", jack, 0, 2);
    Fenetre f;
    page(f);
    // The USB microphone and headset are unplugged: stand-ins are in use and shown.
    ASSERT_EQ(f.micro_nom, "Micro intégré");
    ASSERT_EQ(f.casque_nom, "Haut-parleurs");
    EXPECT_EQ(f.combo_micro->currentText(), "Micro intégré");
    struct Pas {
        QComboBox* liste;
        QString choisi;  // item data; empty: the list's "none" item
        Reglages micro, sortie, casque;
    };
    // The steps build on each other: the second still expects a null headset because the first one
    // chose "none", and the microphone's stored name changes only when its own list is used.
    const std::vector<Pas> pas = {
        // Only the headset changes: the chosen microphone stays the USB one.
        {f.combo_casque, {}, "Micro USB", "CABLE Input", nullptr},
        // The stand-in chosen in its own list becomes the choice.
        {f.combo_micro, QStringLiteral("Micro intégré"), "Micro intégré", "CABLE Input", nullptr},
    };
    for (std::size_t i = 0; i < pas.size(); ++i) {
        // Index 0 stands for "none" in the headset list alone; in the microphone list it would be
        // a device, so a step for that list has to name its item.
        const int index = pas[i].choisi.isEmpty() ? 0 : pas[i].liste->findData(pas[i].choisi);
        pas[i].liste->setCurrentIndex(index);
        emit pas[i].liste->activated(index);
        const Reglages r = fichier_reglages();
        EXPECT_EQ(r["micro"], pas[i].micro) << i;
        EXPECT_EQ(r["sortie"], pas[i].sortie) << i;
        EXPECT_EQ(r["casque"], pas[i].casque) << i;
    }
}

TEST_F(PageReglages, LaTailleDeBlocSAppliqueAuxFluxEtSEnregistreAussitot) {
    appareils_standard();
    reglages({{"blocksize", 300}});
    Fenetre f;
    page(f);
    // A size that the list does not offer shows its first item, and nothing is written.
    EXPECT_EQ(f.combo_bloc->currentIndex(), 0);
    EXPECT_EQ(f.cfg["blocksize"], 300);
    // Setting the index alone would not apply the size; activated does. Index 2 is the size 1024,
    // and the last opened stream must have been asked for it.
    f.combo_bloc->setCurrentIndex(2);
    emit f.combo_bloc->activated(2);
    EXPECT_EQ(f.moteur->blocksize, 1024);
    EXPECT_EQ(fichier_reglages()["blocksize"], 1024);
    ASSERT_FALSE(couche.ouvertures.empty());
    EXPECT_EQ(couche.ouvertures.back().blocksize, 1024);
}

TEST_F(PageReglages, LaCarteDitQuiFixeLaTailleDeBlocEtNeRedemarreRienQuandCEstUnServeurJack) {
    using Source = tam_audio::BlocFlux::Source;
    struct Cas {
        const char* nom;
        tam_audio::BlocFlux serveur; // what the server says once the streams run
        const char* langue;
        QString note;                // the card's note, 512 chosen
        bool redemarre;
    };
    // The t() notes are worked out while this table is built, before any window of the loop sets
    // its language, so the English case has to spell its text out. At 48000 frames a second, 512
    // frames last 10.67 ms, shown as 10,7 or 10.7, and 256 last 5,3.
    const Cas cas[] = {
        {"ALSA ou OSS", {Source::programme, 0}, "fr", t("bloc_note"), true},
        {"PipeWire donne la taille", {Source::pipewire, 512}, "fr", "PipeWire donne à Tambrel des blocs de 512 trames (10,7 ms).", true},
        {"PipeWire donne la taille", {Source::pipewire, 512}, "en", "PipeWire gives Tambrel blocks of 512 frames (10.7 ms).", true},
        {"PipeWire plus petit", {Source::pipewire, 256}, "fr", t("bloc_pipewire_autre", 256, "5,3", 512), true},
        {"serveur JACK", {Source::serveur_jack, 1024}, "fr", t("bloc_jack", 1024), false},
    };
    for (const Cas& c : cas) {
        reglages({{"langue", c.langue}});
        couche.ouvertures.clear();
        // Set before the window is built, since the window starts the streams and the server's
        // answer is read once they run.
        couche.bloc_serveur = c.serveur;
        appareils_standard();
        Fenetre f;
        page(f);
        ASSERT_TRUE(f.moteur->en_marche()) << c.nom;
        const std::size_t ouvertures = couche.ouvertures.size();
        f.combo_bloc->setCurrentIndex(1);
        emit f.combo_bloc->activated(1);
        // The choice is stored in every case, even under a JACK server, where it has no effect on
        // the running streams.
        EXPECT_EQ(fichier_reglages()["blocksize"], 512) << c.nom;
        EXPECT_EQ(f.lbl_bloc->text(), c.note) << c.nom << " " << c.langue;
        // A JACK server's period is its own: the sounds go on, the streams stay.
        EXPECT_EQ(couche.ouvertures.size() > ouvertures, c.redemarre) << c.nom;
        EXPECT_TRUE(f.moteur->en_marche()) << c.nom;
        // The page is deleted while its window still exists, and the devices are cleared because
        // the next round adds the standard ones again.
        page_.reset();
        couche.peripheriques.clear();
    }
    // The language is shared by the whole process and not held by a window, so it is put back for
    // the tests that follow.
    tam_i18n::set_langue("fr");
}

TEST_F(PageReglages, TantQueLeCableManqueLaCarteProposeDeLeCreer) {
    dialogues_scriptes();
    couche.ajouter("Micro test", jack, 1, 0);
    Fenetre f;
    page(f);
    ASSERT_FALSE(f.cable_installe());
    // isHidden and not isVisible: the page itself is not shown in this test, so isVisible would be
    // false whatever the card had decided.
    EXPECT_FALSE(f.btn_creer_cable->isHidden());
    EXPECT_FALSE(f.lbl_creer_cable->isHidden());
    EXPECT_EQ(f.btn_creer_cable->text(), t("vb_telecharger"));

    // The cable dialog makes it (the server's new device), and its check finds it.
    script.cable = [&](const std::function<bool()>& verifier) {
        // The device has to exist before verifier() is called, since that check is what lets the
        // window find the cable and start the audio.
        couche.ajouter("CABLE Input", jack, 0, 2);
        return verifier();
    };
    f.btn_creer_cable->click();
    EXPECT_EQ(script.ouverts, std::vector<std::string>{"cable"});
    EXPECT_TRUE(f.moteur->en_marche());
    EXPECT_TRUE(f.btn_creer_cable->isHidden());
    EXPECT_TRUE(f.lbl_creer_cable->isHidden());

    // A sound server that lost it: the refresh offers it again.
    couche.peripheriques.pop_back();
    // The cable was added last, so it is the device just removed.
    f.actualiser_appareils(true);
    EXPECT_FALSE(f.btn_creer_cable->isHidden());
}

TEST_F(PageReglages, LeBipVaDansLeMelangeOuDitQueLAudioEstArrete) {
    // No device has been added yet, so this window's audio cannot start and the beep can only end
    // in a message.
    Fenetre sans;
    sans.envoyer_bip();
    EXPECT_EQ(messages(sans).front(), t("audio_arrete_msg"));

    appareils_standard();
    Fenetre f;
    ASSERT_TRUE(f.moteur->en_marche());
    f.envoyer_bip();
    f.envoyer_bip();
    const auto en_cours = f.moteur->en_cours();
    // Two beeps in a row leave one entry in the mix, at its beginning: the second takes the place
    // of the first and does not sound on top of it.
    ASSERT_EQ(en_cours.size(), 1u);
    EXPECT_EQ(en_cours.front().source.get(), f.bip.get());
    EXPECT_EQ(en_cours.front().position, 0u);
}

TEST_F(PageReglages, ActualiserRelitLesAppareilsEtRemplitLesListes) {
    couche.ajouter("Micro test", jack, 1, 0);
    Fenetre f;
    page(f);
    EXPECT_FALSE(f.moteur->en_marche());
    // With no output device this list is empty, as it has no "none" item, and a microphone alone
    // is not enough to start the engine.
    EXPECT_EQ(textes(*f.combo_sortie), QStringList());
    couche.ajouter("CABLE Input", jack, 0, 2);
    f.actualiser_appareils(false);
    EXPECT_EQ(textes(*f.combo_sortie), QStringList{"✓ CABLE Input"});
    EXPECT_EQ(f.combo_sortie->currentText(), "✓ CABLE Input");
    EXPECT_EQ(f.sortie_nom, "CABLE Input");
    EXPECT_TRUE(f.moteur->en_marche());
}

TEST_F(PageReglages, ToujoursDevantChangeLaFenetreEtSEnregistreAussitot) {
    Fenetre f;
    page(f);
    f.chk_dessus->setChecked(true);
    // Changing a window's flags makes Qt hide it, so the window has to be shown again afterwards;
    // the visibility check below would fail without that.
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(fichier_reglages()["dessus"], true);
    f.chk_dessus->setChecked(false);
    EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(fichier_reglages()["dessus"], false);
}

TEST_F(PageReglages, UnAutreDossierAudioEstReluEtLaVueSuitSesCategories) {
    struct Cas {
        const char* nom;
        std::vector<std::string> fichiers;  // below the new folder
        std::string vue;
        std::string attendue;
    };
    // CIVIL is expected though MECANO is listed first: the first category is the first by name,
    // not by creation. A view survives if it is the favourites or a category that the new folder
    // also has.
    const std::vector<Cas> cas = {
        {"la vue roue devient la première catégorie", {"MECANO/Klaxon.ogg", "CIVIL/Boire.ogg"}, "__roue__", "CIVIL"},
        {"les favoris restent", {"MECANO/Klaxon.ogg"}, "__fav__", "__fav__"},
        {"une catégorie qui reste", {"MECANO/Klaxon.ogg"}, "MECANO", "MECANO"},
        {"sans catégorie : les favoris", {}, "POLICE", "__fav__"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        son("POLICE/Sirene.ogg");
        Fenetre f;
        page(f);
        const fs::path autre = tmp / c.nom;
        fs::create_directories(autre);
        // The content is no real sound, yet the file is counted in the library: the scan does not
        // need to decode it.
        for (const std::string& fichier : c.fichiers) ecrire_fichier(autre / fichier, "x");
        // The view is set directly, without choisir_vue, so that only the change of folder decides
        // what becomes of it.
        f.vue = c.vue;
        f.utiliser_dossier_audio(QString::fromStdString(autre.string()));
        EXPECT_EQ(f.bib->racine, autre);
        EXPECT_EQ(f.bib->sons.size(), c.fichiers.size());
        EXPECT_EQ(f.vue, c.attendue);
        EXPECT_EQ(f.cfg["dossier_audio"], autre.string());
        EXPECT_EQ(f.cfg["dossier_audio_perso"], true);
        EXPECT_EQ(f.lbl_dossier_audio->text(), t("lib_dossier", autre));
        EXPECT_TRUE(f.timer_save->isActive());
    }
}

TEST_F(PageReglages, LeGuideSuitLaLangueEtNeSeModifiePas) {
    for (const char* langue : {"fr", "en"}) {
        SCOPED_TRACE(langue);
        reglages({{"langue", langue}});
        Fenetre f;
        // The test owns the guide, and since it is declared after the window it is deleted before
        // it.
        std::unique_ptr<QTextBrowser> guide(f.page_guide());
        EXPECT_TRUE(guide->isReadOnly());
        EXPECT_TRUE(guide->openExternalLinks());
        // Qt applies a default style sheet only to HTML set after it, so the page has to set it
        // before its text.
        EXPECT_TRUE(guide->document()->defaultStyleSheet().startsWith("h1 { color: #ffffff; font-size: 24px; }"));
        const QString texte = guide->toPlainText();
        EXPECT_TRUE(texte.startsWith(std::string(langue) == "fr" ? "Guide de démarrage" : "Getting started")) << texte.left(40).toStdString();
        // A heading far down the guide, checked so that a text cut short after its first lines
        // would not pass.
        EXPECT_TRUE(texte.contains(std::string(langue) == "fr" ? "12. Dépannage" : "12. Troubleshooting"));
    }
}

} // namespace
