// The guide page in French: one rich-text document of twelve sections.
#include "config/tables_textes.h"

namespace tam_i18n::detail {

// Has the same shape as guide_en: two raw literals around SITE_CABLE, the join falling inside the
// code element that ends the first item of section 3. That item's closing tags open the second
// literal, so both halves must be edited together. The address comes from the shared constant,
// which keeps the two languages on the same page when it changes; the rest of the text is written
// out separately in each. The facts given in figures, such as 200 % for the power or 3 pages of 8
// sounds making 24, therefore have to be changed in both guides.
std::string guide_fr() {
    // Accents, guillemets and the ² sign are written directly, so this source must stay in UTF-8,
    // the encoding that QString::fromStdString expects; the arrows are HTML entities. Line breaks
    // inside the literal belong to the string, but HTML shows them as mere spaces, so a paragraph
    // or an item ends at its tag and not at the end of its line. CABLE Input and CABLE Output are
    // device names and are left untranslated, spelled as in guide_en, so that the reader finds
    // them in the system's lists. The text holds no "{}", so it needs no arguments.
    return R"html(<h1>Guide de démarrage</h1>
<h2>1. À quoi sert Tambrel ?</h2>
<p>Tambrel est fait uniquement pour le jeu de rôle sur <b>FiveM</b> : il mélange ta voix et tes sons, puis envoie le tout dans le jeu, pour que les autres joueurs entendent les deux en même temps.</p>
<p>Il n'est pas conseillé avec <b>Discord</b>, qui traite lui-même le micro : garde ton micro habituel dans Discord. Seul le jeu utilise le câble virtuel.</p>
<h2>2. Comment ça marche</h2>
<p>Ta voix et tes sons entrent dans le câble virtuel <b>CABLE Input</b>, que le jeu écoute comme son micro sous le nom <b>CABLE Output</b>. Les sons sont aussi joués dans ton casque, pour que tu les entendes.</p>
<p><code>Micro + sons &rarr; Tambrel &rarr; CABLE Input &rarr; (CABLE Output) &rarr; jeu</code></p>
<h2>3. Installation (une seule fois)</h2>
<ul>
<li>Crée le câble virtuel : à son premier lancement, Tambrel propose de le créer sur ton serveur de son (PipeWire), sans rien télécharger ni redémarrer, et ton serveur de son le recrée ensuite à chaque démarrage. S'il manque un jour, le bouton « Créer le câble » des Réglages le refait. Il ajoute la sortie « CABLE Input » et l'entrée « CABLE Output » que le jeu enregistre. Sous Windows, ce rôle revient à VB-Cable, un logiciel gratuit de <code>)html" +
           std::string(SITE_CABLE) +
           R"html(</code>.</li>
<li>Vérifie les réglages du son de ton système, car le câble prend souvent la place de ton casque : en sortie ton casque, en entrée ton vrai micro, jamais « CABLE ». Tambrel le vérifie aussi à chaque lancement.</li>
<li>Tambrel te demande ensuite la touche que tu utilises pour parler sur FiveM.</li>
</ul>
<h2>4. Premier réglage (2 minutes)</h2>
<p>Dans la carte <b>Audio</b> des Réglages :</p>
<ul>
<li><b>Mon micro</b> : ton vrai micro ;</li>
<li><b>Sortie vers le jeu</b> : « CABLE Input », choisi tout seul dès que le câble existe ;</li>
<li><b>Mon casque</b> : ton casque, pour entendre tes sons.</li>
</ul>
<p>Clique sur <b>Envoyer un bip de test</b> : tu dois l'entendre. Parle : la jauge de ta voix doit bouger dans la page Soundboard.</p>
<h2>5. Tes sons : le dossier « Documents/Tambrel »</h2>
<p>Tambrel crée ce dossier au premier lancement, avec les sons fournis. Le bouton <b>Dossier Audio</b> l'ouvre.</p>
<ul>
<li>Chaque sous-dossier de <b>Audio</b> est une catégorie.</li>
<li>Les fichiers audio (mp3, wav, ogg, flac) déposés dans un dossier, ou glissés sur la fenêtre, deviennent des tuiles.</li>
<li><b>＋</b> à côté des onglets crée une catégorie ; le menu d'un onglet (clic droit) ajoute des sons, renomme et supprime.</li>
<li>Les sous-dossiers <b>Femme</b> et <b>Homme</b> rangent les sons pour les femmes et pour les hommes ; ils s'affichent avec les sons communs.</li>
<li>Tes propres logos se choisissent dans la fiche d'un son et dans le menu d'un onglet ; « Logo d'origine » remet le logo fourni.</li>
<li>Les nouveaux sons fournis arrivent avec les mises à jour, les sons que tu as supprimés ne reviennent pas, et tes propres sons ne sont jamais touchés.</li>
</ul>
<h2>6. Ranger et régler tes sons</h2>
<ul>
<li>Glisse une tuile sur l'onglet d'une autre catégorie : le son y part avec ses réglages, sa touche et son logo.</li>
<li>Dépose une tuile entre deux autres pour choisir ton ordre : une barre dorée montre la place, et le tri passe sur « Mon ordre » et y reste.</li>
<li>Dépose une tuile sur l'onglet <b>Favoris</b> pour en faire un favori.</li>
<li>La fiche d'un son (clic droit &rarr; <i>Modifier…</i>) :
<ul>
<li>les poignées de découpe gardent la partie du son que tu veux ;</li>
<li>la puissance monte jusqu'à 200 % ; l'onde devient rouge quand le son risque de saturer ;</li>
<li>l'écoute se fait dans ton casque seulement ;</li>
<li>le fichier lui-même n'est jamais modifié.</li>
</ul>
</li>
</ul>
<h2>7. Raccourcis clavier</h2>
<ul>
<li>Un raccourci se règle dans la fiche du son.</li>
<li>Un même raccourci peut servir dans plusieurs catégories : il joue le son de la catégorie affichée. Dans une catégorie, une touche n'appartient qu'à un seul son.</li>
<li>Évite les touches que le jeu utilise (F1 à F3, touches des menus).</li>
<li>Les touches « catégorie suivante » et « catégorie précédente » se règlent dans la carte <b>Navigation au clavier</b> des Réglages.</li>
</ul>
<h2>8. Les profils</h2>
<p>Un profil garde tes raccourcis clavier et ta roue : fais-en un par personnage ou par métier.</p>
<ul>
<li>Le bouton <b>PROFIL</b> permet de choisir un profil, d'en créer un nouveau (copie du profil en cours ou profil vide), de le renommer ou de le supprimer.</li>
<li>Les sons, leur volume, leur découpe et les favoris sont communs à tous les profils.</li>
</ul>
<h2>9. Retrouver un son vite</h2>
<ul>
<li>La recherche parcourt toute la bibliothèque.</li>
<li>Six tris : A &rarr; Z, Z &rarr; A, les plus récents, les plus anciens, les plus utilisés et « Mon ordre ».</li>
<li>Les onglets <b>Favoris</b> et <b>Récents</b>, et les sons épinglés en haut de leur catégorie.</li>
</ul>
<h2>10. Dans le jeu (GTA V / FiveM)</h2>
<ul>
<li>Dans les réglages vocaux du jeu, choisis <b>CABLE Output</b> comme micro.</li>
<li>Si ton serveur ouvre le micro avec une touche pour parler, mets la même touche dans la carte <b>Push-to-talk</b> : Tambrel la maintient pendant tes sons.</li>
<li>Les règles de certains serveurs interdisent les soundboards : renseigne-toi avant de jouer.</li>
</ul>
<h2>11. La roue de sons</h2>
<ul>
<li>Dans la vue <b>Roue</b>, glisse tes sons dans les cases ; glisse une case sur une autre pour les échanger, ou hors de la roue pour la vider.</li>
<li>La touche de la roue (<b>²</b> par défaut) se règle au-dessus de la roue.</li>
<li>En jeu, maintiens la touche, vise, puis relâche pour jouer ; Échap ou un clic droit ferme la roue sans jouer.</li>
<li>3 pages de 8 sons (24) : la molette change de page, et la roue se rouvre sur la page du dernier son joué.</li>
<li>FiveM doit être en mode « Fenêtré sans bordure » pour que la roue s'affiche par-dessus.</li>
<li>Le bouton <b>Tester la roue</b> l'essaie tout de suite.</li>
<li>Tambrel s'ouvre sur la roue, et sa page 1 est remplie de 8 sons au premier lancement.</li>
<li>La case « Roue seulement quand FiveM est au premier plan » limite la roue au jeu ; elle est décochée au départ.</li>
</ul>
<h2>12. Dépannage</h2>
<ul>
<li><b>Tu n'entends plus rien sur le PC</b> : le système a pris le câble comme sortie par défaut ; remets ton casque dans les réglages du son.</li>
<li><b>Les autres joueurs n'entendent rien</b> : quand tu parles, le niveau de « CABLE Output » doit bouger parmi les périphériques d'enregistrement des réglages du son.</li>
<li><b>Un son n'apparaît pas</b> : il doit être dans un sous-dossier du dossier Audio, en mp3, wav, ogg ou flac.</li>
<li><b>Le début des sons est coupé</b> : augmente le délai avant le son.</li>
<li><b>Tu entends les sons deux fois</b> : coupe l'écoute de la sortie du câble dans les réglages du son.</li>
<li><b>Ça craque</b> : sur PipeWire, choisis une taille de bloc plus grande dans les Réglages (la carte Audio dit ce que PipeWire donne) ; sur un serveur JACK, c'est lui qui fixe la taille des blocs : augmente sa période (trames par période) dans ses propres réglages, par exemple dans QjackCtl.</li>
<li><b>Raccourcis ou push-to-talk sans effet en jeu</b> : Tambrel et le jeu doivent tourner dans la même session X11 ; sous Wayland, les touches globales ne lui parviennent pas toujours.</li>
<li><b>Le micro est bloqué</b> : vérifie qu'il n'est pas coupé ou refusé dans les réglages du son du système.</li>
<li><b>Autre problème</b> : ouvre le journal d'erreurs depuis la carte <b>Aide et assistance</b> et envoie-le au support ; tu peux aussi y vérifier les mises à jour.</li>
</ul>)html";
}

} // namespace tam_i18n::detail
