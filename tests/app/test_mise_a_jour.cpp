// The update prompts, with the window's checker scripted through its signals: the offer of a newer
// version (download, later, skip, Escape), a skipped version for the automatic checks only, and
// the answers to a manual check (newer, none, not configured, failed), everything that came from
// the network shown as plain text.
#include "tests/app/fixture_fenetre.h"
#include "tests/app/modaux.h"


using tambrel::Fenetre;
using tam_i18n::t;
using tam_maj::InfosMaj;
using namespace tam_tests;

namespace {

class MiseAJour : public FixtureFenetre {
protected:
    // Runs `action` with one box expected: its content, after `reponse` closed it.
    Boite avec_boite(const std::function<void()>& action, const std::function<void(QWidget*)>& reponse) {
        ScriptModaux script;
        Boite vue;
        script.puis([&](QWidget* w) {
            vue = lire_boite(w);
            reponse(w);
        });
        action();
        EXPECT_EQ(script.repondus(), 1);
        return vue;
    }
    // Runs `action` and answers whatever box it opens; true when one opened.
    static bool ouvre_une_boite(const std::function<void()>& action) {
        ScriptModaux script;
        script.puis([](QWidget* w) { w->close(); });
        action();
        return script.repondus() == 1;
    }
    static std::function<void(QWidget*)> bouton(const char* cle) {
        return [cle](QWidget* w) { cliquer(w, t(cle)); };
    }
    const InfosMaj offre{QStringLiteral("1.1.0<b>"), QStringLiteral("https://exemple.org/Tambrel-1.1.0.run"),
                         QStringLiteral("Nouveautés <i>pas</i> du HTML\n& plus")};
};

TEST_F(MiseAJour, LOffreMontreLaVersionEchappeeEtLesNotesEnTexteSimple) {
    Fenetre f;
    const Boite b = avec_boite([&] { emit f.maj->trouvee(offre); }, bouton("maj_plus_tard"));
    EXPECT_EQ(b.titre, t("maj_titre"));
    EXPECT_EQ(b.icone, QMessageBox::Information);
    EXPECT_EQ(b.format, Qt::RichText);
    EXPECT_EQ(b.texte, "<b style='font-size:15px'>" + t("maj_texte", "1.1.0&lt;b&gt;", "1.0.1") + "</b>");
    EXPECT_EQ(b.informatif, offre.notes);
    EXPECT_EQ(b.format_informatif, Qt::PlainText);
    EXPECT_TRUE(b.boutons.contains(t("maj_telecharger")));
    EXPECT_TRUE(b.boutons.contains(t("maj_plus_tard")));
    EXPECT_TRUE(b.boutons.contains(t("maj_ignorer")));
    EXPECT_FALSE(f.cfg.contains("maj_ignoree"));

    // Without notes there is no informative text.
    InfosMaj sans_notes = offre;
    sans_notes.notes.clear();
    EXPECT_TRUE(avec_boite([&] { f.proposer_mise_a_jour(sans_notes); }, bouton("maj_plus_tard")).informatif.isEmpty());
}

TEST_F(MiseAJour, TelechargerOuvreLAdresseHttpsEtRienDAutre) {
    FauxProgrammes navigateur;
    const std::string adresse = offre.url.toStdString();
    Fenetre f;
    avec_boite([&] { f.proposer_mise_a_jour(offre); }, bouton("maj_telecharger"));
    EXPECT_EQ(navigateur.adresses(1), std::vector<std::string>{adresse});
    EXPECT_FALSE(f.cfg.contains("maj_ignoree"));
    // Escape is "later"; an address that is not https with a host never reaches the browser.
    avec_boite([&] { f.proposer_mise_a_jour(offre); }, [](QWidget* w) { echap(w); });
    InfosMaj sans_hote = offre;
    sans_hote.url = QStringLiteral("https:///chemin");
    avec_boite([&] { f.proposer_mise_a_jour(sans_hote); }, bouton("maj_telecharger"));
    EXPECT_FALSE(f.cfg.contains("maj_ignoree"));
    // The next download is the next address opened: none was opened in between.
    avec_boite([&] { f.proposer_mise_a_jour(offre); }, bouton("maj_telecharger"));
    EXPECT_EQ(navigateur.adresses(2), (std::vector<std::string>{adresse, adresse}));

    // Without the desktop's opener, one line says so.
    navigateur.retirer("xdg-open");
    Variable seul_chemin("PATH", navigateur.bin().string());
    f.journal.clear();
    avec_boite([&] { f.proposer_mise_a_jour(offre); }, bouton("maj_telecharger"));
    EXPECT_EQ(messages(f), std::vector<QString>{QStringLiteral("⚠ ") + offre.url + QStringLiteral(" : ") +
                                                 t("ouvrir_aucun_programme")});
}

TEST_F(MiseAJour, UneVersionIgnoreeNeRevientQuAUneVerificationDemandee) {
    Fenetre f;
    avec_boite([&] { f.proposer_mise_a_jour(offre); }, bouton("maj_ignorer"));
    EXPECT_EQ(f.cfg["maj_ignoree"], offre.version.toStdString());
    EXPECT_TRUE(f.timer_save->isActive());
    // The automatic check stays silent for that version text, not for another one.
    EXPECT_FALSE(ouvre_une_boite([&] { emit f.maj->trouvee(offre); }));
    InfosMaj autre = offre;
    autre.version = QStringLiteral("1.1.0<b>.0");
    EXPECT_TRUE(ouvre_une_boite([&] { emit f.maj->trouvee(autre); }));
    // A manual check shows it, and "later" there leaves it skipped.
    avec_boite([&] { emit f.maj->resultat(offre, QString()); }, bouton("maj_plus_tard"));
    EXPECT_EQ(f.cfg["maj_ignoree"], offre.version.toStdString());
    EXPECT_FALSE(ouvre_une_boite([&] { f.proposer_mise_a_jour(offre, false); }));
}

TEST_F(MiseAJour, LesReponsesAUneVerificationDemandee) {
    Fenetre f;
    ASSERT_TRUE(f.maj->url.isEmpty());
    EXPECT_EQ(f.maj->version, "1.0.1");
    // No address: the log line first, then at once the box.
    const Boite pas_configure = avec_boite([&] { f.verifier_maj_manuel(); }, [](QWidget* w) { w->close(); });
    EXPECT_EQ(messages(f).front(), t("maj_verif_cours"));
    EXPECT_EQ(pas_configure.texte, t("maj_pas_configure", "1.0.1"));
    EXPECT_EQ(pas_configure.titre, "Tambrel");
    EXPECT_EQ(pas_configure.icone, QMessageBox::Information);

    const QString erreur = QStringLiteral("HTTP 502 <b>Bad</b> &amp; gateway");
    const Boite echec = avec_boite([&] { emit f.maj->resultat(std::nullopt, erreur); }, [](QWidget* w) { w->close(); });
    EXPECT_EQ(echec.texte, t("maj_erreur", erreur));
    EXPECT_EQ(echec.format, Qt::PlainText);
    EXPECT_EQ(echec.icone, QMessageBox::Information);

    const Boite a_jour = avec_boite([&] { emit f.maj->resultat(std::nullopt, QString()); }, [](QWidget* w) { w->close(); });
    EXPECT_EQ(a_jour.texte, t("maj_a_jour", "1.0.1"));

    const Boite nouvelle = avec_boite([&] { emit f.maj->resultat(offre, QString()); }, bouton("maj_plus_tard"));
    EXPECT_EQ(nouvelle.titre, t("maj_titre"));
}

} // namespace
