// What the soundboard page shows: the view's own list and the grid's list for each kind of view,
// gender filter, search and wheel filter; the six sorts as the sort list applies them (stable, in
// the language's order, full case folding); the search across the whole library; the handlers that
// change one input and refresh; opening the audio folder.
#include "tests/app/fixture_page.h"

#include "app/soundboard/affichage.h"
#include "library/constantes.h"

#include <QSignalSpy>
#include <QUrl>

using tambrel::Affichage;
using tambrel::calculer_affichage;
using tam_config::Reglages;
using tam_i18n::t;
using namespace tam_tests;

namespace {

using Cles = std::vector<std::string>;

class Montres : public FixturePage {
protected:
    // Alpha: common sounds, one in a plain sub-folder, one woman's, one man's; beta: names that an
    // accent alone sorts ("Éclair" with the "e", "zebre" before "Zèbre"); Vide: a category without
    // sounds.
    void SetUp() override {
        for (const char* s : {"Alpha/b.wav", "Alpha/straße.wav", "Alpha/Sub/STRASSE.wav", "Alpha/Femme/f zebre.wav",
                              "Alpha/Femme/g.wav", "Alpha/Homme/h.wav", "beta/Zèbre.wav", "beta/zebre.wav", "beta/Éclair.wav"})
            son(s);
        fs::create_directories(audio() / "Vide");
        cfg["meta"] = {
            {"Alpha/b.wav", {{"favori", true}, {"dernier", 300.0}, {"roue", 5}}},
            {"beta/Éclair.wav", {{"favori", true}, {"dernier", 100.0}, {"roue", 0}}},
            {"Alpha/Femme/f zebre.wav", {{"favori", true}, {"dernier", 200.0}}},
            {"Alpha/Homme/h.wav", {{"roue", 9}}},
        };
        bib = std::make_unique<tam_library::Bibliotheque>(audio(), cfg);
        bib->scanner();
    }

    Reglages cfg = Reglages::object();
    std::unique_ptr<tam_library::Bibliotheque> bib;
};

TEST_F(Montres, LaListeDeLaVueEtCelleDeLaGrillePourChaqueVueRechercheEtGenre) {
    const std::string F(tam_library::FEMME), H(tam_library::HOMME);
    const std::string FAV(tam_library::FAV), REC(tam_library::REC), ROUE(tam_library::ROUE);
    const Cles alpha_h = {"Alpha/b.wav", "Alpha/Homme/h.wav", "Alpha/straße.wav", "Alpha/Sub/STRASSE.wav"};
    const Cles beta = {"beta/Éclair.wav", "beta/zebre.wav", "beta/Zèbre.wav"};
    Cles tout_h = alpha_h;
    tout_h.insert(tout_h.end(), beta.begin(), beta.end());
    struct Cas {
        std::string vue, genre;
        QString recherche;
        std::optional<std::string> filtre;
        Cles liste_vue, montres;
        QString message;
        bool montrer_cat, reordonnable;
    };
    const std::vector<Cas> cas = {
        // Favourites and recent: the other gender's sounds are left out; recent is newest first.
        {FAV, H, {}, {}, {"Alpha/b.wav", "beta/Éclair.wav"}, {"Alpha/b.wav", "beta/Éclair.wav"}, t("vide_fav"), true, false},
        {REC, F, {}, {}, {"Alpha/b.wav", "Alpha/Femme/f zebre.wav", "beta/Éclair.wav"},
         {"Alpha/b.wav", "Alpha/Femme/f zebre.wav", "beta/Éclair.wav"}, t("vide_rec"), true, false},
        // A category: its own sounds for the gender, reorderable, no category line.
        {"Alpha", H, {}, {}, alpha_h, alpha_h, t("vide_cat"), false, true},
        {"Alpha", F, QStringLiteral(" \t "), {},
         {"Alpha/b.wav", "Alpha/Femme/f zebre.wav", "Alpha/Femme/g.wav", "Alpha/straße.wav", "Alpha/Sub/STRASSE.wav"},
         {"Alpha/b.wav", "Alpha/Femme/f zebre.wav", "Alpha/Femme/g.wav", "Alpha/straße.wav", "Alpha/Sub/STRASSE.wav"},
         t("vide_cat"), false, true},
        // A search runs over the whole library ("ß" folds to "ss") while the view keeps its list.
        {"beta", H, QStringLiteral(" STRASSE "), {}, beta, {"Alpha/straße.wav", "Alpha/Sub/STRASSE.wav"},
         t("vide_recherche", "STRASSE"), true, false},
        {"beta", F, QStringLiteral("ZEB alpha"), {}, beta, {"Alpha/Femme/f zebre.wav"}, t("vide_recherche", "ZEB alpha"), true, false},
        {"beta", H, QStringLiteral("ZEB alpha"), {}, beta, {}, t("vide_recherche", "ZEB alpha"), true, false},
        {"Vide", H, {}, {}, {}, {}, t("vide_cat"), false, true},
        {"Ancienne", H, {}, {}, {}, {}, t("vide_cat"), false, false},
        // The wheel: its occupied slots in slot order; every category one after the other; the filter.
        {ROUE, H, {}, {}, {"beta/Éclair.wav", "Alpha/b.wav", "Alpha/Homme/h.wav"}, tout_h, t("vide_roue_sons"), true, false},
        {ROUE, H, {}, std::string("beta"), {"beta/Éclair.wav", "Alpha/b.wav", "Alpha/Homme/h.wav"}, beta, t("vide_roue_sons"), true, false},
        {ROUE, H, QStringLiteral("zeb"), std::string("beta"), {"beta/Éclair.wav", "Alpha/b.wav", "Alpha/Homme/h.wav"},
         {"beta/zebre.wav", "beta/Zèbre.wav"}, t("vide_recherche", "zeb"), true, false},  // accents or not
        {ROUE, H, QStringLiteral("h"), std::string("beta"), {"beta/Éclair.wav", "Alpha/b.wav", "Alpha/Homme/h.wav"}, {},
         t("vide_recherche", "h"), true, false},
    };
    for (const Cas& c : cas) {
        const Affichage a = calculer_affichage(*bib, c.vue, "az", c.genre, c.recherche, c.filtre);
        const std::string nom = c.vue + " " + c.genre + " «" + c.recherche.toStdString() + "»";
        EXPECT_EQ(a.roue, c.vue == ROUE) << nom;
        EXPECT_EQ(cles(a.liste_vue), c.liste_vue) << nom;
        EXPECT_EQ(cles(a.montres), c.montres) << nom;
        EXPECT_EQ(a.message, c.message) << nom;
        EXPECT_EQ(a.montrer_cat, c.montrer_cat) << nom;
        EXPECT_EQ(a.reordonnable, c.reordonnable) << nom;
    }
}

TEST_F(FixturePage, UneBibliothequeVideDitQuElleEstVideSaufDansLaRoue) {
    Reglages cfg = Reglages::object();
    tam_library::Bibliotheque vide(audio(), cfg);
    fs::create_directories(audio());
    vide.scanner();
    for (std::string_view vue : {tam_library::FAV, tam_library::REC, std::string_view("Police")})
        EXPECT_EQ(calculer_affichage(vide, vue, "az", std::string("H"), {}).message, t("vide_biblio")) << vue;
    EXPECT_EQ(calculer_affichage(vide, tam_library::ROUE, "az", std::string("H"), {}).message, t("vide_roue_sons"));
}

TEST_F(FixturePage, UneBibliothequeVideALaPlaceDuDossierDeLUtilisateurNommeCeDossierEtPourquoi) {
    Reglages cfg = Reglages::object();
    const fs::path secours = tmp / "secours";
    fs::create_directories(secours);
    tam_library::Bibliotheque vide(secours, cfg);
    vide.scanner();
    const tam_config::DossierEcarte ecarte{audio(), "Read-only file system"};
    const auto message = [&](std::string_view vue, const QString& recherche = {}) {
        return calculer_affichage(vide, vue, "az", std::string("H"), recherche, std::nullopt, ecarte).message;
    };
    const QString texte = t("vide_dossier_inutilisable", audio(), "Read-only file system", secours);
    for (std::string_view vue : {tam_library::FAV, tam_library::REC, std::string_view("Police")})
        EXPECT_EQ(message(vue), texte) << vue;
    EXPECT_EQ(message(tam_library::ROUE), t("vide_roue_sons"));
    EXPECT_EQ(message("Police", QStringLiteral("x")), t("vide_recherche", "x"));
    // Once the stand-in holds a category, an empty view is only an empty view.
    fs::create_directories(secours / "Police");
    vide.scanner();
    EXPECT_EQ(message("Police"), t("vide_cat"));
}

// Six sounds in one category whose order tells the sorts apart: a pinned one, two names that
// are one once case-folded ("ß" is "ss"; the top-level file is found first), and names that only
// an accent puts apart ("zebre" before "Zèbre").
class Tris : public FixturePage {
protected:
    void SetUp() override {
        for (const char* s : {"Tri/b.wav", "Tri/straße.wav", "Tri/Sub/STRASSE.wav", "Tri/zebre.wav", "Tri/Zèbre.wav",
                              "Tri/Éclair.wav"})
            son(s);
        Reglages cfg = Reglages::object();
        cfg["tri"] = "bizarre";
        cfg["meta"] = {
            {"Tri/b.wav", {{"ajoute", 30.0}, {"utilisations", 2}}},
            {"Tri/straße.wav", {{"ajoute", 10.0}, {"utilisations", 5}, {"ordre", 1}}},
            {"Tri/Sub/STRASSE.wav", {{"ajoute", 20.0}, {"utilisations", 5}}},
            {"Tri/zebre.wav", {{"ajoute", 40.0}, {"ordre", 0}}},
            {"Tri/Zèbre.wav", {{"ajoute", 50.0}, {"utilisations", 2}}},
            {"Tri/Éclair.wav", {{"ajoute", 60.0}, {"utilisations", 1}, {"epingle", true}}},
        };
        ouvrir(cfg);
        f->choisir_vue("Tri");
    }
};

TEST_F(Tris, ChaqueEntreeDeLaListeDesTrisRangeLaGrilleDansSonOrdre) {
    // An unknown stored sort shows "Mon ordre" in the list and keeps its value, sorting by name.
    EXPECT_EQ(f->combo_tri->currentIndex(), 0);
    EXPECT_EQ(f->tri, "bizarre");
    const Cles az = {"Tri/Éclair.wav", "Tri/b.wav", "Tri/straße.wav", "Tri/Sub/STRASSE.wav", "Tri/zebre.wav", "Tri/Zèbre.wav"};
    EXPECT_EQ(montres(), az);

    const std::vector<std::pair<std::string, Cles>> cas = {
        {"perso", {"Tri/Éclair.wav", "Tri/zebre.wav", "Tri/straße.wav", "Tri/b.wav", "Tri/Sub/STRASSE.wav", "Tri/Zèbre.wav"}},
        {"az", az},
        {"za", {"Tri/Éclair.wav", "Tri/Zèbre.wav", "Tri/zebre.wav", "Tri/straße.wav", "Tri/Sub/STRASSE.wav", "Tri/b.wav"}},
        {"recent", {"Tri/Éclair.wav", "Tri/Zèbre.wav", "Tri/zebre.wav", "Tri/b.wav", "Tri/Sub/STRASSE.wav", "Tri/straße.wav"}},
        {"ancien", {"Tri/Éclair.wav", "Tri/straße.wav", "Tri/Sub/STRASSE.wav", "Tri/b.wav", "Tri/zebre.wav", "Tri/Zèbre.wav"}},
        {"utilises", {"Tri/Éclair.wav", "Tri/straße.wav", "Tri/Sub/STRASSE.wav", "Tri/b.wav", "Tri/Zèbre.wav", "Tri/zebre.wav"}},
    };
    ASSERT_EQ(f->combo_tri->count(), static_cast<int>(cas.size()));
    for (int i = 0; i < f->combo_tri->count(); ++i) {
        EXPECT_EQ(f->combo_tri->itemData(i).toString().toStdString(), cas[i].first);
        f->timer_save->stop();
        f->combo_tri->setCurrentIndex(i);
        emit f->combo_tri->activated(i);
        EXPECT_EQ(f->tri, cas[i].first);
        EXPECT_EQ(f->cfg["tri"], cas[i].first);
        EXPECT_TRUE(f->timer_save->isActive()) << cas[i].first;
        EXPECT_EQ(montres(), cas[i].second) << cas[i].first;
        EXPECT_EQ(cles(f->liste_vue), cas[i].second) << cas[i].first;
    }
}

TEST_F(Montres, UneRechercheTapeeCouvreLaBibliothequeEtChoisirUneVueLaVideSansRelancer) {
    ouvrir(cfg);
    f->choisir_vue("beta");
    const Cles beta = {"beta/Éclair.wav", "beta/zebre.wav", "beta/Zèbre.wav"};
    EXPECT_EQ(cles(f->liste_vue), beta);
    EXPECT_TRUE(f->grille->reordonnable);

    f->champ_recherche->setText(QStringLiteral("straSSE"));
    EXPECT_EQ(f->recherche, QStringLiteral("straSSE"));
    EXPECT_EQ(montres(), (Cles{"Alpha/straße.wav", "Alpha/Sub/STRASSE.wav"}));
    EXPECT_TRUE(f->grille->montrer_cat());
    EXPECT_FALSE(f->grille->reordonnable);
    EXPECT_EQ(cles(f->liste_vue), beta) << "hotkeys still play from the view's own list";

    // A tab click empties the field without its handler running a second refresh.
    QSignalSpy changes(f->champ_recherche, &QLineEdit::textChanged);
    f->boutons_onglets.at("Alpha")->click();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(f->champ_recherche->text().isEmpty());
    EXPECT_TRUE(f->recherche.isEmpty());
    EXPECT_EQ(f->vue, std::string("Alpha"));
    EXPECT_EQ(f->cfg["vue"], "Alpha");
    EXPECT_EQ(montres(), (Cles{"Alpha/b.wav", "Alpha/Homme/h.wav", "Alpha/straße.wav", "Alpha/Sub/STRASSE.wav"}));
    EXPECT_FALSE(f->timer_save->isActive()) << "a view change is saved with the next save, not on its own";
}

TEST_F(Montres, LeGenreChoisiRefiltreOngletsEtGrilleEtSeSauveUneFois) {
    ouvrir(cfg);
    f->choisir_vue("Alpha");
    EXPECT_TRUE(f->boutons_genre.at("H")->isChecked());
    EXPECT_EQ(f->boutons_onglets.at("Alpha")->text(), QStringLiteral(" Alpha  ·  4"));

    f->boutons_genre.at("F")->click();
    EXPECT_EQ(f->genre, std::string("F"));
    EXPECT_EQ(f->cfg["genre"], "F");
    EXPECT_TRUE(f->boutons_genre.at("F")->isChecked());
    EXPECT_FALSE(f->boutons_genre.at("H")->isChecked());
    EXPECT_EQ(f->boutons_onglets.at("Alpha")->text(), QStringLiteral(" Alpha  ·  5"));
    EXPECT_EQ(montres(), (Cles{"Alpha/b.wav", "Alpha/Femme/f zebre.wav", "Alpha/Femme/g.wav", "Alpha/straße.wav",
                               "Alpha/Sub/STRASSE.wav"}));
    EXPECT_EQ(lignes(t("genre_log", t("genre_f"))), 1);
    EXPECT_TRUE(f->timer_save->isActive());

    // The toggle already checked, or a code that is no gender: nothing more.
    f->timer_save->stop();
    f->boutons_genre.at("F")->click();
    f->choisir_genre("X");
    EXPECT_EQ(f->genre, std::string("F"));
    EXPECT_EQ(lignes(t("genre_log", t("genre_f"))), 1);
    EXPECT_FALSE(f->timer_save->isActive());
    EXPECT_TRUE(f->boutons_genre.at("F")->isChecked());
}

TEST_F(Montres, LeDossierAudioSOuvreAuBureauEtUnDossierAbsentNeDonneQuUneLigne) {
    ouvrir(cfg);
    FauxProgrammes ouvreur;
    const QString dossier = QString::fromStdString(audio().string());
    EXPECT_EQ(f->btn_dossier->toolTip(), t("ouvrir_audio") + u'\n' + dossier);
    f->btn_dossier->click();
    EXPECT_EQ(chemins_ouverts(ouvreur, 1), std::vector<QString>{dossier});

    fs::remove_all(audio());
    const std::size_t avant = f->journal.size();
    f->btn_dossier->click();
    ASSERT_EQ(f->journal.size(), avant + 1);
    EXPECT_TRUE(messages(*f).front().startsWith(QStringLiteral("⚠ "))) << messages(*f).front().toStdString();
    EXPECT_FALSE(fs::exists(audio())) << "opening the folder never makes it";
    // The folder made again opens next: nothing was opened while it was missing.
    fs::create_directories(audio());
    f->btn_dossier->click();
    EXPECT_EQ(chemins_ouverts(ouvreur, 2), (std::vector<QString>{dossier, dossier}));
}

} // namespace
