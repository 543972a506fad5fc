/*
 * Turns a picture's bytes into Qt images and keeps one pixmap per shared byte buffer, so a picture
 * drawn again is not decoded again; entries whose bytes nobody else holds are dropped in batches.
 */
#include "host/pictures.h"

namespace host {

QImage decodePicture(const ui::Picture& p) {
    if (p.isNull() || !p.bytes || p.bytes->empty())
        return {};
    if (p.format == ui::PictureFormat::Bitmap) {
        const auto& px = *p.bytes;
        // A bitmap must be exactly width × height × 4 RGBA bytes, each side 1 to 1 << 20; a 2 × 3
        // bitmap needs 24 bytes.
        if (p.width < 1 || p.height < 1 || p.width > (1 << 20) || p.height > (1 << 20) ||
            px.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4)
            return {};
        // copy() detaches the image from the buffer, which this constructor only wraps.
        return QImage(px.data(), p.width, p.height, p.width * 4, QImage::Format_RGBA8888).copy();
    }
    const char* hint = nullptr;
    switch (p.format) {
        case ui::PictureFormat::Gif:
            hint = "GIF";
            break;
        case ui::PictureFormat::Png:
            hint = "PNG";
            break;
        case ui::PictureFormat::Jpeg:
            hint = "JPG";
            break;
        case ui::PictureFormat::Bmp:
            hint = "BMP";
            break;
        default:
            break;
    }
    QImage img;
    const auto& b = *p.bytes;
    if (!img.loadFromData(b.data(), static_cast<int>(std::min<std::size_t>(b.size(), INT32_MAX)),
                          hint)) {
        img.loadFromData(b.data(), static_cast<int>(std::min<std::size_t>(b.size(), INT32_MAX)));
    }
    return img;
}

QPixmap PictureCache::pixmap(const ui::Picture& p) {
    if (p.isNull() || !p.bytes)
        return {};
    auto it = items_.find(p.bytes.get());
    if (it == items_.end()) {
        // A sweep runs once 64 entries have been added since the last one: if that sweep left 10,
        // the next comes at 74.
        if (items_.size() >= sizeAtSweep_ + 64)
            sweep();
        // The key is the buffer's address, and the entry holds the buffer, so that address cannot
        // be reused while the entry lives; failed decodes are cached as null pixmaps.
        it = items_.emplace(p.bytes.get(), Item{p.bytes, QPixmap::fromImage(decodePicture(p))})
                 .first;
    }
    return it->second.pixmap;
}

void PictureCache::sweep() {
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->second.bytes.use_count() == 1) {
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    sizeAtSweep_ = items_.size();
}

}  // namespace host
