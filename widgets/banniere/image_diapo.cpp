// Reading a slide's header and decoding it at the size drawn (see image_diapo.h).
#include "widgets/banniere/image_diapo.h"

#include <QFile>
#include <QImageReader>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

namespace tam_widgets {

namespace {

// The file opened by its own bytes (any name the folder holds opens, whatever its encoding) and
// handed to the reader as a device: the reader then knows no file name and reads no pixel ratio
// into "@2x" names.
std::unique_ptr<QFile> ouvrir_fichier(const std::filesystem::path& chemin) {
    const int fd = ::open(chemin.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    auto fichier = std::make_unique<QFile>();
    if (!fichier->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return fichier;
}

QImage decoder(const std::filesystem::path& chemin, std::optional<QSize> pixels) {
    const auto fichier = ouvrir_fichier(chemin);
    if (!fichier) return QImage();
    QImageReader lecteur(fichier.get());
    if (pixels) lecteur.setScaledSize(*pixels);
    QImage image = lecteur.read();
    if (image.isNull()) return image;
    image.setDevicePixelRatio(1.0);
    // A reader that cannot scale while decoding scales afterwards; a picture that changed on disk
    // since its header was read still comes at the size asked for.
    if (pixels && image.size() != *pixels)
        image = image.scaled(*pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

std::optional<ImageDiapo> ImageDiapo::ouvrir(const std::filesystem::path& chemin) {
    const auto fichier = ouvrir_fichier(chemin);
    if (!fichier) return std::nullopt;
    QImageReader lecteur(fichier.get());
    if (!lecteur.canRead()) return std::nullopt;
    const QSize taille = lecteur.size();
    if (!taille.isValid() || taille.isEmpty()) return std::nullopt;
    return ImageDiapo(chemin, taille);
}

QImage ImageDiapo::lire(QSize pixels) const { return decoder(chemin_, pixels); }

const QImage& ImageDiapo::petite() const {
    if (!petite_) petite_ = decoder(chemin_, QSize(std::max(1, width() / 24), std::max(1, height() / 24)));
    return *petite_;
}

} // namespace tam_widgets
