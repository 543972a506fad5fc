// Decoded pictures for display, cached by the bytes they were decoded from.
#pragma once

#include <QImage>
#include <QPixmap>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ui/picture.h"

namespace host {

// Decodes a picture's bytes (GIF: its first frame; PNG, JPEG, BMP; Bitmap: its raw pixels); a
// null image when they do not decode.
QImage decodePicture(const ui::Picture& p);

class PictureCache {
  public:
    // The decoded picture, null when it does not decode. A picture is decoded once for as long
    // as anything holds its bytes.
    QPixmap pixmap(const ui::Picture& p);
    // Drops pictures nobody else holds any more.
    void sweep();
    std::size_t size() const { return items_.size(); }

  private:
    struct Item {
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;  // keeps the key's address taken
        QPixmap pixmap;
    };
    std::map<const void*, Item> items_;
    std::size_t sizeAtSweep_ = 0;
};

}  // namespace host
