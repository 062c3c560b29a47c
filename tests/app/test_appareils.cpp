// The devices in use, the audio start with its log lines, and the 2 s watchdog, on a stream layer
// of the test's own whose streams the test stops, fails and brings back.
#include "tests/app/fixture_fenetre.h"

#include <QLabel>

using tambrel::Fenetre;
using tam_i18n::t;
using namespace tam_tests;
using Nom = std::optional<std::string>;

namespace {

using Appareils = FixtureFenetre;

tam_config::Reglages nom(const Nom& n) { return n ? tam_config::Reglages(*n) : tam_config::Reglages(nullptr); }

TEST_F(Appareils, LesNomsEnregistresDeviennentLesAppareilsEnUsage) {
    couche.ajouter("Micro USB", jack, 1, 0);
    couche.ajouter("CABLE Output", jack, 1, 0);
    couche.ajouter("VoiceMeeter Out B1", jack, 1, 0);
    couche.ajouter("Sortie numérique", jack, 0, 2);
    couche.ajouter("CABLE Input", jack, 0, 2);
    couche.ajouter("Casque USB", jack, 0, 2);
    couche.ajouter("Haut-parleurs", jack, 0, 2);
    couche.defaut_entree = tam_audio::DefautSysteme{"usb-in", "Micro USB"};
    auto f = std::make_unique<Fenetre>();

    struct Cas {
        const char* quoi;
        Nom micro, sortie, casque;
        Nom micro_attendu, sortie_attendue, casque_attendu;
    };
    const std::vector<Cas> cas = {
        {"réglages vides : choix automatiques", {}, {}, {}, "Micro USB", "CABLE Input", "Casque USB"},
        {"un micro virtuel est remplacé", "CABLE Output", "CABLE Input", "Haut-parleurs", "Micro USB", "CABLE Input",
         "Haut-parleurs"},
        {"quelle que soit sa casse", "VoiceMeeter Out B1", {}, "Casque USB", "Micro USB", "CABLE Input", "Casque USB"},
        {"un micro absent est remplacé", "Micro disparu", "CABLE Input", "Haut-parleurs", "Micro USB", "CABLE Input",
         "Haut-parleurs"},
        {"une sortie non virtuelle reste", "Micro USB", "Haut-parleurs", {}, "Micro USB", "Haut-parleurs", {}},
        {"une sortie absente est choisie", "Micro USB", "Disparue", "Casque USB", "Micro USB", "CABLE Input", "Casque USB"},
        {"pas de casque avec un micro enregistré", "Micro USB", "CABLE Input", {}, "Micro USB", "CABLE Input", {}},
        {"un casque égal à la sortie est remplacé", "Micro USB", "CABLE Input", "CABLE Input", "Micro USB", "CABLE Input",
         "Casque USB"},
        {"un casque absent est remplacé", "Micro USB", "CABLE Input", "Casque perdu", "Micro USB", "CABLE Input",
         "Casque USB"},
    };
    for (const Cas& c : cas) {
        f->cfg["micro"] = nom(c.micro);
        f->cfg["sortie"] = nom(c.sortie);
        f->cfg["casque"] = nom(c.casque);
        f->resoudre_appareils();
        EXPECT_EQ(f->micro_nom, c.micro_attendu) << c.quoi;
        EXPECT_EQ(f->sortie_nom, c.sortie_attendue) << c.quoi;
        EXPECT_EQ(f->casque_nom, c.casque_attendu) << c.quoi;
    }
}

TEST_F(Appareils, UnCasqueRefuseSuitLaLigneDeDemarrageEtLeModeDeSecoursEstDit) {
    // The devices under JACK refuse every stream; their equivalents under ALSA open, except the
    // headset.
    const int alsa = couche.hote_("ALSA");
    couche.ajouter("Micro test", jack, 1, 0);
    couche.ajouter("CABLE Input", jack, 0, 2);
    couche.ajouter("Casque test", jack, 0, 2);
    couche.ajouter("Micro test", alsa, 1, 0);
    couche.ajouter("CABLE Input", alsa, 0, 2);
    couche.refus_ouverture = [](const Ouverture& o) -> std::optional<std::string> {
        if (o.casque) return "Device unavailable";
        if (o.entree.peripherique < 3) return "Invalid device";
        return std::nullopt;
    };
    auto f = std::make_unique<Fenetre>();
    ASSERT_TRUE(f->moteur->en_marche());
    const auto m = messages(*f);
    ASSERT_GE(m.size(), 3u);
    // Newest first: the start line, the fallback line, then the headset's error.
    EXPECT_EQ(m[2], t("audio_demarre", 30));
    EXPECT_EQ(m[1], t("audio_secours", "ALSA"));
    EXPECT_EQ(m[0], t("err_casque", "Device unavailable"));
}

TEST_F(Appareils, UnDemarrageSilencieuxNeNoteRienMaisRafraichitLeResumeEtLesAlertes) {
    appareils_standard();
    auto f = std::make_unique<Fenetre>();
    QLabel resume, alertes, etat;
    f->lbl_resume = &resume;
    f->lbl_alertes = &alertes;
    f->lbl_etat = &etat;
    const std::size_t lignes = f->journal.size();
    f->sortie_nom.reset();
    f->demarrer_audio(true);
    EXPECT_EQ(f->journal.size(), lignes);
    EXPECT_EQ(resume.text(), QStringLiteral("Micro  Micro test\nSortie  —\nCasque  Casque test"));
    EXPECT_EQ(alertes.text(), t("alerte_sortie"));
    EXPECT_EQ(etat.text(), QStringLiteral("● ") + t("arret") + u'\n' + t("err_no_cable"));
}

TEST_F(Appareils, SurPipeWireLaLigneDeDemarrageDitLaLatenceQueMontrentLaPuceEtLaPage) {
    appareils_standard();
    // A stream that joins PipeWire's graph first runs at the period that another program's long
    // one gives the graph; the server settles the stream's own a moment later, before its first
    // block.
    const auto periode = [&](int trames) {
        couche.bloc_serveur = {tam_audio::BlocFlux::Source::pipewire, trames};
        couche.latence = {trames / 48000.0, trames / 48000.0};
    };
    const auto premier_bloc = [&](Fenetre& f, int trames) {
        periode(trames);
        rappels_frais(f);
    };
    const QString lat_2048 = t("audio_demarre", 85);
    const auto lignes = [](const Fenetre& f) {
        const auto m = messages(f);
        return QStringList(m.begin(), m.end()).join(u'|').toStdString();
    };
    periode(2048);
    couche.refus_ouverture = [](const Ouverture& o) -> std::optional<std::string> {
        return o.casque ? std::optional<std::string>("Device unavailable") : std::nullopt;
    };
    auto f = std::make_unique<Fenetre>();
    ASSERT_TRUE(f->moteur->en_marche());
    couche.refus_ouverture = [](const Ouverture&) { return std::optional<std::string>(); };
    premier_bloc(*f, 256);
    ASSERT_TRUE(attendre([&] { return a_ecrit(*f, t("audio_demarre", 10)); })) << lignes(*f);
    // The headset's error still follows the start line.
    EXPECT_EQ(messages(*f)[0], t("err_casque", "Device unavailable"));
    EXPECT_EQ(messages(*f)[1], t("audio_demarre", 10));
    f->maj_ui();
    EXPECT_EQ(f->chip->text(), QStringLiteral("● Audio actif  ·  10 ms"));
    EXPECT_TRUE(f->lbl_etat->text().contains(QStringLiteral("≈ 10 ms"))) << f->lbl_etat->text().toStdString();

    // The block size changed on the settings page: the streams join the graph again.
    periode(2048);
    const int i = f->combo_bloc->findData(512);
    f->combo_bloc->setCurrentIndex(i);
    emit f->combo_bloc->activated(i);
    premier_bloc(*f, 512);
    ASSERT_TRUE(attendre([&] { return a_ecrit(*f, t("audio_demarre", 21)); })) << lignes(*f);
    f->maj_ui();
    EXPECT_EQ(f->chip->text(), QStringLiteral("● Audio actif  ·  21 ms"));
    EXPECT_TRUE(f->lbl_etat->text().contains(QStringLiteral("≈ 21 ms"))) << f->lbl_etat->text().toStdString();
    EXPECT_FALSE(a_ecrit(*f, lat_2048));
}

// The watchdog, tick by tick: (what the test does before the tick, what the tick must do).
class Surveillance : public FixtureFenetre {
protected:
    void SetUp() override {
        appareils_standard();
        f = std::make_unique<Fenetre>();
        ASSERT_TRUE(f->moteur->en_marche());
        f->journal.clear();
    }
    // One tick of the watchdog; true when it opened the streams again.
    bool tic() {
        rappels_frais(*f);
        const std::size_t avant = couche.ouvertures.size();
        f->surveiller_audio();
        return couche.ouvertures.size() != avant;
    }
    tam_tests::FluxFactice& principal() {
        for (auto& fl : couche.flux)
            if (!fl->ouverture.casque && !fl->ferme) return *fl;
        throw std::runtime_error("aucun flux principal ouvert");
    }
    void cable_present(bool oui) {
        couche.refus_ouverture = [oui](const Ouverture& o) -> std::optional<std::string> {
            if (!oui && !o.casque) return "Device unavailable";
            return std::nullopt;
        };
    }

    std::unique_ptr<Fenetre> f;
};

TEST_F(Surveillance, UnFluxQuiSArreteEstRouvertAussitotPuisLAudioRetrouveEstDitUneFois) {
    EXPECT_FALSE(tic());
    principal().actif = false;
    EXPECT_TRUE(tic());
    EXPECT_EQ(messages(*f), std::vector<QString>{t("audio_perdu")});
    EXPECT_TRUE(f->moteur->en_marche());
    EXPECT_FALSE(tic());
    EXPECT_FALSE(tic());
    EXPECT_EQ(messages(*f), (std::vector<QString>{t("audio_retrouve"), t("audio_perdu")}));
}

TEST_F(Surveillance, UnFluxSansRappelDepuisPlusDeDeuxSecondesEstPerdu) {
    f->moteur->dernier_rappel = tam_audio::horloge() - 2.5;
    const std::size_t avant = couche.ouvertures.size();
    f->surveiller_audio();
    EXPECT_GT(couche.ouvertures.size(), avant);
    EXPECT_EQ(messages(*f), std::vector<QString>{t("audio_perdu")});
}

TEST_F(Surveillance, TantQueLAppareilManqueLesReouverturesSuiventUnTicSurDeux) {
    cable_present(false);
    principal().actif = false;
    // Tick by tick after the loss: the loss reopens at once, then every second tick.
    const std::vector<bool> rouvre = {true, false, true, false, true, false};
    for (std::size_t i = 0; i < rouvre.size(); ++i) {
        EXPECT_EQ(tic(), rouvre[i]) << "tic " << i;
        EXPECT_FALSE(f->moteur->en_marche());
    }
    cable_present(true);
    EXPECT_TRUE(tic());  // the 6th tick after the loss reopens, the cable is back
    EXPECT_TRUE(f->moteur->en_marche());
    EXPECT_FALSE(tic());
    EXPECT_FALSE(tic());
    const auto m = messages(*f);
    EXPECT_EQ(std::count(m.begin(), m.end(), t("audio_retrouve")), 1);
    EXPECT_EQ(std::count(m.begin(), m.end(), t("audio_perdu")), 1);
    // Reopening is silent: no start line and no error line.
    EXPECT_EQ(m.size(), 2u);
}

TEST_F(Surveillance, UnCasqueQuiNeRevientPasFaitRouvrirToutToutesLesQuatreSecondes) {
    couche.refus_ouverture = [](const Ouverture& o) -> std::optional<std::string> {
        if (o.casque) return "Device unavailable";
        return std::nullopt;
    };
    principal().actif = false;
    EXPECT_TRUE(tic());
    EXPECT_TRUE(f->moteur->en_marche());  // the main stream runs, the headset is in error
    EXPECT_FALSE(tic());
    EXPECT_TRUE(tic());
    EXPECT_FALSE(tic());
    couche.refus_ouverture = [](const Ouverture&) { return std::nullopt; };
    EXPECT_TRUE(tic());
    EXPECT_FALSE(f->moteur->erreur);
    EXPECT_FALSE(tic());
    EXPECT_EQ(messages(*f).front(), t("audio_retrouve"));
}

TEST_F(Surveillance, UnDemarrageRateAuLancementNEstPasRetente) {
    f.reset();
    couche.refus_ouverture = [](const Ouverture&) { return std::optional<std::string>("Invalid device"); };
    f = std::make_unique<Fenetre>();
    ASSERT_FALSE(f->moteur->en_marche());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(tic()) << i;
}

TEST_F(Surveillance, UnMicroMuetEstSignaleUneFoisEtLAlerteSuitSonEtat) {
    QLabel alertes, etat;
    f->lbl_alertes = &alertes;
    f->lbl_etat = &etat;
    const std::int64_t cinq_secondes = 5 * tam_audio::SAMPLERATE;
    struct Pas {
        std::int64_t silence;
        bool alerte;
        int lignes;  // micro_muet_log lines so far
    };
    const std::vector<Pas> pas = {
        {cinq_secondes, false, 0},      // exactly 5 s is not more than 5 s
        {cinq_secondes + 1, true, 1},
        {cinq_secondes + 96000, true, 1},  // still silent: no second line
        {0, false, 1},                  // sound is back: the warning goes, nothing is logged
        {cinq_secondes + 1, true, 2},   // silent again: logged again
    };
    for (std::size_t i = 0; i < pas.size(); ++i) {
        f->moteur->frames_silence = pas[i].silence;
        tic();
        EXPECT_EQ(alertes.text().contains(t("alerte_micro_muet")), pas[i].alerte) << i;
        const auto m = messages(*f);
        EXPECT_EQ(std::count(m.begin(), m.end(), t("micro_muet_log")), pas[i].lignes) << i;
    }
}

// The devices that the user chose, their stand-ins and what the automatic choices would take.
class AppareilsChoisis : public FixtureFenetre {
protected:
    void appareils() {
        couche.ajouter("Micro intégré", jack, 1, 0);
        couche.ajouter("Micro USB", jack, 1, 0);
        couche.ajouter("CABLE Input", jack, 0, 2);
        couche.ajouter("Haut-parleurs", jack, 0, 2);
        couche.ajouter("Casque USB", jack, 0, 2);
    }
    void choix_enregistres() {
        reglages({{"micro", "Micro USB"}, {"sortie", "CABLE Input"}, {"casque", "Casque USB"}});
    }
    void choix_en_usage(const Fenetre& f) {
        EXPECT_EQ(f.micro_nom, "Micro USB");
        EXPECT_EQ(f.sortie_nom, "CABLE Input");
        EXPECT_EQ(f.casque_nom, "Casque USB");
    }
    void choix_dans_le_fichier() {
        const auto r = fichier_reglages();
        EXPECT_EQ(r["micro"], "Micro USB");
        EXPECT_EQ(r["sortie"], "CABLE Input");
        EXPECT_EQ(r["casque"], "Casque USB");
    }
    // Watchdog ticks, every stream fresh, until one says the audio is back (at most `n`).
    static void tics_jusqu_a_la_reprise(Fenetre& f, int n) {
        for (int i = 0; i < n && !a_ecrit(f, t("audio_retrouve")); ++i) {
            rappels_frais(f);
            f.surveiller_audio();
        }
    }
};

TEST_F(AppareilsChoisis, UnDemarrageSansServeurSonPuisLaFermetureGardentLesAppareilsChoisis) {
    choix_enregistres();
    couche.hotes.clear();  // no sound server: no host API and no device
    {
        auto f = std::make_unique<Fenetre>();
        EXPECT_FALSE(f->micro_nom);
        EXPECT_FALSE(f->moteur->en_marche());
        f->show();
        EXPECT_TRUE(f->close());
    }
    choix_dans_le_fichier();
    // The next start with the server finds them again, not the automatic choices.
    jack = couche.hote_("JACK");
    appareils();
    auto f = std::make_unique<Fenetre>();
    choix_en_usage(*f);
    EXPECT_TRUE(f->moteur->en_marche());
}

TEST_F(AppareilsChoisis, PendantUneCoupureLesRemplacantsNeSontPasEnregistresEtLaRepriseRetrouveLesChoix) {
    choix_enregistres();
    appareils();
    auto f = std::make_unique<Fenetre>();
    choix_en_usage(*f);
    ASSERT_TRUE(f->moteur->en_marche());
    // The server goes and a plain JACK server with its "system" device takes its place.
    const auto avant = couche.peripheriques;
    couche.peripheriques.clear();
    couche.ajouter("system", jack, 2, 2);
    for (auto& fl : couche.flux) fl->actif = false;
    rappels_frais(*f);
    f->surveiller_audio();
    EXPECT_EQ(f->micro_nom, "system");
    EXPECT_EQ(f->casque_nom, "system");
    f->sauver();  // a save meanwhile (a key press, a view change)
    choix_dans_le_fichier();
    // The server comes back: the recovery takes the chosen devices again.
    couche.peripheriques = avant;
    tics_jusqu_a_la_reprise(*f, 5);
    ASSERT_TRUE(a_ecrit(*f, t("audio_retrouve")));
    choix_en_usage(*f);
    f->sauver();
    choix_dans_le_fichier();
}

} // namespace
