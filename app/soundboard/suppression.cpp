// Deleting a sound: after the user's yes, the sound leaves what plays and what waits to play, and
// its file goes to the desktop's trash. A file that cannot go there (no usable trash, no right to
// move it) is left where it is: it is never deleted for good. Categories go the same way.
#include "app/fenetre/fenetre.h"
#include "app/soundboard/dialogues_page.h"

#include "config/i18n.h"
#include "plateforme/corbeille.h"

#include <QFile>

namespace tambrel {

using tam_i18n::t;

std::optional<QString> vers_corbeille(const std::filesystem::path& chemin) {
    const QString texte = QFile::decodeName(QByteArray::fromStdString(chemin.string()));
    std::error_code err;
    if (!std::filesystem::exists(std::filesystem::symlink_status(chemin, err))) return t("err_operation", texte);
    // Without a trash, nothing goes anywhere: the file stays, and the user is told why.
    if (!tam_plateforme::preparer_corbeille()) return t("err_operation", texte) + u'\n' + t("corbeille_rien");
    QFile fichier(texte);
    if (fichier.moveToTrash()) return std::nullopt;
    // A file of another disk goes to that disk's own trash, which may be missing and not makeable.
    if (!tam_plateforme::corbeille_pour(chemin, tam_plateforme::dossier_corbeille()))
        return t("err_operation", texte) + u'\n' + t("corbeille_rien");
    return t("err_operation", texte);
}

void Fenetre::retirer_du_mix(const tam_library::PtrSon& s) {
    moteur->retirer_source(s.get());
    // A sound still waiting for the push-to-talk delay would start from a file that is gone.
    std::erase_if(en_attente, [&](const EntreeAttente& e) { return e.son == s; });
    _armer_attente();
    // The cable goes silent now: the game's microphone must not stay open until the planned end.
    ecourter_ptt();
}

void Fenetre::supprimer_son(const tam_library::PtrSon& s) {
    if (!s) return;
    if (!dialogues_page()->question(this, t("supprimer_q", s->nom))) return;
    retirer_du_mix(s);
    if (const std::optional<QString> echec = vers_corbeille(s->chemin())) {
        dialogues_page()->avertir(this, *echec);
        return;
    }
    // Its wheel slot and hotkey are free now: a file that comes back under its key gets neither.
    bib->liberer(s->cle);
    oublier_cle_profils(s->cle);
    log(t("supprime", s->nom));
    apres_scan(bib->scanner());
}

} // namespace tambrel
