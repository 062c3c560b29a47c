// The watchdog and the status when the sound itself is in doubt, on a stream layer of the test's
// own: a sound server that does not answer yet, a chosen device that comes back while a stand-in
// plays in its place, and a microphone that holds the main stream still.
#include "tests/app/fixture_fenetre.h"
#include "tests/audio/outils_audio.h"

#include <QLabel>
#include <QPushButton>

using tambrel::Fenetre;
using tam_i18n::t;
using namespace tam_tests;
using Nom = std::optional<std::string>;

namespace {

class FixtureAudio : public FixtureFenetre {
protected:
    // A window whose watchdog ticks only when the test says.
    static std::unique_ptr<Fenetre> fenetre() {
        auto f = std::make_unique<Fenetre>();
        if (f->timer_surveillance) f->timer_surveillance->stop();
        return f;
    }
    // The labels the settings page and the side panel show.
    void etiquettes(Fenetre& f) {
        f.lbl_alertes = &alertes;
        f.lbl_etat = &etat;
        f.lbl_resume = &resume;
        f.chip = &chip;
        f.maj_alertes();
        f.maj_resume();
        f.dernier_etat_chip.reset();
        f.maj_ui();
    }
    // The main streams opened so far, failed ones included.
    std::vector<Ouverture> principaux() const {
        std::vector<Ouverture> r;
        for (const Ouverture& o : couche.ouvertures)
            if (!o.casque) r.push_back(o);
        return r;
    }
    FluxFactice& principal() {
        for (auto& fl : couche.flux)
            if (!fl->ouverture.casque && !fl->ferme) return *fl;
        throw std::runtime_error("aucun flux principal ouvert");
    }
    // One watchdog tick; the streams' callbacks last ran as `rappels` says (none: not since).
    void tic(Fenetre& f, bool rappels = true) {
        if (rappels) rappels_frais(f);
        f.surveiller_audio();
    }
    void chip_a_jour(Fenetre& f) {
        f.dernier_etat_chip.reset();
        f.maj_ui();
    }

    QLabel alertes, etat, resume;
    QPushButton chip;
};

// ---- No sound server yet (a start at login, before the user's audio is up)

using SansServeur = FixtureAudio;

TEST_F(SansServeur, LaFenetreDitQueLeServeurNeRepondPasEtLeRetrouveSeuleAvecLesAppareilsChoisis) {
    reglages({{"micro", "Micro test"}, {"sortie", "CABLE Input"}, {"casque", "Casque test"}});
    couche.serveur = false;
    dialogues_scriptes();
    auto f = fenetre();
    etiquettes(*f);
    ASSERT_FALSE(f->moteur->en_marche());
    // What the window says: the server, never a missing microphone, a cable that is no cable or
    // an empty headset.
    EXPECT_EQ(alertes.text(), t("alerte_serveur"));
    EXPECT_EQ(etat.text(), QStringLiteral("● ") + t("arret") + u'\n' + t("err_serveur"));
    EXPECT_EQ(resume.text(), t("resume_sans_serveur"));
    EXPECT_TRUE(a_ecrit(*f, t("err_serveur")));
    EXPECT_FALSE(a_ecrit(*f, t("err_no_mic")));
    // The cable cannot be checked without the server: no dialog says that it is missing.
    f->assistant_demarrage();
    EXPECT_EQ(std::count(script.ouverts.begin(), script.ouverts.end(), "cable"), 0);

    // Each tick looks for the server; it comes up at the third look, with the devices.
    int regards = 0;
    couche.relecture = [&] {
        if (++regards < 3) return;
        appareils_standard();
        couche.serveur = true;
        couche.relecture = [] {};
    };
    const int avant = couche.relectures;
    tic(*f);
    tic(*f);
    EXPECT_FALSE(f->moteur->en_marche());
    EXPECT_EQ(couche.relectures, avant + 2);
    tic(*f);
    ASSERT_TRUE(f->moteur->en_marche());
    EXPECT_EQ(f->micro_nom, "Micro test");
    EXPECT_EQ(f->sortie_nom, "CABLE Input");
    EXPECT_EQ(f->casque_nom, "Casque test");
    EXPECT_EQ(couche.ouverts(), 2u);
    EXPECT_TRUE(a_ecrit(*f, t("serveur_trouve")));
    EXPECT_TRUE(a_ecrit(*f, t("audio_demarre", 30)));
    EXPECT_EQ(alertes.text(), t("ok_config"));
    EXPECT_EQ(resume.text(), QStringLiteral("Micro  Micro test\nSortie  CABLE Input\nCasque  Casque test"));
}

TEST_F(SansServeur, LaVerificationDuCableAttendLeServeurEtSeFaitUneFoisQuIlRepond) {
    couche.serveur = false;
    dialogues_scriptes();
    auto f = fenetre();
    f->assistant_demarrage();
    EXPECT_EQ(script.ouverts, std::vector<std::string>{"ptt"});
    // The server comes up without a cable: now the dialog says so, once.
    couche.relecture = [&] {
        couche.ajouter("Micro test", jack, 1, 0);
        couche.ajouter("Casque test", jack, 0, 2);
        couche.serveur = true;
        couche.relecture = [] {};
    };
    tic(*f);
    patienter(50);
    tic(*f);
    patienter(50);
    EXPECT_EQ(script.ouverts, (std::vector<std::string>{"ptt", "cable"}));
}

// ---- A chosen device that comes back while a stand-in plays in its place

using ChoixRevenus = FixtureAudio;

TEST_F(ChoixRevenus, UnAppareilChoisiQuiApparaitEstRepriseDesQueRienNeJoue) {
    struct Cas {
        const char* role;
        std::string choisi;
        bool entree;
        Nom Fenetre::*en_usage;
    };
    const std::vector<Cas> cas = {
        {"micro", "Micro USB", true, &Fenetre::micro_nom},
        {"sortie", "CABLE-B Input", false, &Fenetre::sortie_nom},
        {"casque", "Casque USB", false, &Fenetre::casque_nom},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.role);
        couche.peripheriques.clear();
        appareils_standard();
        tam_config::Reglages choix = {{"micro", "Micro test"}, {"sortie", "CABLE Input"}, {"casque", "Casque test"}};
        choix[c.role] = c.choisi;
        reglages(choix);
        auto f = fenetre();
        ASSERT_TRUE(f->moteur->en_marche());
        const Nom remplacant = (*f).*c.en_usage;
        ASSERT_NE(remplacant, c.choisi);
        tic(*f);
        EXPECT_EQ((*f).*c.en_usage, remplacant);

        // The device comes (the server tells of a new client); a sound plays meanwhile.
        const int index = couche.ajouter(c.choisi, jack, c.entree ? 1 : 0, c.entree ? 0 : 2);
        ++couche.version;
        f->moteur->jouer(source(), son_constant(48000 * 30, 100, 100));
        tic(*f);
        EXPECT_EQ((*f).*c.en_usage, remplacant) << "la reprise coupe le son qui joue";
        f->moteur->tout_arreter();
        tic(*f);
        EXPECT_EQ((*f).*c.en_usage, c.choisi);
        EXPECT_TRUE(a_ecrit(*f, t("appareil_revenu", c.choisi)));
        ASSERT_TRUE(f->moteur->en_marche());
        const auto& derniers = couche.ouvertures;
        const bool ouvert = std::any_of(derniers.end() - 2, derniers.end(), [&](const Ouverture& o) {
            return c.entree ? o.entree.peripherique == index : o.sortie.peripherique == index;
        });
        EXPECT_TRUE(ouvert);
        // Nothing more to take: the next ticks open nothing.
        const std::size_t ouvertures = couche.ouvertures.size();
        ++couche.version;
        tic(*f);
        tic(*f);
        EXPECT_EQ(couche.ouvertures.size(), ouvertures);
        f.reset();
        couche.flux.clear();
        couche.ouvertures.clear();
    }
}

TEST_F(ChoixRevenus, SansChangementDesAppareilsLesChoixAbsentsNeSontPasRelus) {
    appareils_standard();
    reglages({{"micro", "Micro test"}, {"sortie", "CABLE Input"}, {"casque", "Casque USB"}});
    auto f = fenetre();
    tic(*f);
    const int lectures = couche.relectures;
    for (int i = 0; i < 3; ++i) tic(*f);
    EXPECT_EQ(couche.relectures, lectures);
}

TEST_F(ChoixRevenus, UnReleveSansRetourLaisseLeProchainDemarrageSurLesAppareilsEnUsage) {
    appareils_standard();
    reglages({{"micro", "Micro test"}, {"sortie", "CABLE Input"}, {"casque", "Casque USB"}});
    auto f = fenetre();
    ASSERT_TRUE(f->moteur->en_marche());
    // Another program's device comes first in the server's list: every index moves.
    tam_audio::PeripheriqueAudio autre = couche.peripheriques.front();
    autre.nom = "Micro webcam";
    couche.peripheriques.insert(couche.peripheriques.begin(), autre);
    ++couche.version;
    tic(*f);
    ASSERT_EQ(f->casque_nom, "Casque test");
    // The next start (a block size chosen, say) opens the devices in use, not their old indices.
    f->demarrer_audio(true);
    ASSERT_TRUE(f->moteur->en_marche());
    const auto index = [&](const std::string& nom) {
        for (std::size_t i = 0; i < couche.peripheriques.size(); ++i)
            if (couche.peripheriques[i].nom == nom) return static_cast<int>(i);
        return -1;
    };
    const Ouverture principal = principaux().back();
    EXPECT_EQ(principal.entree.peripherique, index("Micro test"));
    EXPECT_EQ(principal.sortie.peripherique, index("CABLE Input"));
    EXPECT_EQ(couche.ouvertures.back().sortie.peripherique, index("Casque test"));
}

// ---- A microphone that holds the main stream still

class MicroBloque : public FixtureAudio {
protected:
    void SetUp() override {
        appareils_standard();
        f = fenetre();
        ASSERT_TRUE(f->moteur->en_marche());
        etiquettes(*f);
        f->journal.clear();
    }
    // The stream's blocks stopped coming 2.5 s ago (or never came since its start).
    void sans_rappels() { f->moteur->dernier_rappel = tam_audio::horloge() - 2.5; }
    // Ticks until the watchdog tries the microphone again (at most `n`); true when it did.
    bool jusqu_a_l_essai(int n) {
        for (int i = 0; i < n; ++i) {
            const bool avant = principal().micro_relie;
            const std::size_t ouvertures = couche.ouvertures.size();
            tic(*f);
            if (principal().micro_relie != avant || couche.ouvertures.size() != ouvertures) return true;
        }
        return false;
    }
    void mettre_a_l_ecart() {
        sans_rappels();
        tic(*f, false);  // the loss: opened again as it was
        ASSERT_EQ(principaux().back().entree.canaux, 1);
        sans_rappels();
        tic(*f, false);  // still no block: opened without the microphone
        ASSERT_EQ(principaux().back().entree.canaux, 0);
        EXPECT_FALSE(principal().micro_relie);
        chip_a_jour(*f);
        EXPECT_EQ(chip.text(), QStringLiteral("● ") + t("audio_bloque"));
        EXPECT_EQ(etat.text(), QStringLiteral("● ") + t("audio_bloque") + u'\n' + t("err_bloque"));
        tic(*f);  // its blocks come: the microphone was what held it
    }

    std::unique_ptr<Fenetre> f;
};

TEST_F(MicroBloque, LeCableTourneSansLeMicroEtLaFenetreDitLequelBloque) {
    mettre_a_l_ecart();
    EXPECT_TRUE(f->moteur->en_marche());
    EXPECT_TRUE(f->moteur->micro_ecarte);
    const auto m = messages(*f);
    EXPECT_EQ(std::count(m.begin(), m.end(), t("audio_perdu")), 1);
    EXPECT_TRUE(a_ecrit(*f, t("micro_bloque_log", "Micro test")));
    EXPECT_FALSE(a_ecrit(*f, t("audio_retrouve")));
    EXPECT_TRUE(alertes.text().contains(t("alerte_micro_bloque", "Micro test")));
    // The zeros of a microphone left out are no silent microphone.
    f->moteur->frames_silence = 10 * tam_audio::SAMPLERATE;
    EXPECT_FALSE(f->moteur->micro_silencieux());
    chip_a_jour(*f);
    EXPECT_TRUE(chip.text().startsWith(QStringLiteral("● ") + t("actif")));
}

TEST_F(MicroBloque, LeMicroEstReessayeQuandRienNeJoueEtRepritQuandSesBlocsViennent) {
    mettre_a_l_ecart();
    const std::size_t ouvertures = couche.ouvertures.size();
    // While a sound plays, the microphone is not tried.
    f->moteur->jouer(source(), son_constant(48000 * 30, 100, 100));
    EXPECT_FALSE(jusqu_a_l_essai(4));
    f->moteur->tout_arreter();
    // Tried while it still holds the stream: left out again, the stream never opened again.
    ASSERT_TRUE(jusqu_a_l_essai(2));
    EXPECT_TRUE(principal().micro_relie);
    patienter(900);
    EXPECT_FALSE(principal().micro_relie);
    EXPECT_TRUE(f->moteur->micro_ecarte);
    EXPECT_EQ(couche.ouvertures.size(), ouvertures);
    // Tried once it answers: it stays.
    ASSERT_TRUE(jusqu_a_l_essai(2));
    EXPECT_TRUE(principal().micro_relie);
    EXPECT_TRUE(attendre([&] {
        rappels_frais(*f);
        return !f->_micro_bloque.has_value();
    }));
    EXPECT_TRUE(principal().micro_relie);
    EXPECT_FALSE(f->moteur->micro_ecarte);
    EXPECT_TRUE(a_ecrit(*f, t("micro_debloque_log", "Micro test")));
    EXPECT_FALSE(alertes.text().contains(t("alerte_micro_bloque", "Micro test")));
    EXPECT_EQ(couche.ouvertures.size(), ouvertures);
}

TEST_F(MicroBloque, UneCoucheQuiNeRelieRienRouvreLeFluxPourEssayerLeMicro) {
    couche.micro_reliable = false;
    mettre_a_l_ecart();
    ASSERT_TRUE(jusqu_a_l_essai(2));
    EXPECT_EQ(principaux().back().entree.canaux, 1);
    patienter(900);
    EXPECT_EQ(principaux().back().entree.canaux, 0);
    EXPECT_TRUE(f->_micro_bloque.has_value());
}

TEST_F(MicroBloque, SansLeMicroNonPlusLeFluxResteBloqueEtLesEssaisAlternent) {
    sans_rappels();
    tic(*f, false);
    std::vector<int> canaux;
    for (int i = 0; i < 4; ++i) {
        sans_rappels();
        tic(*f, false);
        canaux.push_back(principaux().back().entree.canaux);
    }
    EXPECT_EQ(canaux, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_FALSE(f->_micro_bloque.has_value());
    chip_a_jour(*f);
    EXPECT_EQ(chip.text(), QStringLiteral("● ") + t("audio_bloque"));
}

} // namespace
