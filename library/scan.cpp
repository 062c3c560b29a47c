// The library's scan: keeps the objects of files that are still there, carries the record of a
// vanished file over to a new file with the same signature (size and modification time), and
// writes the sounds' settings back into "meta".
#include "library/bibliotheque.h"

#include "config/journal.h"
#include "library/index_meta.h"
#include "library/noms.h"

#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace tam_library {

using tam_config::Reglages;

Bibliotheque::Bibliotheque(std::filesystem::path racine_, Reglages& reglages)
    : racine(std::move(racine_)), reglages_(reglages) {}

Reglages& Bibliotheque::meta() {
    Reglages& m = reglages_["meta"];
    if (!m.is_object()) m = Reglages::object();
    return m;
}

std::optional<Listage> Bibliotheque::_lister() {
    return lister_dossier_audio(racine, [this](const std::string& chemin, Ecart raison, int code) {
        if (!signales_.insert(chemin).second) return;
        switch (raison) {
        case Ecart::nom_non_utf8:
            tam_journal::diagnostic("Nom ignoré, il n'est pas en UTF-8 : " + nom_lisible(chemin));
            break;
        case Ecart::chemin_trop_long:
            tam_journal::diagnostic("Ignoré, son chemin est trop long pour le système : " + nom_lisible(chemin));
            break;
        case Ecart::illisible:
            tam_journal::diagnostic("Dossier ignoré, il ne peut pas être lu « " + nom_lisible(chemin) +
                                    " » : " + std::strerror(code));
            break;
        }
    });
}

ResumeScan Bibliotheque::scanner() {
    ResumeScan resume;
    auto listage = _lister();
    if (!listage) return resume;
    resume.ok = true;
    const auto& trouves = listage->fichiers;

    // Kept sounds are found by one look-up each; nothing else is built unless a key is new.
    std::unordered_set<const Son*> vus;
    vus.reserve(sons.size());
    std::vector<std::size_t> nouvelles;
    for (std::size_t i = 0; i < trouves.size(); ++i) {
        const auto& f = trouves[i];
        if (const PtrSon s = sons.trouver(f.cle)) {
            vus.insert(s.get());
            if (s->mtime() != f.mtime || s->taille != f.taille) {
                s->definir_mtime(f.mtime);
                s->taille = f.taille;
                s->definir_illisible(false);
            }
        } else {
            nouvelles.push_back(i);
        }
    }
    std::unordered_set<std::string> parties;
    std::vector<PtrSon> sons_partis;
    for (const auto& s : sons) {
        if (vus.count(s.get()) != 0) continue;
        parties.insert(s->cle);
        sons_partis.push_back(s);
    }

    std::unordered_set<std::string> adoptees;
    // New key → the sound of the previous scan whose file it is.
    std::unordered_map<std::string, PtrSon> origines;
    // New keys whose file could not be decoded under its old key.
    std::unordered_set<std::string> illisibles;
    if (!nouvelles.empty()) {
        Reglages& m = meta();
        std::unordered_set<std::string_view> cles_trouvees;
        cles_trouvees.reserve(trouves.size());
        for (const auto& f : trouves) cles_trouvees.insert(f.cle);

        // The library's own renames and moves: the record is already under the new key.
        for (const std::size_t i : nouvelles) {
            const auto it = suites_.find(trouves[i].cle);
            if (it == suites_.end()) continue;
            if (it->second.illisible) illisibles.insert(it->first);
            if (parties.count(it->second.ancienne) == 0 || !adoptees.insert(it->second.ancienne).second) continue;
            origines[it->first] = sons.trouver(it->second.ancienne);
            ++resume.renommes;
        }

        // A file renamed or moved outside the program: a sound that has just gone hands its record
        // on first, by the signature its file had at the last scan (its record's "sig" is brought up
        // to date only by the next save); then the other records, the first in "meta" order
        // keeping a signature that several share.
        std::unordered_set<std::string_view> partis_avec_record;
        std::vector<std::pair<std::string, std::string>> autres;  // signature, key, in "meta" order
        for (auto it = m.begin(); it != m.end(); ++it) {
            if (cles_trouvees.count(it.key()) != 0 || !it->is_object()) continue;
            if (parties.count(it.key()) != 0) {
                partis_avec_record.insert(it.key());
                continue;
            }
            const auto sig = it->find("sig");
            if (sig != it->end() && sig->is_string()) autres.emplace_back(sig->get<std::string>(), it.key());
        }
        std::unordered_map<std::string, std::string> orphelins;
        for (const PtrSon& s : sons_partis) {
            if (partis_avec_record.count(s->cle) != 0)
                orphelins.try_emplace(signature_fichier(s->taille, s->mtime()), s->cle);
        }
        for (auto& [sig, cle] : autres) orphelins.try_emplace(std::move(sig), std::move(cle));
        for (const std::size_t i : nouvelles) {
            if (orphelins.empty()) break;
            // A key the library gave a file itself already holds that file's record.
            if (suites_.count(trouves[i].cle) != 0) continue;
            const auto it = orphelins.find(signature_fichier(trouves[i].taille, trouves[i].mtime));
            if (it == orphelins.end()) continue;
            const std::string ancienne = std::move(it->second);
            orphelins.erase(it);
            Reglages record = std::move(m[ancienne]);
            m.erase(ancienne);
            m[trouves[i].cle] = std::move(record);
            adoptees.insert(ancienne);
            ++resume.renommes;
            if (const PtrSon ancien = sons.trouver(ancienne)) {
                origines[trouves[i].cle] = ancien;
                if (ancien->illisible()) illisibles.insert(trouves[i].cle);
            }
        }

        // After the first scan, a new key's record was left by a sound that went (deleted, moved
        // away, renamed) or comes from another file of its signature: the wheel slot and hotkey it
        // claims may have gone to another sound since, which keeps them.
        std::vector<const Son*> presents;
        if (deja_scanne_) {
            for (const auto& s : sons)
                if (vus.count(s.get()) != 0) presents.push_back(s.get());
        }
        IndexMeta index(m);
        for (const std::size_t i : nouvelles) {
            const auto& f = trouves[i];
            Reglages& record = index.objet(f.cle);
            if (!record.contains("ajoute")) record["ajoute"] = f.creation;
            record["sig"] = signature_fichier(f.taille, f.mtime);
            auto son = std::make_shared<Son>(f.cle, listage->chemin(f), listage->categories[f.categorie], f.taille,
                                             f.mtime, record);
            // The mark of a file that cannot be decoded follows the file to its new key.
            if (illisibles.count(f.cle) != 0) son->definir_illisible(true);
            if (const auto it = origines.find(f.cle); it != origines.end()) resume.renommages.push_back({it->second, son});
            if (deja_scanne_) {
                for (const Son* autre : presents) {
                    if (son->roue && autre->roue == son->roue) {
                        son->roue.reset();
                        record.erase("roue");
                    }
                    if (son->touche && autre->touche == son->touche && autre->categorie == son->categorie &&
                        genres_compatibles(autre->genre, son->genre)) {
                        son->touche.reset();
                        record.erase("touche");
                    }
                }
                presents.push_back(son.get());
            }
            sons.ajouter(std::move(son));
        }
    }
    deja_scanne_ = true;
    suites_.clear();
    sons.retirer(parties);

    resume.ajoutes = static_cast<int>(nouvelles.size()) - resume.renommes;
    for (const auto& cle : parties) {
        if (adoptees.count(cle) == 0) ++resume.supprimes;
    }
    const std::set<std::string> avant(categories.begin(), categories.end());
    const std::set<std::string> apres(listage->categories.begin(), listage->categories.end());
    for (const auto& c : listage->categories) {
        if (avant.count(c) == 0) resume.cat_ajoutees.push_back(c);
    }
    for (const auto& c : categories) {
        if (apres.count(c) == 0) resume.cat_supprimees.push_back(c);
    }
    resume.change = resume.ajoutes != 0 || resume.supprimes != 0 || resume.renommes != 0 ||
                    !resume.cat_ajoutees.empty() || !resume.cat_supprimees.empty();

    // The walk already gives the categories sorted by name, in the interface language.
    categories = std::move(listage->categories);
    par_cat.clear();
    for (const auto& c : categories) par_cat[c];
    // Sounds of one category mostly follow each other in discovery order.
    std::vector<PtrSon>* liste = nullptr;
    const std::string* derniere = nullptr;
    for (const auto& s : sons) {
        if (derniere == nullptr || *derniere != s->categorie) {
            liste = &par_cat[s->categorie];
            derniere = &s->categorie;
        }
        liste->push_back(s);
    }
    return resume;
}

void Bibliotheque::liberer(std::string_view cle_ou_dossier) {
    const bool dossier = cle_ou_dossier.ends_with('/');
    for (auto& [cle, record] : meta().items()) {
        const bool vise = dossier ? std::string_view(cle).starts_with(cle_ou_dossier) : cle == cle_ou_dossier;
        if (!vise || !record.is_object()) continue;
        record.erase("roue");
        record.erase("touche");
    }
}

void Bibliotheque::sauver_meta() {
    IndexMeta index(meta());
    for (const auto& s : sons) index.ranger(s->cle, s->vers_meta());
}

} // namespace tam_library
