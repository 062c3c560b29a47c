// The automatic icon: the logo first, then the keywords on the name, then on the category, else the
// stable default of the category.
#include "dossier_logos.h"

#include "icons/icone_auto.h"
#include "icons/table.h"

#include <set>

using namespace tam_icons;

namespace {

QString u8(const char* texte) { return QString::fromUtf8(texte); }

} // namespace

TEST_F(DossierLogos, LesMotsClesDuNomPuisDeLaCategorie) {
    const struct {
        const char* categorie;
        const char* nom;
        const char* icone;
    } cas[] = {
        {"Divers", "Clé de voiture", "cle"},  // row 6 before row 48
        {"Divers", "cles", "cle"},
        {"Divers", "bande", "bandage"},       // "bande " at the end of the text
        {"Divers", "bandes", "gang"},         // "bande" with nothing after it
        {"Divers", "2sirene", "sirene"},      // a digit before the keyword allows it
        {"Divers", "chargeur", "munition"},
        {"Divers", "recharge", "munition"},
        {"Divers", "alarme", "alerte"},
        {"Divers", "alarm", "sirene"},
        {"Divers", "ALERTE", "sirene"},
        {"Divers", "haut-parleur", "megaphone"},
        {"Divers", "Cœur", "coeur"},
        {"Divers", "coeur", "coeur"},
        {"Divers", "pompier_sirene", "sirene"},  // "_" is a blank, so the keyword follows a non-letter
        {"Divers", "Bouteille de bière", "boisson"},
        {"Radio", "xyz", "radio"},            // the name matches nothing, the category does
        {"Police", "", "officier"},
        {"EMS", "", "ems"},
        {"Divers", "", "musique"},            // the stable default: index 5
        {"", "", "police"},                   // _stable("") is 0
        {"", "xyz", "police"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(icone_auto(u8(c.categorie), u8(c.nom)), c.icone) << c.categorie << " / " << c.nom;
    }
}

TEST_F(DossierLogos, UnMotPrecedeDUneLettreNeComptePas) {
    // "problems" holds "ems" after a letter; "clean" holds "cle" without the blank after it.
    EXPECT_EQ(icone_auto("", "problems"), "police");
    EXPECT_EQ(icone_auto("", "clean"), "police");
    EXPECT_EQ(icone_auto("", u8("éclair")), "eclair");
    EXPECT_EQ(icone_auto("", u8("xéclair")), "police");
}

TEST_F(DossierLogos, LeDefautEstStableEtToujoursUnNomOffert) {
    for (const char* categorie : {"Divers", "Zzz", "Quelque chose", "123"}) {
        const QString icone = icone_auto(categorie);
        EXPECT_EQ(icone, icone_auto(categorie));
        EXPECT_EQ(icone, icone_auto(QString::fromUtf8(categorie).toUpper()));
    }
    const QStringList& choix = ICONES_CHOIX();
    for (const LigneMots& ligne : MOTS_ICONES()) EXPECT_TRUE(choix.contains(ligne.icone)) << ligne.icone;
    for (const char* defaut : _AUTO_DEFAUT) EXPECT_TRUE(choix.contains(defaut)) << defaut;
    std::size_t mots = 0;
    for (const LigneMots& ligne : MOTS_ICONES()) mots += ligne.mots.size();
    EXPECT_EQ(MOTS_ICONES().size(), 52u);
    EXPECT_EQ(mots, 263u);
    for (const Motif& m : _MOTIFS()) {
        for (const QRegularExpression& r : m.motifs) EXPECT_TRUE(r.isValid()) << r.pattern().toStdString();
    }
}

TEST_F(DossierLogos, LeLogoPasseDevantLesMotsCles) {
    image(programme / "logos_police" / "sirene.png");
    image(programme / "logos_police" / "categorie.png");
    // The sound's own logo first.
    EXPECT_EQ(icone_auto("Police", u8("Sirène")), "img:logos_police/sirene.png");
    // A sound without a logo of its own never takes the category's image.
    EXPECT_EQ(icone_auto("Police", "radio"), "radio");
    EXPECT_EQ(icone_auto("Police", "xyz"), "officier");
    // The category alone gets its image.
    EXPECT_EQ(icone_auto("Police"), "img:logos_police/categorie.png");
    // The sub-folders are handed to the logo look-up.
    image(programme / "logos_police" / "femme_radio.png");
    _INDEX_LOGOS().t = 0.0;
    EXPECT_EQ(icone_auto("Police", "radio", {"Femme"}), "img:logos_police/femme_radio.png");
}
