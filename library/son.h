// One audio file of the library and the settings that belong to it. The same object stands for
// the file from the scan that finds it to the scan that no longer does: the engine plays it (it
// tells sources apart by identity), the cache keys its decoded samples by it, tiles and the wheel
// show it. A renamed or moved file becomes a new Son. Held by std::shared_ptr, never copied.
#pragma once

#include "audio/son_fichier.h"
#include "config/reglages.h"
#include "config/texte.h"
#include "library/constantes.h"
#include "library/lecture_meta.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tam_library {

class Son : public tam_audio::SonFichier {
public:
    // Built by the scan from the sound key, the file's path, its category, size and modification
    // time (nanoseconds), and its per-sound record (an empty object when it has none; any other
    // kind reads as an empty record).
    Son(std::string cle, std::string chemin, std::string categorie, std::int64_t taille,
        std::int64_t mtime, const Reglages& meta);

    Son(const Son&) = delete;
    Son& operator=(const Son&) = delete;

    const std::uint64_t id;        // unique within the run, from 1, never reused
    const std::string cle;         // the sound key: "Catégorie/sous-dossier/fichier.mp3"
    // Full path of the file; fixed for the object's life (a moved file is a new Son).
    std::string chemin() const override { return chemin_; }
    const std::string categorie;
    const std::string nom;         // file name without its extension
    std::int64_t taille;           // bytes
    // Modification time in nanoseconds. Read by the preloading thread (the cache key) while a
    // rescan may refresh it, so it is atomic.
    std::int64_t mtime() const override { return mtime_.load(std::memory_order_relaxed); }
    void definir_mtime(std::int64_t t) noexcept { mtime_.store(t, std::memory_order_relaxed); }
    // nom + " " + categorie as the search compares it: case-folded, without accents.
    const std::string recherche;

    // Gain: 1.0 plays the file as recorded; never clamped here. The engine's callback reads it at
    // every block on the audio thread, so it is atomic (relaxed: no other memory depends on it).
    double volume() const noexcept override { return volume_.load(std::memory_order_relaxed); }
    void definir_volume(double v) noexcept { volume_.store(v, std::memory_order_relaxed); }

    std::optional<std::string> touche;
    std::optional<Couleur> couleur;
    std::optional<std::string> icone;
    bool favori = false;
    bool epingle = false;
    std::int64_t utilisations = 0;
    double dernier = 0.0;          // last play, seconds since 1970 UTC; 0.0 when never played
    double ajoute = 0.0;           // joined the library, seconds since 1970 UTC
    // Set by the preloading thread when the file cannot be decoded; cleared by the GUI thread.
    bool illisible() const noexcept override { return illisible_.load(std::memory_order_relaxed); }
    void marquer_illisible() noexcept override { illisible_.store(true, std::memory_order_relaxed); }
    void definir_illisible(bool v) noexcept { illisible_.store(v, std::memory_order_relaxed); }
    const Genre genre;
    std::optional<int> roue;       // wheel slot 0 … NB_TOTAL_ROUE - 1
    std::optional<double> debut;   // trim, seconds from the start of the file
    std::optional<double> fin;
    std::optional<Nombre> ordre;   // position in the user's own order

    // The colour to paint the sound with: its own, else its category's.
    Couleur couleur_effective() const;
    // The icon to draw: its own, else the automatic one; never empty. The automatic icon (regular
    // expressions and logo look-ups, too slow for every tile at every repaint) is kept until the
    // logo index changes; the name, category and folders never change for one Son. GUI thread.
    std::string icone_effective() const;
    // A new per-sound record made from the fields, keys in their fixed order.
    Reglages vers_meta() const;
    // The key that sorts the name in `collation` (case-folded), kept until another collation is
    // asked for (a language switch). GUI thread.
    const QCollatorSortKey& cle_nom(const tam_texte::Collation& collation) const;

private:
    const std::string chemin_;
    std::atomic<std::int64_t> mtime_;
    std::atomic<bool> illisible_{false};
    std::atomic<double> volume_;

    // The last automatic icon and the logo index's number it was chosen under.
    mutable std::optional<std::string> icone_auto_;
    mutable std::uint64_t generation_icone_ = 0;
    // The name's sort key and the collation it was made in.
    mutable std::optional<QCollatorSortKey> cle_nom_;
    mutable const tam_texte::Collation* collation_cle_ = nullptr;

    inline static std::uint64_t _compteur = 0;
    static std::uint64_t suivant();
};

using PtrSon = std::shared_ptr<Son>;

// The signature of a file as its record keeps it under "sig": its size and its modification time
// in nanoseconds, "taille:mtime". A rescan hands the record of a vanished file to a new file of the
// same signature, so the record's writer and the rename detection must write it alike.
std::string signature_fichier(std::int64_t taille, std::int64_t mtime);

} // namespace tam_library
