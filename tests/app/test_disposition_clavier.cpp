// The global keys when the keyboard layout is not the one they were chosen on, or arrives after
// the start (a desktop that applies it late): the keys that could not be hooked are hooked once
// the service announces a new layout; the default wheel key "²" on a layout without it opens from
// the key in its place (left of 1), named in every text, with nothing written into the settings;
// a wheel key that cannot be hooked at all is said in the wheel view and on the settings card.
#include "tests/app/clavier_roue.h"
#include "tests/app/fixture_fenetre.h"

#include "widgets/etat.h"

#include <QLabel>
#include <QPushButton>

using tambrel::Fenetre;
using tam_i18n::t;
using namespace tam_tests;

namespace {

class Disposition : public FixtureFenetre {
protected:
    Disposition() {
        appareils_standard();
        son("POLICE/Sirene.ogg");
        tambrel::keyboard = &kb;
    }
    ~Disposition() override {
        if (f) f->close();
    }

    void construire(const tam_config::Reglages& cfg = tam_config::Reglages::object()) {
        reglages(cfg);
        f = std::make_unique<Fenetre>();
        for (const auto& s : f->bib->sons) s->roue.reset();
        f->bib->placer_roue(f->bib->sons.trouver("POLICE/Sirene.ogg"), 0);
        f->jouer_roue = [](const tam_library::PtrSon&) {};
    }

    // The service announces a new layout; the window hooks again once the burst is over.
    void changer(std::set<std::string> inconnues, std::string gauche) {
        kb.changer_disposition(std::move(inconnues), std::move(gauche));
        kb.changer_disposition(kb.inconnues, kb.gauche_du_1);
        patienter(400);
    }

    // The main keys hooked for the wheel (press and release).
    std::vector<std::pair<std::string, bool>> crochets_roue() {
        std::vector<std::pair<std::string, bool>> v;
        const auto en_place = kb.crochets();
        for (const auto h : f->_crochets_roue)
            if (en_place.contains(h)) v.push_back(en_place.at(h));
        return v;
    }
    bool crochete(const std::string& nom) {
        for (const auto& [h, c] : kb.crochets())
            if (c.first == nom) return true;
        return false;
    }

    // The wheel view's help line, its key button, the settings page's key button and the card's
    // warning, as the user reads them.
    struct Textes {
        QString aide, bouton_vue, bouton_reglages, alerte;
        bool alerte_visible = false;
    };
    Textes textes() {
        Textes x;
        x.aide = f->lbl_aide_roue->text();
        x.bouton_vue = f->btn_roue_editeur->text();
        x.bouton_reglages = f->btn_roue->text();
        x.alerte = f->lbl_roue_absente->text();
        x.alerte_visible = !f->lbl_roue_absente->isHidden();
        return x;
    }

    ClavierRoue kb;
    std::unique_ptr<Fenetre> f;
};

} // namespace

TEST_F(Disposition, SansDeuxLaToucheAGaucheDu1OuvreLaRoueEtLesTextesLaNomment) {
    // A US layout: no "²"; the key left of 1 types "`".
    kb.inconnues = {"²"};
    kb.gauche_du_1 = "`";
    construire();
    using Crochets = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(crochets_roue(), (Crochets{{"`", true}, {"`", false}}));
    EXPECT_FALSE(a_ecrit(*f, t("roue_touche_absente", "²")));
    Textes x = textes();
    EXPECT_TRUE(x.aide.contains(QStringLiteral("&nbsp;`&nbsp;"))) << x.aide.toStdString();
    EXPECT_EQ(x.bouton_vue, QStringLiteral(" ") + t("roue_touche_btn", "`"));
    EXPECT_EQ(x.bouton_reglages, t("nav_touche", "`"));
    EXPECT_FALSE(x.alerte_visible);

    kb.tenir("`");
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->roue_ouverte);
    kb.lacher("`");
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->roue_ouverte);
    // The settings keep the default: nothing was chosen.
    f->sauver();
    EXPECT_EQ(fichier_reglages()["roue_touche"], "²");

    // The French layout arrives: "²" itself is hooked, and named again.
    changer({}, "²");
    EXPECT_EQ(crochets_roue(), (Crochets{{"²", true}, {"²", false}}));
    EXPECT_FALSE(crochete("`"));
    EXPECT_EQ(textes().bouton_reglages, t("nav_touche", "²"));
    // And back to the US one.
    changer({"²"}, "`");
    EXPECT_EQ(crochets_roue(), (Crochets{{"`", true}, {"`", false}}));
    f->sauver();
    EXPECT_EQ(fichier_reglages()["roue_touche"], "²");
}

TEST_F(Disposition, UneToucheDeRoueChoisieNEstJamaisRemplacee) {
    // "ù" chosen on a French layout, the keyboard now a US one: the key left of 1 is not used
    // for a key the user chose; the interface says that this one does not exist here.
    kb.inconnues = {"ù"};
    kb.gauche_du_1 = "`";
    construire({{"roue_touche", "ù"}});
    EXPECT_TRUE(crochets_roue().empty());
    EXPECT_FALSE(crochete("`"));
    const Textes x = textes();
    EXPECT_EQ(x.aide, t("roue_aide_absente", "Ù"));
    EXPECT_TRUE(x.alerte_visible);
    EXPECT_EQ(x.alerte, t("roue_touche_absente_reg", "Ù"));
    EXPECT_EQ(x.bouton_reglages, t("nav_touche", "Ù"));
}

TEST_F(Disposition, UneToucheDeRoueImpossibleLeDitPuisFonctionneQuandLaDispositionArrive) {
    for (const char* langue : {"fr", "en"}) {
        SCOPED_TRACE(langue);
        tam_i18n::set_langue(langue);
        // No "²" and no key left of 1 (a keyboard without that key).
        kb.changer_disposition({"²"}, "");
        construire({{"langue", langue}});
        ASSERT_TRUE(crochets_roue().empty());
        Textes x = textes();
        EXPECT_EQ(x.aide, t("roue_aide_absente", "²"));
        EXPECT_TRUE(x.alerte_visible);
        EXPECT_EQ(x.alerte, t("roue_touche_absente_reg", "²"));
        const auto dites = [&] {
            const auto m = messages(*f);
            return std::count(m.begin(), m.end(), t("roue_touche_absente", "²"));
        };
        EXPECT_EQ(dites(), 1);
        // Another layout without it: said once only.
        changer({"²"}, "");
        EXPECT_EQ(dites(), 1);

        changer({}, "²");
        EXPECT_FALSE(crochets_roue().empty());
        x = textes();
        EXPECT_FALSE(x.alerte_visible);
        EXPECT_TRUE(x.aide.contains(QStringLiteral("&nbsp;²&nbsp;"))) << x.aide.toStdString();
        f->close();
        f.reset();
    }
    tam_i18n::set_langue("fr");
}

TEST_F(Disposition, LesRaccourcisDesSonsEtDeNavigationImpossiblesAuDepartSontCrochetesEnsuite) {
    tam_config::Reglages cfg = {{"nav_suivant", "ctrl+f9"}, {"nav_precedent", "f10"}};
    cfg["meta"]["POLICE/Sirene.ogg"]["touche"] = "alt+ù";
    // The layout the desktop applies late knows "ù" and "f9"; the one at the start does not.
    kb.inconnues = {"ù", "f9"};
    testing::internal::CaptureStdout();
    construire(cfg);
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(crochete("ù"));
    EXPECT_FALSE(crochete("f9"));
    EXPECT_TRUE(crochete("f10"));
    changer({}, "²");
    EXPECT_TRUE(crochete("ù"));
    EXPECT_TRUE(crochete("f9"));
    EXPECT_TRUE(crochete("f10"));
    // The wheel key, hooked from the start, keeps its hooks.
    EXPECT_EQ(crochets_roue().size(), 2u);
}

TEST_F(Disposition, UneFenetreDetruiteNEntendPlusLesChangementsDeDisposition) {
    // Closed or only destroyed, the window is no longer the service's follower: an announcement
    // reaches nothing that is gone (the sanitizer would see it).
    for (const bool fermer : {true, false}) {
        construire();
        if (fermer) f->close();
        f.reset();
        kb.changer_disposition({}, "²");
        patienter(300);
    }
}
