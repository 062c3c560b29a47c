// The automatic icon choice and its keyword table (see icone_auto.h).
#include "icons/icone_auto.h"

#include "icons/logos.h"
#include "icons/simplifier.h"

namespace tam_icons {

// Row order decides between overlapping keywords, because the first matching row wins. "bombe de"
// must stay above "bomb" for a spray can not to become an explosion, and "alarme" (alerte) comes
// before "alarm" (sirene), which would match it too. A keyword also matches longer words that
// begin with it, hence the trailing blank on short ones: "tir " leaves "tirelire" alone.
const std::vector<LigneMots>& MOTS_ICONES() {
    static const std::vector<LigneMots> lignes = {
        {{"menotte", "handcuff", "cuff", "arrest", "interpel"}, "menottes"},
        {{"fouill", "palpation", "frisk"}, "fouille"},
        {{"sifl", "siffl", "whistle"}, "sifflet"},
        {{"charg", "recharg", "reload", "munition", "ammo", "balle", "magazine"}, "munition"},
        {{"couteau", "knife", "lame", "machette"}, "couteau"},
        {{"cle ", "cles ", "clef ", "clefs ", "porte cle", "keyfob", "car key"}, "cle"},
        {{"sac ", "sacs ", "sacoche", "bag ", "valise", "backpack", "coffre"}, "sac"},
        {{"bandage", "pansement", "bande "}, "bandage"},
        {{"pilul", "pillul", "pill", "medoc", "medicament", "cachet", "comprime"}, "pilule"},
        {{"defib", "choc "}, "defib"},
        {{"respir", "souffl", "breath", "poumon", "asthm", "inspir"}, "poumons"},
        {{"bpm", "coeur", "c\u0153ur", "heart", "pouls", "cardiaque", "battement"}, "coeur"},
        {{"mort ", "morte ", "death", "dead", "decede", "deces", "crane", "skull"}, "crane"},
        {{"ambulance"}, "ambulance"},
        {{"baill", "yawn"}, "bailler"},
        {{"eternu", "sneeze", "atchoum"}, "eternuer"},
        {{"touss", "toux", "cough"}, "tousser"},
        {{"pet ", "pets ", "prout", "fart", "gaz "}, "pet"},
        {{"rot ", "rots ", "roter", "burp", "rototo"}, "rot"},
        {{"boire", "boisson", "bois ", "drink", "verre", "biere", "cafe", "the ", "soda", "gorgee"}, "boisson"},
        {{"canette", "cannette", "coca", "can "}, "canette"},
        {{"chips", "crisps", "snack", "paquet"}, "chips"},
        {{"mang", "eat ", "bouffe", "repas", "food", "miam", "croqu", "mache"}, "manger"},
        {{"chicha", "shisha", "hookah", "narguile", "fume", "smoke", "vape", "cigarette", "clope"}, "chicha"},
        {{"briquet", "lighter", "allumette"}, "briquet"},
        {{"photo", "camera", "appareil", "selfie", "flash"}, "photo"},
        {{"notif", "sms", "message", "ding"}, "cloche"},
        {{"megaphone", "annonce", "haut-parleur", "speaker"}, "megaphone"},
        {{"telephone", "phone", "appel", "sonnerie", "ringtone"}, "telephone"},
        {{"argent", "money", "cash", "billet", "braquage", "banque", "heist"}, "argent"},
        {{"feu", "fire", "flamme", "incendie"}, "flamme"},
        {{"moto", "bike", "quad"}, "moto"},
        {{"graff", "spray", "spay", "bombe de"}, "spray"},
        {{"fantome", "ghost", "horreur", "horror", "scream"}, "fantome"},
        {{"alarme", "danger", "warning"}, "alerte"},
        {{"prison", "cellule", "verrou", "lock", "porte ", "door"}, "cadenas"},
        {{"taser", "eclair", "electr", "zap"}, "eclair"},
        {{"sniper", "cible", "target", "visee"}, "cible"},
        {{"sirene", "siren", "gyro"}, "sirene"},
        {{"radio", "talkie"}, "radio"},
        {{"police", "lspd", "bcso", "sheriff", "flic", "cop ", "cops ", "lssd"}, "officier"},
        {{"arme", "gun", "tir ", "tirs ", "shot", "pistol", "fusil", "weapon"}, "arme"},
        {{"ems", "ambu", "medic", "samu", "hopital", "hospital", "pompier"}, "ems"},
        {{"gang", "mafia", "cartel", "bande", "ballas", "vagos", "families"}, "gang"},
        {{"music", "musique", "song", "chanson", "beat", "rap "}, "musique"},
        {{"troll", "rire", "rigol", "drole", "humour", "meme", "laugh", "blague", "lol"}, "rire"},
        {{"sfx", "effet", "bruit", "fx", "ambiance"}, "sfx"},
        {{"voiture", "vehicule", "car ", "cars ", "vehicle", "klaxon", "auto "}, "voiture"},
        {{"alerte", "alarm"}, "sirene"},
        {{"explo", "boom", "bomb", "grenade"}, "explosion"},
        {{"civil", "citoyen", "ville", "city", "quotidien", "vie "}, "ville"},
        {{"pnj", "npc", "perso", "voix", "voice"}, "personne"},
    };
    return lignes;
}

namespace {

// Not preceded by a letter: a Unicode alphanumeric that is neither a decimal digit nor "_".
QRegularExpression motif_de(const char* mot) {
    // The raw keyword is kept because its trailing blank is a marker that must be read after the
    // simplified form has lost its own.
    const QString brut = QString::fromUtf8(mot);
    // Keywords go through the same simplification as the searched text, so both sides are spelled
    // alike whatever it does to accents or hyphens.
    QString coeur = _simplifier(brut);
    while (coeur.endsWith(u' ')) coeur.chop(1);
    // One blank is put back only where the table asked for it. It is a literal character of the
    // pattern, so a keyword at the very end of a text matches only if the simplified text itself
    // ends in a blank.
    if (brut.endsWith(u' ')) coeur += u' ';
    // The lookbehind tests the left side only: "arme" is found in "armes" and "2arme" but not in
    // "alarme". The Unicode option makes the classes cover accented letters, and escaping keeps
    // punctuation in a keyword literal.
    return QRegularExpression(QStringLiteral(R"((?<![^\W\d_]))") + QRegularExpression::escape(coeur),
                              QRegularExpression::UseUnicodePropertiesOption);
}

} // namespace

const std::vector<Motif>& _MOTIFS() {
    // Compiled once, on the first call, then shared by later look-ups. The rows keep the order of
    // MOTS_ICONES, on which the choice of icon depends.
    static const std::vector<Motif> motifs = [] {
        std::vector<Motif> lignes;
        for (const LigneMots& ligne : MOTS_ICONES()) {
            Motif m{{}, QString::fromUtf8(ligne.icone)};
            for (const char* mot : ligne.mots) m.motifs.push_back(motif_de(mot));
            lignes.push_back(std::move(m));
        }
        return lignes;
    }();
    return motifs;
}

NomIcone icone_auto(const QString& categorie, const QString& nom, const QStringList& sous_dossiers) {
    // With a name given, only the sound's own logo is looked for; the category's image is not a
    // fallback, and the keywords come next. The sub-folders serve this look-up alone.
    const auto logo = nom.isEmpty() ? logo_categorie(categorie) : logo_perso(categorie, nom, sous_dossiers);
    if (logo) return *logo;
    // The name is tried against the whole table before the category is looked at, so a late row
    // matching the name beats an early one matching the category: without a logo, "klaxon" in
    // "police" gives "voiture", not "officier".
    for (const QString& texte : {nom, categorie}) {
        if (texte.isEmpty()) continue;
        const QString simple = _simplifier(texte);
        for (const Motif& ligne : _MOTIFS()) {
            for (const QRegularExpression& motif : ligne.motifs) {
                if (motif.match(simple).hasMatch()) return ligne.icone;
            }
        }
    }
    // Only the category is hashed, so its sounds that match nothing share one glyph. The modulo
    // keeps the index within the table: a hash of 35 gives 3, "ems". Reordering or resizing the
    // table changes the glyphs already shown for such categories.
    return QString::fromUtf8(_AUTO_DEFAUT[_stable(categorie) % _AUTO_DEFAUT.size()]);
}

} // namespace tam_icons
