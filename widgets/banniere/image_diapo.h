// One picture of the banner's slide folder. Only its header is read when the folder is loaded; the
// picture itself is decoded when a band needs it, directly at the size drawn (the decoders of JPEG
// and WebP scale while decoding), so no full-size copy is kept and the folder loads fast at every
// rebuild of the interface. A name ending in "@2x" changes nothing: sizes are the file's pixels.
#pragma once

#include <QImage>
#include <QSize>

#include <filesystem>
#include <optional>
#include <utility>

namespace tam_widgets {

class ImageDiapo {
public:
    // The picture of `chemin`, or none when the file cannot be opened or its header does not read
    // as a picture of non-zero width and height.
    static std::optional<ImageDiapo> ouvrir(const std::filesystem::path& chemin);

    const std::filesystem::path& chemin() const { return chemin_; }
    int width() const { return taille_.width(); }
    int height() const { return taille_.height(); }

    // The picture decoded at exactly `pixels` (proportions not kept), device pixel ratio 1; a null
    // image when the file no longer decodes.
    QImage lire(QSize pixels) const;

    // The copy of max(1, width / 24) × max(1, height / 24) pixels that a blurred backdrop enlarges;
    // decoded on first use and kept (it is small).
    const QImage& petite() const;

private:
    ImageDiapo(std::filesystem::path chemin, QSize taille) : chemin_(std::move(chemin)), taille_(taille) {}

    std::filesystem::path chemin_;
    QSize taille_;
    mutable std::optional<QImage> petite_;
};

} // namespace tam_widgets
