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
    for (const auto& s : sons) {
        if (vus.count(s.get()) == 0) parties.insert(s->cle);
    }

    std::unordered_set<std::string> adoptees;
    if (!nouvelles.empty()) {
        Reglages& m = meta();
        std::unordered_set<std::string_view> cles_trouvees;
        cles_trouvees.reserve(trouves.size());
        for (const auto& f : trouves) cles_trouvees.insert(f.cle);

        // The first record in "meta" order keeps a signature that several orphans share.
        std::unordered_map<std::string, std::string> orphelins;
        for (auto it = m.begin(); it != m.end(); ++it) {
            if (cles_trouvees.count(it.key()) != 0 || !it->is_object()) continue;
            const auto sig = it->find("sig");
            if (sig == it->end() || !sig->is_string()) continue;
            orphelins.try_emplace(sig->get<std::string>(), it.key());
        }
        for (const std::size_t i : nouvelles) {
            if (orphelins.empty()) break;
            const auto it = orphelins.find(signature_fichier(trouves[i].taille, trouves[i].mtime));
            if (it == orphelins.end()) continue;
            const std::string ancienne = std::move(it->second);
            orphelins.erase(it);
            Reglages record = std::move(m[ancienne]);
            m.erase(ancienne);
            m[trouves[i].cle] = std::move(record);
            adoptees.insert(ancienne);
            ++resume.renommes;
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
