// The preview table that the window hands to each sound editor it opens: the editor reads the
// sound's samples from the decoded-sound cache (decoded off the GUI thread when missing) and listens to a trimmed excerpt at a chosen gain
// on the headset only, never into the cable. Each table has a source of its own, so a table plays
// at most one preview at a time and two editors never stop each other's.
#include "app/fenetre/fenetre.h"

#include "audio/extrait.h"

#include <atomic>

namespace tambrel {

namespace {

// The preview's source: the engine tells it apart by identity and reads its gain at every block
// on the audio thread, hence the atomic (relaxed: no other memory depends on it).
class Apercu final : public tam_audio::SourceAudio {
public:
    double volume() const noexcept override { return volume_.load(std::memory_order_relaxed); }
    void definir_volume(double v) noexcept { volume_.store(v, std::memory_order_relaxed); }

private:
    std::atomic<double> volume_{1.0};
};

} // namespace

tam_widgets::ApercuAudio Fenetre::audio_apercu() {
    auto source = std::make_shared<Apercu>();
    tam_widgets::ApercuAudio table;
    table.obtenir = [this](const tam_library::PtrSon& son) { return cache->obtenir(*son); };
    table.demander = [this](const tam_library::PtrSon& son, QObject* destinataire,
                            std::function<void(const tam_audio::Decode&)> suite) {
        decoder_au_fond(son, destinataire, [suite](const tam_audio::Decode& d, const std::string&) { suite(d); });
    };
    table.samplerate = tam_audio::SAMPLERATE;
    table.disponible = [this] { return moteur->en_marche(); };
    table.ecouter = [this, source](const tam_library::PtrSon&, const tam_audio::Decode& donnees, std::optional<double> debut,
                                   std::optional<double> fin, double volume) {
        source->definir_volume(volume);
        moteur->retirer_local(source.get());
        moteur->jouer_local(source, tam_audio::extrait(donnees, debut, fin));
    };
    table.stop = [this, source] { moteur->retirer_local(source.get()); };
    table.volume = [source](double v) { source->definir_volume(v); };
    table.position = [this, source]() -> std::optional<std::pair<std::int64_t, std::int64_t>> {
        const auto p = moteur->position_locale(source.get());
        if (!p) return std::nullopt;
        return std::pair<std::int64_t, std::int64_t>(static_cast<std::int64_t>(p->first),
                                                     static_cast<std::int64_t>(p->second));
    };
    return table;
}

} // namespace tambrel
